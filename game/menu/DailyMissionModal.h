#pragma once
// The daily missions: nine rows in a snapping list, each with its progress for today and its
// gold, and the time left until the missions start again. The centred row pays when it is
// tapped, once the device clock has been found to agree with the server's time.
#include "engine/core/Component.h"
#include "game/menu/MissionRows.h"
#include "game/ui/Modal.h"

class AchivementModal;
class ScrollList;

// One mission of the list.
class DailyMissionItemModal : public Component {
public:
    int mItemDataIndex = -1;   // the mission shown; -1 until set
    MissionRows::Row _row;
    SceneObject* _contentRootObj = nullptr;
    ScrollList* _loopListView = nullptr;

    void SetItemData(int index);
    void Refresh();
    // A tap: the centred row asks for the clock check; any other row glides to the centre.
    void OnClicked();

    void OnEnable() override;
    void Update() override;
};

class DailyMissionModal : public Modal {
public:
    static constexpr const char* NAME = "DailyMissionModal";
    static constexpr int LIST_SIZE = 9;
    static constexpr int COIN_ROW = 7;

    static DailyMissionModal* Build();
    // The main screen's mission button.
    static void OpenFromButton();

    void Open();
    // Opened on the row of the coin mission.
    void OpenCoin();
    void OpenAchivement();
    void CloseCallBack() override {}

    // Pays mission index once the clock check said OK; nothing when it cannot be collected (any
    // more): a second tap, a dialog reopened while the check ran, or a new day.
    static void Receive(int index);

    ScrollList* _loopListView = nullptr;
    Text* _timeText = nullptr;
    AchivementModal* _achivementModal = nullptr;
    MissionRows::Tabs _tabs;

protected:
    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    float _updateTime = 0.0f;
};

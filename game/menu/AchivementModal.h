#pragma once
// The achievements: fifteen rows of five stages each, in a snapping list; the centred row pays
// 100 gold for each stage reached, one stage a tap.
#include "engine/core/Component.h"
#include "game/menu/MissionRows.h"
#include "game/ui/Modal.h"

class DailyMissionModal;
class ScrollList;

// One achievement of the list.
class AchivementItemModal : public Component {
public:
    int mItemDataIndex = -1;   // the achievement shown; -1 until set
    MissionRows::Row _row;
    SceneObject* _contentRootObj = nullptr;
    ScrollList* _loopListView = nullptr;

    void SetItemData(int index);
    void Refresh();
    // A tap: the centred row collects its stage; any other row glides to the centre.
    void OnClicked();

    void OnEnable() override;
    void Update() override;
};

class AchivementModal : public Modal {
public:
    static constexpr const char* NAME = "AchivementModal";

    static AchivementModal* Build();

    void Open();
    void OpenDeilyMission();
    void CloseCallBack() override {}

    // Collects the next stage of achievement index; nothing when it cannot be collected.
    static void Receive(int index);

    ScrollList* _loopListView = nullptr;
    Text* _titleText = nullptr;
    DailyMissionModal* _dailyModal = nullptr;
    MissionRows::Tabs _tabs;

protected:
    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    float _updateTime = 0.0f;
};

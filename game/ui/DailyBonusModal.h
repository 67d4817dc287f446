#pragma once
// The daily login bonus: a five-day stamp card and today's gold, once per UTC day, doubled
// after a rewarded ad. Opened from the gift box of the info row while a bonus is open.
//
// Nothing is paid until the device clock agrees with the server's (a check that cannot be
// made counts as a disagreement). The check and the ad answer later, when the dialog may have
// been closed and opened again and pressed a second time; whatever answers first pays, and
// every later answer finds the bonus taken and pays nothing.
#include <vector>

#include "engine/sched/Routine.h"
#include "game/ui/Modal.h"

class SceneObject;
class Text;

class DailyBonusModal : public Modal {
public:
    static constexpr const char* NAME = "DailyBonusModal";
    static constexpr float RECEIVE_X_BESIDE_AD = -130.0f;
    static constexpr float AD_X = 130.0f;

    // Builds the dialog under the dialog container.
    static DailyBonusModal* Build();
    // The gift box's press.
    static void OpenFromBox();

    void Open();
    // The receive button's press: the plain amount.
    void ReceiveLoginBonus();
    // The ad button's press: the doubled amount after the ad.
    void OnClickAdMovie();
    // The plain amount of a cycle day (0..4): 100, 100, 150, 150, 500; 100 for any other.
    static int GetPrice(int day);
    void CloseCallBack() override;

    Text* _textTitle = nullptr;
    Text* _textToday = nullptr;
    Text* _rewardText = nullptr;   // the ad button's caption
    Text* _textPrice = nullptr;
    std::vector<SceneObject*> _stampList;   // one per cycle day, in day order
    SceneObject* _receiveButton = nullptr;
    SceneObject* _adButton = nullptr;
    SceneObject* _kiraImage = nullptr;
    SceneObject* _button = nullptr;   // the gift box of the info row

protected:
    void OnEnable() override;

private:
    // Pays today's bonus (doubled or not) when it is still open; false when it was taken already.
    bool Pay(bool doubled);
    void StampAnimation(int day);
    void DelayClose();
    void ShowButtons(bool shown);
    Routine Sparkle();
    std::vector<Text*> _dayTexts;   // "Day 1" ... on the card
};

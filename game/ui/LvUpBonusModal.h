#pragma once
// The level-up bonus, opened from the level letter in the info row: each opening pays the next
// level not yet paid (100 silver a level and 100 gold) and tells what that level opened. The
// record is saved at once, so a bonus is paid once whatever happens after.
#include "game/ui/Modal.h"

class SceneObject;
class Text;

class LvUpBonusModal : public Modal {
public:
    static constexpr const char* NAME = "LvUpBonusModal";
    static constexpr int GOLD = 100;
    static constexpr int SILVER_PER_LEVEL = 100;

    // Builds the dialog under the dialog container.
    static LvUpBonusModal* Build();

    // Pays the next level's bonus and shows it; nothing when no bonus is open.
    void Init();
    // The level letter's press.
    static void OpenFromLetter();
    void OnClick();
    void CloseCallBack() override {}

    SceneObject* _button = nullptr;   // the level letter of the info row
    Text* _titleText = nullptr;
    Text* _lvText = nullptr;
    Text* _silverText = nullptr;
    Text* _goldText = nullptr;
    Text* _unlockText = nullptr;
};

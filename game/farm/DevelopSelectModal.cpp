/*
 * Opens the develop dialog and leads on to farm placement or clearing, moving the tutorial forward
 * when a button is used at the step that waits for it.
 */
#include "game/farm/DevelopSelectModal.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/ui/DialogKit.h"

namespace {
// Moves the tutorial on when it stands at step; true when it did.
bool AdvanceTutorialAt(int step) {
    PlayerData* record = PlayerData::Instance();
    if (record->GetTutorialState() != step) return false;
    record->AddTutorialState();
    return true;
}
}   // namespace

void DevelopSelectModal::OpenFromButton() {
    if (auto* modal = DialogKit::Find<DevelopSelectModal>(NAME)) modal->Open();
}

void DevelopSelectModal::Open() {
    // At step 28 the tap is used up by the tutorial and the dialog stays closed; at step 44 the
    // tutorial moves on and the dialog opens as well.
    if (AdvanceTutorialAt(28)) return;
    AdvanceTutorialAt(44);
    gameObject()->SetActive(true);
    if (_textFarm) _textFarm->text = GameManager::GetString("farm");
    if (_textClearing) _textClearing->text = GameManager::GetString("land");
    if (_textSelect) _textSelect->text = GameManager::GetString("select_develop");
}

void DevelopSelectModal::SelectFarm() {
    AdvanceTutorialAt(33);
    Close(false);
    DialogKit::Open(_modalFarm);
}

void DevelopSelectModal::Clearing() {
    AdvanceTutorialAt(46);
    Close(false);
    DialogKit::Open(_modalClearing);
}

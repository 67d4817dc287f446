/*
 * Swaps the help page with the dialog behind it: Open refills both texts and hides that dialog,
 * and CloseCallBack shows it again.
 */
#include "game/bunnies/GrazingHelp.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

void GrazingHelp::Open() {
    if (_titleText) _titleText->text = GameManager::GetString("grazing_help_title");
    if (_textDetail) _textDetail->text = GameManager::GetString("grazing_help");
    if (_parentModal) _parentModal->SetActive(false);
    gameObject()->SetActive(true);
}

void GrazingHelp::CloseCallBack() {
    if (_parentModal) _parentModal->SetActive(true);
}

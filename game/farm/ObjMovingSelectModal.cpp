/*
 * Turning the banner on writes its prompt, asks the tile manager for the move markers, switches
 * the UI buttons off and frees the camera; closing it clears the markers again. A manager that
 * does not exist is skipped.
 */
#include "game/farm/ObjMovingSelectModal.h"

#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/farm/FarmSelectModal.h"
#include "game/farm/TileManager.h"
#include "game/ui/UIManager.h"

void ObjMovingSelectModal::OnEnable() {
    Modal::OnEnable();
    if (_selectText) _selectText->text = GameManager::GetString("moving_farm");
    if (TileManager* tiles = TileManager::InstanceOrNull()) tiles->ShowMovingSelectObj();
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->UIButtonOff();
    FarmSelectModal::FreeCamera();
}

void ObjMovingSelectModal::CloseCallBack() { FarmSelectModal::ClearMarkers(); }

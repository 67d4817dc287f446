/*
 * Create wakes the banner if it is inactive, writes its prompt, has the tile manager put up
 * markers for the given kind, switches the UI buttons off and frees the camera. Closing it clears
 * the markers, and no stock is touched here.
 */
#include "game/farm/ObjSelectModal.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/farm/FarmSelectModal.h"
#include "game/farm/TileManager.h"
#include "game/ui/UIManager.h"

void ObjSelectModal::Create(int objType) {
    if (!gameObject()->ActiveSelf()) gameObject()->SetActive(true);
    if (_selectText) _selectText->text = GameManager::GetString("obj_deploy_text");
    if (TileManager* tiles = TileManager::InstanceOrNull()) tiles->ShowSelectObj(objType);
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->UIButtonOff();
    FarmSelectModal::FreeCamera();
}

// Closed without choosing: a bought object stays in stock.
void ObjSelectModal::CloseCallBack() { FarmSelectModal::ClearMarkers(); }

/*
 * Puts out the markers for a new farm when enabled and takes them away when closed. The two static
 * helpers also serve the farm-moving dialogs, so a change to them reaches those as well.
 */
#include "game/farm/FarmSelectModal.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/farm/TileManager.h"
#include "game/ui/ModalLinks.h"
#include "game/ui/UIManager.h"

void FarmSelectModal::ClearMarkers() {
    // Overlays go by tag and markers through TileManager; without a TileManager the overlays are
    // still destroyed.
    for (SceneObject* overlay : SceneObject::FindGameObjectsWithTag("SelectFarmUI")) SceneObject::Destroy(overlay);
    if (TileManager* tiles = TileManager::InstanceOrNull()) tiles->DestroyAllSelectFarm();
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->UIButtonOn();
}

void FarmSelectModal::FreeCamera() { ModalLinks::SetShowModal(false); }

void FarmSelectModal::OnEnable() {
    Modal::OnEnable();
    if (_selectText) _selectText->text = GameManager::GetString("select_farm");
    if (_warningText) _warningText->text = GameManager::GetString("warning_farm");
    if (TileManager* tiles = TileManager::InstanceOrNull()) tiles->ShowSelectFarm();
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->UIButtonOff();
    FreeCamera();
}

void FarmSelectModal::CloseCallBack() { ClearMarkers(); }

/*
 * Puts out the move markers when enabled and, when closed, clears them and reopens the farm
 * details on the tile GameManager remembers as the farm's old place.
 */
#include "game/farm/FarmMovingSelectModal.h"

#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/farm/FarmDetailModal.h"
#include "game/farm/FarmSelectModal.h"
#include "game/farm/TileManager.h"
#include "game/ui/DialogKit.h"
#include "game/ui/UIManager.h"

void FarmMovingSelectModal::OnEnable() {
    Modal::OnEnable();
    if (_selectText) _selectText->text = GameManager::GetString("moving_farm");
    if (TileManager* tiles = TileManager::InstanceOrNull()) tiles->ShowMovingSelectFarm();
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->UIButtonOff();
    // Comes last, after the base OnEnable, so the camera setting made here is the one that stands.
    FarmSelectModal::FreeCamera();
}

void FarmMovingSelectModal::CloseCallBack() {
    FarmSelectModal::ClearMarkers();
    // Back to the details of the farm that was to move.
    auto* detail = DialogKit::Find<FarmDetailModal>(_parentModal);
    GameManager* game = GameManager::InstanceOrNull();
    if (!detail || !game) return;
    detail->gameObject()->SetActive(true);
    detail->Init(game->GetPrevMovingPosX(), game->GetPrevMovingPosZ());
}

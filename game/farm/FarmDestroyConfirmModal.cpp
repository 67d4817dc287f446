/*
 * Asks before a farm is removed, then either destroys it or leads back to its details. The tile
 * has to be set before a button is used, because the removal, the colour reset and the way back
 * all read it.
 */
#include "game/farm/FarmDestroyConfirmModal.h"

#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/farm/FarmDetailModal.h"
#include "game/farm/FarmSelectModal.h"
#include "game/farm/TileManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/DialogKit.h"

void FarmDestroyConfirmModal::OnEnable() {
    Modal::OnEnable();
    if (_qselectText) _qselectText->text = GameManager::GetString("destroy_farm");
}

void FarmDestroyConfirmModal::SetFarmPosition(int x, int z) {
    _x = x;
    _z = z;
}

void FarmDestroyConfirmModal::ExecuteDestroy() {
    // DestroyFarm takes the field away and hands the tile back to walking itself.
    if (TileManager* tiles = TileManager::InstanceOrNull()) tiles->DestroyFarm(_x, _z);
    // A negative x means that no farm is shown, so the remaining fields lose their highlight or
    // dimming.
    FarmDetailModal::ColorFarms(-1, -1);
    AudioManager::PlaySe("bush1", -1);
    Close(true);
}

void FarmDestroyConfirmModal::Cancel() {
    Close(true);
    ReopenParent();
}

void FarmDestroyConfirmModal::CloseCallBack() {
    FarmSelectModal::ClearMarkers();
    if (TileManager* tiles = TileManager::InstanceOrNull()) tiles->ResetFarmColor(_x, _z);
    ReopenParent();
}

// Back to the details of the same farm.
void FarmDestroyConfirmModal::ReopenParent() {
    auto* detail = DialogKit::Find<FarmDetailModal>(_parentModal);
    if (!detail) return;
    detail->gameObject()->SetActive(true);
    // Init reads the tile again, so the level, price and browse buttons are current when the
    // details return.
    detail->Init(_x, _z);
}

/*
 * Asks the player to confirm a farm move and carries it out. SetNextPosition has to store the
 * target tile before ExecuteMoving runs, while the tile the farm leaves is read from GameManager.
 * Confirming hands both to TileManager; cancelling reopens the banner for another pick.
 */
#include "game/farm/FarmMovingConfirmModal.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/farm/FarmDetailModal.h"
#include "game/farm/FarmSelectModal.h"
#include "game/farm/TileManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/DialogKit.h"
#include "game/ui/UIManager.h"

void FarmMovingConfirmModal::OnEnable() {
    Modal::OnEnable();
    if (_qselectText) _qselectText->text = GameManager::GetString("qselect_moving");
}

void FarmMovingConfirmModal::SetNextPosition(int x, int z) {
    _x = x;
    _z = z;
}

void FarmMovingConfirmModal::ExecuteMoving() {
    GameManager* game = GameManager::InstanceOrNull();
    TileManager* tiles = TileManager::InstanceOrNull();
    // Without either manager nothing happens and the dialog stays open.
    if (!game || !tiles) return;
    const int prevX = game->GetPrevMovingPosX(), prevZ = game->GetPrevMovingPosZ();
    // The tile or the farm may have changed since the tile was picked: then nothing moves.
    const bool moved = tiles->MovingFarm(prevX, prevZ, _x, _z);
    if (moved) {
        AudioManager::PlaySe("create_farm", -1);
    } else {
        Log::Line("FarmMovingConfirmModal: the farm on " + std::to_string(prevX) + "," + std::to_string(prevZ) +
                  " cannot move to " + std::to_string(_x) + "," + std::to_string(_z) + "; nothing moved");
        game->ShowWarning(GameManager::GetString("farm_moving_failed"));
    }
    // The cleanup from here on runs whether or not the farm moved, so a refused move also ends the
    // tile choice.
    tiles->DestroyAllSelectFarm();
    Close(true);
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->UIButtonOn();
    FarmDetailModal::ColorFarms(-1, -1);
}

void FarmMovingConfirmModal::Cancel() {
    Close(true);
    DialogKit::Open(_parentModal);
}

void FarmMovingConfirmModal::CloseCallBack() { FarmSelectModal::ClearMarkers(); }

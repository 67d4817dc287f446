/*
 * Asks for the last yes or no of an object's move and carries it out. The target tile comes in
 * through SetNextPosition, while the starting tile is the one GameManager remembered when the move
 * began. Both must be set before ExecuteMoving runs.
 */
#include "game/farm/ObjMovingConfirmModal.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/farm/FarmSelectModal.h"
#include "game/farm/TileManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/DialogKit.h"
#include "game/ui/UIManager.h"

void ObjMovingConfirmModal::OnEnable() {
    Modal::OnEnable();
    // Read at each enable, so the question follows the current text table.
    if (_qselectText) _qselectText->text = GameManager::GetString("qselect_moving");
}

void ObjMovingConfirmModal::SetNextPosition(int x, int z) {
    _x = x;
    _z = z;
}

void ObjMovingConfirmModal::ExecuteMoving() {
    GameManager* game = GameManager::InstanceOrNull();
    TileManager* tiles = TileManager::InstanceOrNull();
    // Without either manager nothing happens and the dialog stays open.
    if (!game || !tiles) return;
    const int prevX = game->GetPrevMovingPosX(), prevZ = game->GetPrevMovingPosZ();
    // The object or the tile may have changed since the tile was picked: then nothing moves.
    if (tiles->MovingObj(prevX, prevZ, _x, _z)) {
        AudioManager::PlaySe("create_farm", -1);
    } else {
        Log::Line("ObjMovingConfirmModal: the object on " + std::to_string(prevX) + "," + std::to_string(prevZ) +
                  " cannot move to " + std::to_string(_x) + "," + std::to_string(_z) + "; nothing moved");
        game->ShowWarning(GameManager::GetString("obj_moving_failed"));
    }
    // Reached after a refused move as well: markers go and the main buttons return either way.
    tiles->DestroyAllSelectFarm();
    Close(true);
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->UIButtonOn();
}

// The remembered starting tile is left alone, so another target can be picked for the same object.
void ObjMovingConfirmModal::Cancel() {
    Close(true);
    DialogKit::Open(_parentModal);
}

void ObjMovingConfirmModal::CloseCallBack() { FarmSelectModal::ClearMarkers(); }

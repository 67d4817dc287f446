/*
 * A click sets the shared camera mode to PLAYER_MOVE before ChangeCameraButtonImage runs.
 */
#include "game/camera/PlayerMoveButton.h"

#include "game/core/GameManager.h"

void PlayerMoveButton::OnClick() {
    PlayClick();
    if (GameManager* gm = GameManager::Instance()) gm->cameraState = CameraState::PLAYER_MOVE;
    ChangeCameraButtonImage();
}

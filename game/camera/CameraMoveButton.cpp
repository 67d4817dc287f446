/*
 * A click sets the shared camera mode to MOVE before ChangeCameraButtonImage runs.
 */
#include "game/camera/CameraMoveButton.h"

#include "game/core/GameManager.h"

void CameraMoveButton::OnClick() {
    PlayClick();
    ClearSeeThrough();
    if (GameManager* gm = GameManager::Instance()) gm->cameraState = CameraState::MOVE;
    ChangeCameraButtonImage();
}

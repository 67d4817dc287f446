/*
 * A click sets the shared camera mode to ROTATE before ChangeCameraButtonImage runs.
 */
#include "game/camera/CameraRotateButton.h"

#include "game/core/GameManager.h"

void CameraRotateButton::OnClick() {
    PlayClick();
    ClearSeeThrough();
    if (GameManager* gm = GameManager::Instance()) gm->cameraState = CameraState::ROTATE;
    ChangeCameraButtonImage();
}

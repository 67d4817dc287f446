/*
 * Returns to ROTATE and the overview pose. resetCenter comes last, because its ray must start from
 * the camera as just placed.
 */
#include "game/camera/CenteringButton.h"

#include "game/camera/CameraManager.h"
#include "game/core/GameManager.h"

void CenteringButton::OnClick() {
    PlayClick();
    ClearSeeThrough();
    if (GameManager* gm = GameManager::Instance()) gm->cameraState = CameraState::ROTATE;
    ChangeCameraButtonImage();
    CameraManager* camera = CameraManager::Instance();
    if (!camera) return;
    camera->SetStartPose();
    ChangeCameraButtonImage();
    camera->resetCenter();
}

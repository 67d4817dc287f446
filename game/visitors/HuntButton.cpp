/*
 * Switches the view between the normal camera and the visitor stand by changing the priorities of
 * two virtual cameras. Entering stores the camera state and pose and lowers the main virtual
 * camera below the stand's; leaving restores them and raises it again. Both directions lock the
 * button and use a scheduled call to unlock it.
 */
#include "game/visitors/HuntButton.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/AudioManager.h"
#include "game/ui/UIManager.h"

VirtualCamera* HuntButton::BuildStandCamera() {
    SceneObject* o = SceneObject::Create("HuntVCamera");
    o->SetPosition(VIEW_POSITION);
    o->LookAt(VIEW_LOOK_AT);
    auto* vcam = o->AddComponent<VirtualCamera>();
    vcam->priority = VIEW_PRIORITY;
    vcam->fieldOfView = 50.0f;
    o->SetActive(false);
    return vcam;
}

void HuntButton::SetInteractable(bool on) {
    if (Button* b = GetComponent<Button>()) b->interactable = on;
}

void HuntButton::OnClick() {
    GameManager* game = GameManager::InstanceOrNull();
    if (!game) return;
    // The view stays on the visitor while a friendship attempt runs (the back key comes here too).
    if (game->GetHuntStatus() >= GameManager::HuntStatus::SPEAK) return;
    AudioManager::PlaySe("click", -1);
    if (!_mainVCamera) _mainVCamera = game->_mainVCamera;
    PlayerData* record = PlayerData::Instance();
    // This tutorial step leaves the stand view whatever the current mode is, and goes to ROTATE
    // instead of the stored state.
    if (record->GetTutorialState() == TUTORIAL_FIRST_STEP) {
        game->cameraState = CameraState::ROTATE;
        Leave(2.0f);
        SetInteractable(false);
        record->AddTutorialState();
        return;
    }
    if (game->cameraState == CameraState::HUNT) {
        if (record->GetTutorialState() == TUTORIAL_LEAVE_STEP) record->AddTutorialState();
        game->cameraState = _prevCameraState;
        // The main virtual camera gets its old pose before Leave raises its priority, so the view
        // returns to where it came from.
        game->SetPositionMainVCamera(_prevPos);
        game->SetRotationMainVCamera(_prevRotation);
        Leave(1.5f);
        SetInteractable(false);
        return;
    }
    if (record->GetTutorialState() == TUTORIAL_ENTER_STEP) record->AddTutorialState();
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->HuntMode(true);
    // Must be stored before the state becomes HUNT, or leaving would put the game back into HUNT.
    _prevCameraState = game->cameraState;
    game->cameraState = CameraState::HUNT;
    if (Camera* camera = Camera::main()) {
        _prevPos = camera->GetSceneObject()->GetPosition();
        _prevRotation = camera->GetSceneObject()->GetRotation();
        game->SetFovMainVCamera(camera->fieldOfView);
    }
    // The main virtual camera takes over the pose the real camera has now before it is enabled, so
    // the move to the stand starts from the current view without a jump.
    game->SetPositionMainVCamera(_prevPos);
    game->SetRotationMainVCamera(_prevRotation);
    game->EnableMainVCamera(true);
    if (_subVCamera) _subVCamera->GetSceneObject()->SetActive(true);
    game->SetPriorityMainVCamera(8);
    SetInteractable(false);
    Schedule("DelayEnabled", 1.0f, &HuntButton::DelayEnabled);
}

void HuntButton::Leave(float delay) {
    if (GameManager* game = GameManager::InstanceOrNull()) game->SetPriorityMainVCamera(11);
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->HuntMode(false);
    // The stand camera stays active until the delay is over, so that the view can still blend away
    // from it.
    Schedule("MainCameraOn", delay, &HuntButton::MainCameraOn);
}

// Ends the leaving: both virtual cameras go off and the button, locked by OnClick, works again.
void HuntButton::MainCameraOn() {
    if (GameManager* game = GameManager::InstanceOrNull()) game->EnableMainVCamera(false);
    if (_subVCamera) _subVCamera->GetSceneObject()->SetActive(false);
    DelayEnabled();
}

void HuntButton::DelayEnabled() { SetInteractable(true); }

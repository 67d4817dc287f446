#include "game/camera/ZoomSlider.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "game/camera/CameraManager.h"

void ZoomSlider::Start() {
    if (CameraManager::touchControls) GetSceneObject()->SetActive(false);
}

void ZoomSlider::OnChange(float value) {
    CameraManager* manager = CameraManager::InstanceOrNull();
    Camera* camera = manager ? manager->GetCamera() : Camera::main();
    if (camera) camera->fieldOfView = std::clamp(value, CameraManager::MIN_FOV, CameraManager::MAX_FOV);
}

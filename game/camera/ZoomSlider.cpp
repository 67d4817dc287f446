/*
 * Keeps a slider and a camera's field of view in step both ways. Slider moves arrive in OnChange
 * through the listener added by Start; LateUpdate copies the field of view back, without
 * notifying, so the copy does not return as a change.
 */
#include "game/camera/ZoomSlider.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "game/camera/CameraManager.h"

Camera* ZoomSlider::ZoomedCamera() {
    CameraManager* manager = CameraManager::InstanceOrNull();
    return manager ? manager->GetCamera() : Camera::main();
}

void ZoomSlider::Start() {
    if (CameraManager::touchControls) {
        // _slider stays null on this path, so LateUpdate does nothing either.
        GetSceneObject()->SetActive(false);
        return;
    }
    _slider = GetComponent<Slider>();
    if (!_slider) return;
    _slider->minValue = CameraManager::MIN_FOV;
    _slider->maxValue = CameraManager::MAX_FOV;
    if (Camera* camera = ZoomedCamera()) _slider->SetValueWithoutNotify(camera->fieldOfView);
    _slider->onValueChanged.AddListener([this](float value) { OnChange(value); });
}

void ZoomSlider::LateUpdate() {
    // While the slider is held it leads, and writing to it would work against the user's hand.
    if (!_slider || _slider->IsHeld()) return;
    if (Camera* camera = ZoomedCamera()) _slider->SetValueWithoutNotify(camera->fieldOfView);
}

void ZoomSlider::OnChange(float value) {
    if (Camera* camera = ZoomedCamera())
        camera->fieldOfView = std::clamp(value, CameraManager::MIN_FOV, CameraManager::MAX_FOV);
}

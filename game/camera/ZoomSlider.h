#pragma once
// The desktop's zoom slider: its value is the main camera's field of view (20..90 degrees).
// With a Slider on its object, moving the slider zooms, and between touches the slider shows
// the field of view that the wheel or a pinch has left. Where the fingers drive the camera
// (CameraManager::touchControls) it hides itself.
#include "engine/core/Component.h"

class Camera;
class Slider;

class ZoomSlider : public Component {
public:
    // The slider moved to `value`, in degrees.
    void OnChange(float value);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    static Camera* ZoomedCamera();
    Slider* _slider = nullptr;
};

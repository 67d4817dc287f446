#pragma once
// The desktop's zoom slider: its value is the main camera's field of view (20..90 degrees).
// Where the fingers drive the camera (CameraManager::touchControls) it hides itself.
#include "engine/core/Component.h"

class ZoomSlider : public Component {
public:
    // The slider moved to `value`, in degrees.
    void OnChange(float value);

protected:
    void Start() override;
};

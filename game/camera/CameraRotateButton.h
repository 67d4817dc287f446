#pragma once
// The camera group's orbit button: the camera turns around the island's centre (ROTATE).
#include "game/camera/CameraButton.h"

class CameraRotateButton : public CameraButton {
public:
    void OnClick() override;
};

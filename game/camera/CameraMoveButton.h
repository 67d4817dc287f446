#pragma once
// The camera group's pan button: one finger moves the camera over the island (MOVE).
#include "game/camera/CameraButton.h"

class CameraMoveButton : public CameraButton {
public:
    void OnClick() override;
};

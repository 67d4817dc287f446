#pragma once
// The camera group's centring button: back to orbiting (ROTATE) from the overview pose.
#include "game/camera/CameraButton.h"

class CenteringButton : public CameraButton {
public:
    void OnClick() override;
};

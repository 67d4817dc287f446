#pragma once
// The camera group's bunny-move button: the camera holds still and bunnies can be moved (PLAYER_MOVE).
#include "game/camera/CameraButton.h"

class PlayerMoveButton : public CameraButton {
public:
    void OnClick() override;
};

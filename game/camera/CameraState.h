#pragma once
// The camera mode, shared by the whole game (GameManager::cameraState).
enum class CameraState : int {
    NONE = -1,
    ROTATE = 0,
    MOVE = 1,
    TARGET = 2,
    PLAYER_MOVE = 3,
    STROKING = 4,
    FINDER = 5,
    HUNT = 6,
    ANIMATION = 7,
};

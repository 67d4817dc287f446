#include "game/camera/CameraManager.h"

void CameraManager::ChangeSky() {}

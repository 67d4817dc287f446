#include "game/farm/FarmMovingConfirmModal.h"

void FarmMovingConfirmModal::SetNextPosition(int x, int z) {
    _x = x;
    _z = z;
}

void FarmMovingConfirmModal::CloseCallBack() {}

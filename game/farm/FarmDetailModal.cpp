#include "game/farm/FarmDetailModal.h"

void FarmDetailModal::Init(int x, int z) {
    _x = x;
    _z = z;
}

void FarmDetailModal::CloseCallBack() {}

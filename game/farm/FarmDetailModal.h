#pragma once
// One farm's details: its production now and at the next level, the level-up, browsing to the
// next older or newer farm, and the way to moving or removing it. Opened by a second tap on a
// growing farm.
#include "game/ui/Modal.h"

class FarmDetailModal : public Modal {
public:
    static constexpr const char* NAME = "FarmDetailModal";

    // Shows the farm on (x, z) and highlights its field among the others.
    void Init(int x, int z);
    void CloseCallBack() override;

    int _x = -1, _z = -1;
};

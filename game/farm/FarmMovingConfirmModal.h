#pragma once
// "Move the farm here?" after the player picked the target tile of a move.
#include "game/ui/Modal.h"

class FarmMovingConfirmModal : public Modal {
public:
    static constexpr const char* NAME = "FarmMovingConfirmModal";

    void SetNextPosition(int x, int z);
    void CloseCallBack() override;

    int _x = -1, _z = -1;
};

#pragma once
// "Move the farm here?" after the player picked the target tile of a move.
#include "game/ui/Modal.h"

class Text;

class FarmMovingConfirmModal : public Modal {
public:
    static constexpr const char* NAME = "FarmMovingConfirmModal";

    void SetNextPosition(int x, int z);
    // Yes: the remembered farm moves to the chosen tile. No: back to choosing the tile.
    void ExecuteMoving();
    void Cancel();
    void CloseCallBack() override;

    void OnEnable() override;

    int _x = -1, _z = -1;
    Text* _qselectText = nullptr;
    const char* _parentModal = "FarmMovingSelectModal";   // the move-target banner
};

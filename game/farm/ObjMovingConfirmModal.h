#pragma once
// "Move it here?" after the player picked the target tile of an object's move.
#include "game/ui/Modal.h"

class Text;

class ObjMovingConfirmModal : public Modal {
public:
    static constexpr const char* NAME = "ObjMovingConfirmModal";

    void SetNextPosition(int x, int z);
    // Yes: the remembered object moves to the chosen tile. No: back to choosing the tile.
    void ExecuteMoving();
    void Cancel();
    void CloseCallBack() override;

    void OnEnable() override;

    int _x = -1, _z = -1;
    Text* _qselectText = nullptr;
    const char* _parentModal = "ObjMovingSelectModal";
};

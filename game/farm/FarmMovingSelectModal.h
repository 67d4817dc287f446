#pragma once
// The banner over the island while the player picks where the farm shown in the details moves
// to; closing it goes back to the details.
#include "game/ui/Modal.h"

class Text;

class FarmMovingSelectModal : public Modal {
public:
    static constexpr const char* NAME = "FarmMovingSelectModal";

    void OnEnable() override;
    void CloseCallBack() override;

    Text* _selectText = nullptr;
    const char* _parentModal = "FarmDetailModal";
};

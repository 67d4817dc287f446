#pragma once
// The food choice of a new farm, on the tile the player picked with a placement marker: a
// carousel of the nineteen foods with their price, time and yield, and the choose button.
#include "game/ui/Modal.h"

class FarmSelectListModal : public Modal {
public:
    static constexpr const char* NAME = "FarmSelectListModal";

    // Whether tree foods may be chosen, from the chosen marker's tile (never on the home block).
    void SetCanCreateTree();
    void CloseCallBack() override;

    bool _canCreateTree = true;
};

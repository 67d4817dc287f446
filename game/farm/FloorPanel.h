#pragma once
#include "engine/core/Component.h"

// Marks a floor piece with the tile it covers.
class FloorPanel : public Component {
public:
    int x = -1;
    int z = -1;
};

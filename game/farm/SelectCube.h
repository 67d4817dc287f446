#pragma once
#include "engine/core/Component.h"

// A cube over an uncleared tile that borders usable land; the clearing flow offers it.
class SelectCube : public Component {
public:
    int x = 0;
    int z = 0;
    bool _isVisible = false;
};

#pragma once
// Gives its label the game's warm white on the first frame.
#include "engine/core/Component.h"

class TextColorWhite : public Component {
public:
    void Start() override;
};

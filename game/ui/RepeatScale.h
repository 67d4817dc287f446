#pragma once
// Squashes its object forever: to (1, 0.8, 1) in 0.5 s, back to (1, 1, 1) in 0.5 s, again.
#include "engine/core/Component.h"

class RepeatScale : public Component {
public:
    void Start() override;
};

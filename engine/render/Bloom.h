#pragma once
// A soft glow around bright parts of the picture. Put it on a camera's object and switch it with
// SetEnabled; drawn at quality level 1 only.
#include "engine/core/Component.h"

class Bloom : public Component {
public:
    float intensity = 0.45f;
    float threshold = 0.86f;   // brightness where the glow starts
    float softKnee = 0.2f;
};

#pragma once
// "Scene/AdDog": the ad helper, a sitting puppy by the house door, facing its local +z, standing
// on its pivot, about HEIGHT tall.
#include "engine/render/Model.h"

class AdDogModel {
public:
    static constexpr float SCALE = 1.35f;   // a little taller than a bunny
    static constexpr float HEIGHT = 1.25f * SCALE;
    static Model Build();
    static void Register();
};

/*
 * Rescans the light list on each call; equal intensities keep the first listed.
 */
#include "engine/render/Light.h"

Light* Light::Sun() {
    Light* best = nullptr;
    for (Light* l : All())
        if (l->type == Type::Directional && l->IsActiveAndEnabled() && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

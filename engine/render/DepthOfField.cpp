/*
 * Picks the active effect with the highest priority; the first listed wins a tie.
 */
#include "engine/render/DepthOfField.h"

DepthOfField* DepthOfField::Current() {
    DepthOfField* best = nullptr;
    for (DepthOfField* d : InstanceList<DepthOfField>::All())
        if (d->IsActiveAndEnabled() && (!best || d->priority > best->priority)) best = d;
    return best;
}

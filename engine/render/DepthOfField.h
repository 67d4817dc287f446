#pragma once
// Blurs what lies away from the focus distance. Any active one applies to the cameras drawing to
// the screen; with several, the highest priority wins. Destroy the object to end the effect.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceList.h"

class DepthOfField : public Component {
public:
    float focusDistance = 6.0f;   // world units in front of the camera
    float focusRange = 2.5f;      // sharp within this distance of the focus
    float maxBlur = 1.0f;         // 0..1
    int priority = 0;

    // The active one with the highest priority, or null.
    static DepthOfField* Current();

private:
    InstanceList<DepthOfField>::Entry _listed{this};
};

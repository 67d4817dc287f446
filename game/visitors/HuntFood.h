#pragma once
// Keeps the stand's food button over the food spot on the stand once the stand view has settled,
// so the player taps where the food goes; while the camera is elsewhere or still moving it waits
// off screen.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class VirtualCamera;

class HuntFood : public Component {
public:
    static constexpr glm::vec3 FOOD_SPOT{89.8f, 0.69f, 28.97f};
    static constexpr glm::vec2 OFF_SCREEN{-2000.0f, 0.0f};
    static constexpr float SETTLED = 0.01f;   // the main camera this near the stand shot has arrived

    Handle<VirtualCamera> _subVCamera;

protected:
    void LateUpdate() override;
};

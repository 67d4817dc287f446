#pragma once
// Lights: the directional sun (it shines along its object's +z) and point lights with a range.
// Spot lights are drawn as point lights limited to their cone.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceList.h"

class Light : public Component {
public:
    enum class Type { Directional, Point, Spot };

    Type type = Type::Directional;
    glm::vec4 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;            // point and spot
    float spotAngle = 60.0f;        // full cone, degrees
    bool shadows = false;           // the sun casts a shadow map (at quality 1)
    float shadowStrength = 0.55f;   // how dark shadowed ground gets, 0..1

    glm::vec3 Direction() const { return GetSceneObject()->Forward(); }

    static const std::vector<Light*>& All() { return InstanceList<Light>::All(); }
    // The brightest active directional light.
    static Light* Sun();

private:
    InstanceList<Light>::Entry _listed{this};
};

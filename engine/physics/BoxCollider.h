#pragma once
// A box in the object's space: centre and full size, scaled with the object.
#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(glm::vec3 centerIn, glm::vec3 sizeIn) : center(centerIn), size(sizeIn) {}

    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

public:
    // Bookkeeping of the physics world (engine/physics only; game code leaves it alone).
    glm::vec3 _builtCenter{0.0f};
    glm::vec3 _builtSize{-1.0f};
};

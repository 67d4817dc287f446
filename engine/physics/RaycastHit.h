#pragma once
#include <glm/glm.hpp>

class SceneObject;
class Collider;
class Rigidbody;

// One hit of a ray cast or a sweep.
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;   // the body the collider moves with, if any
    glm::vec3 point{0.0f};            // where the ray met the surface (sweeps: the contact)
    glm::vec3 normal{0.0f};
    float distance = 0.0f;   // along the ray from its origin

    // The collider's own object.
    SceneObject* gameObject() const;
};

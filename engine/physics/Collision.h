#pragma once
// What a contact callback is told about the other side of a contact.
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

class SceneObject;
class Collider;
class Rigidbody;

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};   // points from the other body towards the receiver
    float separation = 0.0f;              // negative while the two overlap
};

struct Collision {
    SceneObject* gameObject = nullptr;   // the other object: its body's object, else its collider's
    Collider* collider = nullptr;        // the other collider
    Rigidbody* rigidbody = nullptr;      // the other body; null for fixed scenery
    glm::vec3 relativeVelocity{0.0f};    // the other's velocity minus the receiver's
    std::vector<ContactPoint> contacts;

    const std::string& GetTag() const;
    bool CompareTag(std::string_view tag) const;
};

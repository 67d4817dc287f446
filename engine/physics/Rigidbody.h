#pragma once
// A body moved by the physics world: gravity, bounces, rolling, pushes. It carries the colliders
// of its object and of its descendants (those without a body of their own).
//
// Game code may write the object's position and rotation at any time, every frame if it likes:
// the body is put there before the next physics step and keeps its velocity, so it still
// pushes and is pushed (a light body gives way to a heavy one). A kinematic body follows its
// object's pose only: it pushes others and is never pushed.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

struct PhysicsBody;

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass = 1.0f;   // may change at run time
    float drag = 0.0f;   // linear damping, per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;   // never turned by contacts (walkers)
    bool canSleep = true;          // resting bodies stop being simulated until touched

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;   // radians per second
    void SetAngularVelocity(const glm::vec3& w);
    void AddForce(const glm::vec3& force);   // applied over the next step
    void AddImpulse(const glm::vec3& impulse);
    bool IsSleeping() const;
    void WakeUp();

protected:
    void OnEnable() override;
    void OnDisable() override;

public:
    // Bookkeeping of the physics world (engine/physics only; game code leaves it alone).
    PhysicsBody* _body = nullptr;
    bool _registered = false;
    // Values handed to the simulation, to notice edits of the fields above.
    float _appliedMass = -1.0f;
    float _appliedDrag = -1.0f;
    float _appliedAngularDrag = -1.0f;
    int _appliedGravity = -1;
    int _appliedKinematic = -1;
    int _appliedFreeze = -1;
    int _appliedSleep = -1;
    glm::vec3 _pendingForce{0.0f};
};

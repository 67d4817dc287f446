#pragma once
// Contact callbacks. A component that also derives from PhysicsListener is told about the
// contacts of its object's colliders and body:
//   OnCollisionEnter once when a pair starts touching,
//   OnCollisionStay once per physics step while the pair keeps touching (the ground included),
//   OnCollisionExit once when it separates.
// Trigger colliders report OnTrigger* instead and push nothing. Both objects of a pair are told,
// each with the other side. Callbacks run on the main thread right after the physics step, so
// they may create, move, deactivate or destroy objects.
#include "engine/physics/Collision.h"

class Collider;

class PhysicsListener {
public:
    virtual ~PhysicsListener() = default;
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

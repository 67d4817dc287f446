#pragma once
// Base of the shapes that take part in contacts and ray casts. A collider under an object with
// a Rigidbody (on itself or an ancestor) moves with that body; any other collider is fixed
// scenery that follows its object whenever the object is moved (scale included).
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class Rigidbody;
struct PhysicsBody;

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;    // reports overlaps, pushes nothing
    float bounciness = 0.0f;   // 0..1; a pair bounces with the average of both
    float friction = 0.6f;     // a pair rubs with the average of both

    // The body this collider moves with, or null for fixed scenery.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider as the physics world last saw it.
    void GetWorldBounds(glm::vec3& min, glm::vec3& max) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

public:
    // Bookkeeping of the physics world (engine/physics only; game code leaves it alone).
    PhysicsBody* _body = nullptr;   // the physics object carrying this collider
    int _child = -1;                // index within a body's compound shape
    bool _registered = false;
    // What the current shape was built from, to notice edits.
    glm::vec3 _builtScale{0.0f};
    bool _builtTrigger = false;
    unsigned _builtVersion = 0;
};

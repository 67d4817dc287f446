/*
 * Connects the collider and rigidbody components to the physics world: enabling registers them,
 * disabling or destroying removes them, and the other calls read or drive the Bullet object behind
 * _body. That link is null until a sync has made a body, so getters fall back to zero or false and
 * setters do nothing without it.
 */
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

Collider::~Collider() { PhysicsWorld::RemoveCollider(this); }
void Collider::OnEnable() { PhysicsWorld::AddCollider(this); }
void Collider::OnDisable() { PhysicsWorld::RemoveCollider(this); }

Rigidbody* Collider::attachedRigidbody() const { return _body ? _body->rigidbody : nullptr; }

// Without a built body the bounds shrink to the object's position. In a compound the child's own
// box is asked for, since the whole shape would give the bounds of all the colliders together.
void Collider::GetWorldBounds(glm::vec3& min, glm::vec3& max) const {
    min = max = GetSceneObject() ? GetSceneObject()->GetPosition() : glm::vec3(0.0f);
    if (!_body || !_body->inWorld) return;
    btVector3 mn, mx;
    if (_body->kind == PhysicsBody::Kind::Moving && _child >= 0 && _body->shape->isCompound()) {
        auto* compound = static_cast<btCompoundShape*>(_body->shape.get());
        btTransform t = _body->object->getWorldTransform() * compound->getChildTransform(_child);
        compound->getChildShape(_child)->getAabb(t, mn, mx);
    } else {
        _body->shape->getAabb(_body->object->getWorldTransform(), mn, mx);
    }
    min = ToGlm(mn);
    max = ToGlm(mx);
}

Rigidbody::~Rigidbody() { PhysicsWorld::RemoveRigidbody(this); }
void Rigidbody::OnEnable() { PhysicsWorld::AddRigidbody(this); }
void Rigidbody::OnDisable() { PhysicsWorld::RemoveRigidbody(this); }

glm::vec3 Rigidbody::velocity() const {
    return _body && _body->object ? ToGlm(_body->Rigid()->getLinearVelocity()) : glm::vec3(0.0f);
}

// _body is tested after PrepareQuery, so a body made during that call is seen. Bullet does not
// wake a sleeper when its velocity is set, hence the activate.
void Rigidbody::SetVelocity(const glm::vec3& v) {
    PhysicsWorld::PrepareQuery();
    if (!_body || !_body->object) return;
    _body->Rigid()->setLinearVelocity(ToBt(v));
    if (v != glm::vec3(0.0f)) _body->Rigid()->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
    return _body && _body->object ? ToGlm(_body->Rigid()->getAngularVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    PhysicsWorld::PrepareQuery();
    if (!_body || !_body->object) return;
    _body->Rigid()->setAngularVelocity(ToBt(w));
    if (w != glm::vec3(0.0f)) _body->Rigid()->activate(true);
}

// Only adds up; SyncPoses hands the sum to Bullet and clears it. AddImpulse acts at once.
void Rigidbody::AddForce(const glm::vec3& force) { _pendingForce += force; }

void Rigidbody::AddImpulse(const glm::vec3& impulse) {
    PhysicsWorld::PrepareQuery();
    if (!_body || !_body->object || isKinematic) return;
    _body->Rigid()->applyCentralImpulse(ToBt(impulse));
    _body->Rigid()->activate(true);
}

bool Rigidbody::IsSleeping() const { return _body && _body->object && !_body->object->isActive(); }

void Rigidbody::WakeUp() {
    if (_body && _body->object) _body->object->activate(true);
}

const std::string& Collision::GetTag() const {
    // Returned by reference, so the empty tag must outlive the call.
    static const std::string none;
    return gameObject ? gameObject->GetTag() : none;
}

bool Collision::CompareTag(std::string_view tag) const { return gameObject && gameObject->CompareTag(tag); }

/*
 * Keeps Bullet's bodies and the scene objects in step, both ways. SyncPoses first lets
 * SyncStructure settle which body a collider belongs to, then rebuilds, moves or retunes the
 * bodies whose objects or fields changed. WriteBack carries the simulated poses of moving bodies
 * back to their objects. Both refresh the body's pose snapshot, so a pose written by WriteBack is
 * not taken for a move by game code. State().bodies owns the bodies; colliders and rigidbodies
 * point to them with raw pointers, which must be cleared before a body is freed.
 */
#include "engine/physics/PhysicsWorldState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

using namespace PhysicsInternal;

namespace {
// Pairs are keyed by body address. An entry left behind would dangle, and a new body at the same
// address could pass for the old one and get Stay instead of Enter. A purged pair gets no Exit
// from ProcessContacts.
void PurgePairs(PhysicsBody* body) {
    std::erase_if(State().pairs, [body](const PairEntry& e) { return e.key.a == body || e.key.b == body; });
}

void RemoveFromWorld(PhysicsBody* b) {
    if (!b->inWorld) return;
    State().world->removeCollisionObject(b->object.get());
    b->inWorld = false;
}
}   // namespace

// Frees the body, so b is dead afterwards. Bullet holds the object by raw pointer, so it leaves
// the world first, and the links back from colliders and rigidbody are cleared while b can still
// be read.
void PhysicsInternal::DestroyBody(PhysicsBody* b) {
    WorldState& s = State();
    RemoveFromWorld(b);
    PurgePairs(b);
    for (Collider* c : b->colliders) c->_body = nullptr, c->_child = -1;
    if (b->fixedCollider) b->fixedCollider->_body = nullptr, b->fixedCollider->_child = -1;
    if (b->rigidbody) b->rigidbody->_body = nullptr;
    auto it = std::find_if(s.bodies.begin(), s.bodies.end(), [b](auto& p) { return p.get() == b; });
    if (it != s.bodies.end()) s.bodies.erase(it);
}

// A fixed body dies with its one collider. A moving body lives on, and its Bullet shape still
// contains the old part until SyncPoses rebuilds it.
void PhysicsInternal::Detach(Collider* c) {
    PhysicsBody* b = c->_body;
    if (!b) return;
    if (b->kind == PhysicsBody::Kind::Fixed) {
        DestroyBody(b);
    } else {
        std::erase(b->colliders, c);
        b->needsRebuild = true;
        c->_body = nullptr;
        c->_child = -1;
    }
}

namespace {
// Walks from the collider's object up to the root and takes the first registered rigidbody, so the
// nearest one wins. Null means the collider gets a fixed body of its own.
Rigidbody* OwnerOf(Collider* c) {
    if (c->isTrigger) return nullptr;   // triggers stand alone and follow their object
    for (SceneObject* o = c->GetSceneObject(); o; o = o->GetParent())
        for (const auto& comp : o->Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->_registered) return rb;
    return nullptr;
}

// Bullet holds one friction and one restitution per object, so the first collider speaks for a
// whole moving body. With frictions 0.4 and 0.9 in that order, the body has 0.4.
void ApplyMaterial(PhysicsBody* b) {
    Collider* c = b->kind == PhysicsBody::Kind::Fixed ? b->fixedCollider
                                                      : (b->colliders.empty() ? nullptr : b->colliders[0]);
    if (!c) return;
    if (b->object->getRestitution() != c->bounciness) b->object->setRestitution(c->bounciness);
    if (b->object->getFriction() != c->friction) b->object->setFriction(c->friction);
}

void BuildFixed(PhysicsBody* b) {
    WorldState& s = State();
    RemoveFromWorld(b);
    Collider* c = b->fixedCollider;
    SceneObject* o = c->GetSceneObject();
    glm::vec3 scale = o->GetLossyScale();
    BuiltShape built = BuildShape(c, scale, false);
    b->parts.clear();
    b->meshes.clear();
    b->shape = std::move(built.shape);
    if (built.inner) b->parts.push_back(std::move(built.inner));
    if (built.mesh) b->meshes.push_back(built.mesh);
    b->needsRebuild = false;
    b->pose.Take(o);
    if (!b->shape) return;   // nothing to collide with (a mesh collider without a mesh)
    if (!b->object) b->object = std::make_unique<btCollisionObject>();
    btCollisionObject* obj = b->object.get();
    obj->setCollisionShape(b->shape.get());
    obj->setUserPointer(b);
    glm::quat rot = o->GetRotation();
    obj->setWorldTransform(MakeTransform(o->GetPosition() + rot * built.offset, rot));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // Bullet still reports contacts for such an object, which ProcessContacts needs for trigger
    // events, but the solver pushes nothing away from it.
    if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    ApplyMaterial(b);
    // The mask leaves out the static group, so two fixed objects, triggers included, never form a
    // pair with each other.
    s.world->addCollisionObject(obj, btBroadphaseProxy::StaticFilter,
                                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    b->inWorld = true;
}

void ApplyMass(PhysicsBody* b) {
    Rigidbody* rb = b->rigidbody;
    btRigidBody* body = b->Rigid();
    if (rb->isKinematic) {
        body->setMassProps(0, btVector3(0, 0, 0));
    } else {
        float mass = std::max(rb->mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        b->shape->calculateLocalInertia(mass, inertia);
        body->setMassProps(mass, inertia);
    }
    body->updateInertiaTensor();
    rb->_appliedMass = rb->mass;
}

// A drag d slows a body like v ← v / (1 + d·dt) each step; Bullet damps by (1 − c)^dt.
float DampingOf(float drag) {
    // The power 1/dt turns the factor per step into the factor per second that Bullet expects.
    // With drag 1 and dt 0.02 a step keeps 1/1.02 = 0.980 of the speed and 50 steps keep 0.372, so
    // the damping is 0.628.
    if (drag <= 0) return 0.0f;
    float dt = Time::fixedDeltaTime > 0 ? Time::fixedDeltaTime : 0.02f;
    return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt), 0.0f, 1.0f);
}

void ApplyBodySettings(PhysicsBody* b) {
    Rigidbody* rb = b->rigidbody;
    btRigidBody* body = b->Rigid();
    body->setDamping(DampingOf(rb->drag), DampingOf(rb->angularDrag));
    rb->_appliedDrag = rb->drag;
    rb->_appliedAngularDrag = rb->angularDrag;
    if (rb->useGravity) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(State().world->getGravity());
    } else {
        // Without this flag addRigidBody would give the body the world's gravity again.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    rb->_appliedGravity = rb->useGravity ? 1 : 0;
    body->setAngularFactor(rb->freezeRotation ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
    rb->_appliedFreeze = rb->freezeRotation ? 1 : 0;
    // Plain setActivationState cannot leave DISABLE_DEACTIVATION, so the state is forced. The
    // second case leaves a sleeping body asleep, since it is not in that state.
    if (rb->isKinematic || !rb->canSleep) body->forceActivationState(DISABLE_DEACTIVATION);
    else if (body->getActivationState() == DISABLE_DEACTIVATION) body->forceActivationState(ACTIVE_TAG);
    rb->_appliedSleep = rb->canSleep ? 1 : 0;
}

// Builds the compound around a new centre of mass. The btRigidBody is made once and reused, and
// its velocities are read before anything changes so that a dynamic body keeps its motion through
// a rebuild.
void BuildMoving(PhysicsBody* b) {
    WorldState& s = State();
    Rigidbody* rb = b->rigidbody;
    SceneObject* o = rb->GetSceneObject();
    btVector3 linear(0, 0, 0), angular(0, 0, 0);
    if (b->object) {
        linear = b->Rigid()->getLinearVelocity();
        angular = b->Rigid()->getAngularVelocity();
    }
    RemoveFromWorld(b);

    glm::vec3 bodyPos = o->GetPosition();
    glm::quat bodyRot = glm::normalize(o->GetRotation());
    glm::quat invRot = glm::inverse(bodyRot);

    struct Child {
        Collider* collider;
        BuiltShape built;
        glm::vec3 position;
        glm::quat rotation;
    };
    std::vector<Child> children;
    for (Collider* c : b->colliders) {
        SceneObject* co = c->GetSceneObject();
        glm::quat rot = glm::normalize(co->GetRotation());
        BuiltShape built = BuildShape(c, co->GetLossyScale(), true);
        if (!built.shape) continue;
        glm::vec3 pos = invRot * (co->GetPosition() + rot * built.offset - bodyPos);
        children.push_back({c, std::move(built), pos, invRot * rot});
    }
    // The centre of mass: the volume-weighted middle of the shapes.
    glm::vec3 com(0.0f);
    float volume = 0;
    for (auto& ch : children) {
        com += ch.position * ch.built.volume;
        volume += ch.built.volume;
    }
    // Shapes at x = 0 and x = 2 with volumes 1 and 3 give 6 / 4 = 1.5. Bullet takes a body's
    // origin as its centre of mass, so the children shift to -1.5 and 0.5, and a body at x = 10 is
    // placed at 11.5. Zero volume falls back to the object's origin.
    com = volume > 0 ? com / volume : glm::vec3(0.0f);
    b->centerOfMass = com;

    b->parts.clear();
    b->meshes.clear();
    b->childPoses.clear();
    std::vector<Collider*> used;
    if (children.empty()) {
        b->shape = std::make_unique<btEmptyShape>();
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, int(children.size()));
        for (auto& ch : children) {
            compound->addChildShape(MakeTransform(ch.position - com, ch.rotation), ch.built.shape.get());
            ch.collider->_child = int(used.size());
            used.push_back(ch.collider);
            // The compound holds plain pointers to its children, so parts must own them for as
            // long as it is in use.
            b->parts.push_back(std::move(ch.built.shape));
            PoseSnapshot snap;
            snap.Take(ch.collider->GetSceneObject());
            b->childPoses.push_back(std::move(snap));
        }
        b->shape = std::move(compound);
    }
    for (Collider* c : b->colliders)
        if (std::find(used.begin(), used.end(), c) == used.end()) c->_child = -1;
    b->colliders = used;
    for (size_t i = 0; i < used.size(); ++i) used[i]->_child = int(i);

    btTransform t = MakeTransform(bodyPos + bodyRot * com, bodyRot);
    if (!b->object) {
        b->motion = std::make_unique<btDefaultMotionState>(t);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b->shape.get());
        b->object = std::make_unique<btRigidBody>(info);
    }
    btRigidBody* body = b->Rigid();
    body->setCollisionShape(b->shape.get());
    body->setUserPointer(b);
    body->setWorldTransform(t);
    body->setInterpolationWorldTransform(t);
    b->motion->setWorldTransform(t);
    // Setting a motion state makes Bullet read the pose from it at once, so it gets its transform
    // first. Only kinematic bodies use one; WriteBack reads dynamic bodies directly.
    body->setMotionState(rb->isKinematic ? b->motion.get() : nullptr);
    int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb->isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);
    ApplyMass(b);
    ApplyBodySettings(b);
    rb->_appliedKinematic = rb->isKinematic ? 1 : 0;
    ApplyMaterial(b);
    if (!rb->isKinematic) {
        body->setLinearVelocity(linear);
        body->setAngularVelocity(angular);
        // Fast small things must not pass through thin floors.
        btVector3 mn, mx;
        b->shape->getAabb(btTransform::getIdentity(), mn, mx);
        // The smallest side of the bounds decides. At 0.2 the sweep starts once a step moves the
        // body more than 0.1, with a sphere of radius 0.06.
        float size = float((mx - mn).minAxis() >= 0 ? (mx - mn)[(mx - mn).minAxis()] : 0);
        body->setCcdMotionThreshold(size * 0.5f);
        body->setCcdSweptSphereRadius(size * 0.3f);
    } else {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    }
    // Bullet picks the collision group from the static and kinematic flags at this moment, so
    // flags and mass come first and a change of isKinematic needs a rebuild.
    s.world->addRigidBody(body);
    body->activate(true);
    b->inWorld = true;
    b->needsRebuild = false;
    b->pose.Take(o);
}

PhysicsBody* NewBody(PhysicsBody::Kind kind) {
    auto body = std::make_unique<PhysicsBody>();
    body->kind = kind;
    PhysicsBody* raw = body.get();
    State().bodies.push_back(std::move(body));
    return raw;
}

void SyncStructure() {
    WorldState& s = State();
    if (!s.structureDirty) return;
    s.structureDirty = false;
    // Rigidbodies come first because the collider loop reads owner->_body.
    for (Rigidbody* rb : s.rigidbodies)
        if (!rb->_body) {
            rb->_body = NewBody(PhysicsBody::Kind::Moving);
            rb->_body->rigidbody = rb;
        }
    for (Collider* c : s.colliders) {
        Rigidbody* owner = OwnerOf(c);
        if (owner) {
            if (c->_body != owner->_body) {
                Detach(c);
                c->_body = owner->_body;
                owner->_body->colliders.push_back(c);
                owner->_body->needsRebuild = true;
            }
        } else if (!c->_body || c->_body->kind != PhysicsBody::Kind::Fixed) {
            Detach(c);
            PhysicsBody* b = NewBody(PhysicsBody::Kind::Fixed);
            b->fixedCollider = c;
            c->_body = b;
            c->_child = 0;
        }
    }
}
}   // namespace

// Objects moved by game code carry their colliders and bodies along; edits of fields apply.
void PhysicsInternal::SyncPoses() {
    // SyncStructure adds and erases bodies, so it runs before the loop. A trigger change found
    // inside the loop only raises structureDirty, which keeps s.bodies unchanged while it is
    // walked.
    WorldState& s = State();
    SyncStructure();
    for (size_t i = 0; i < s.bodies.size(); ++i) {
        PhysicsBody* b = s.bodies[i].get();
        if (b->kind == PhysicsBody::Kind::Fixed) {
            Collider* c = b->fixedCollider;
            if (b->needsRebuild || ShapeParamsChanged(c)) {
                if (c->isTrigger != c->_builtTrigger) s.structureDirty = true;
                BuildFixed(b);
                continue;
            }
            SceneObject* o = c->GetSceneObject();
            if (b->pose.Same(o)) {
                ApplyMaterial(b);
                continue;
            }
            glm::vec3 scale = o->GetLossyScale();
            if (!SameVec(scale, c->_builtScale)) {
                BuildFixed(b);
                continue;
            }
            b->pose.Take(o);
            if (!b->inWorld) continue;
            glm::quat rot = o->GetRotation();
            glm::vec3 offset(0.0f);
            if (auto* box = dynamic_cast<BoxCollider*>(c)) offset = box->center * scale;
            b->object->setWorldTransform(MakeTransform(o->GetPosition() + rot * offset, rot));
            s.world->updateSingleAabb(b->object.get());
            ApplyMaterial(b);
            continue;
        }
        // Moving bodies.
        Rigidbody* rb = b->rigidbody;
        SceneObject* o = rb->GetSceneObject();
        bool rebuild = b->needsRebuild || rb->isKinematic != (rb->_appliedKinematic == 1);
        for (size_t k = 0; !rebuild && k < b->colliders.size(); ++k) {
            Collider* c = b->colliders[k];
            if (ShapeParamsChanged(c)) {
                rebuild = true;
                if (c->isTrigger != c->_builtTrigger) s.structureDirty = true;
            } else if (c->GetSceneObject() != o && !b->childPoses[k].Same(c->GetSceneObject())) {
                rebuild = true;   // a part moved within the body
            }
        }
        if (!rebuild && !b->pose.Same(o)) {
            for (Collider* c : b->colliders)
                if (!SameVec(c->GetSceneObject()->GetLossyScale(), c->_builtScale)) rebuild = true;
        }
        if (rebuild) {
            BuildMoving(b);
            continue;
        }
        btRigidBody* body = b->Rigid();
        if (rb->mass != rb->_appliedMass) {
            ApplyMass(b);
            body->activate(true);
        }
        if (rb->drag != rb->_appliedDrag || rb->angularDrag != rb->_appliedAngularDrag ||
            (rb->useGravity ? 1 : 0) != rb->_appliedGravity || (rb->freezeRotation ? 1 : 0) != rb->_appliedFreeze ||
            (rb->canSleep ? 1 : 0) != rb->_appliedSleep) {
            ApplyBodySettings(b);
            body->activate(true);
        }
        ApplyMaterial(b);
        if (rb->isKinematic) {
            glm::quat rot = glm::normalize(o->GetRotation());
            // Moved through the motion state, not teleported: Bullet derives the body's velocity
            // from the old and new pose during the step, so it can push and carry others.
            b->motion->setWorldTransform(MakeTransform(o->GetPosition() + rot * b->centerOfMass, rot));
            b->pose.Take(o);
        } else if (!b->pose.Same(o)) {
            // Put where game code placed it; the velocity stays.
            glm::quat rot = glm::normalize(o->GetRotation());
            btTransform t = MakeTransform(o->GetPosition() + rot * b->centerOfMass, rot);
            body->setWorldTransform(t);
            // The broadphase box of a dynamic body also covers its interpolation pose, so a stale
            // one would stretch the box back to the old place.
            body->setInterpolationWorldTransform(t);
            body->activate(true);
            s.world->updateSingleAabb(body);
            b->pose.Take(o);
        }
        if (rb->_pendingForce != glm::vec3(0.0f)) {
            body->applyCentralForce(ToBt(rb->_pendingForce));
            body->activate(true);
            rb->_pendingForce = glm::vec3(0.0f);
        }
    }
    // A collider that became a trigger must leave its body, and one that stopped being a trigger
    // may join one; the second pass does that.
    if (s.structureDirty) SyncPoses();
}

// Kinematic bodies are skipped because their scene objects lead, and sleeping ones because they
// are at rest. The Take at the end marks the pose as known; without it SyncPoses would place and
// wake the body again.
void PhysicsInternal::WriteBack() {
    for (auto& bp : State().bodies) {
        PhysicsBody* b = bp.get();
        if (b->kind != PhysicsBody::Kind::Moving || !b->inWorld || b->rigidbody->isKinematic) continue;
        btRigidBody* body = b->Rigid();
        if (!body->isActive()) continue;
        SceneObject* o = b->rigidbody->GetSceneObject();
        const btTransform& t = body->getWorldTransform();
        glm::quat rot = glm::normalize(ToGlm(t.getRotation()));
        // Undoes the shift from BuildMoving: a Bullet origin of 11.5 less a centre of 1.5 puts the
        // object at 10.
        o->SetPosition(ToGlm(t.getOrigin()) - rot * b->centerOfMass);
        o->SetRotation(rot);
        b->pose.Take(o);
    }
}

// ---- PoseSnapshot, PhysicsBody -------------------------------------------------------------

void PoseSnapshot::Take(const SceneObject* object) {
    links.clear();
    for (const SceneObject* o = object; o; o = o->GetParent())
        links.push_back({o, o->GetParent(), o->localPosition, o->localRotation, o->localScale});
}

// Walks the live chain beside the stored one. A shorter live chain fails in the loop, where a null
// o differs from the stored object before it is read; a longer one leaves o non-null at the end.
// An empty snapshot matches nothing.
bool PoseSnapshot::Same(const SceneObject* object) const {
    const SceneObject* o = object;
    for (const Link& l : links) {
        if (o != l.object || o->GetParent() != l.parent || !SameVec(o->localPosition, l.position) ||
            !SameQuat(o->localRotation, l.rotation) || !SameVec(o->localScale, l.scale))
            return false;
        o = o->GetParent();
    }
    return o == nullptr && !links.empty();
}

SceneObject* PhysicsBody::Owner() const {
    if (kind == Kind::Fixed) return fixedCollider ? fixedCollider->GetSceneObject() : nullptr;
    return rigidbody ? rigidbody->GetSceneObject() : nullptr;
}

// Child indices follow colliders, which BuildMoving keeps in compound order. For an index that
// fits no child, such as -1, a single collider is still the answer; with several the result is
// null.
Collider* PhysicsBody::ColliderAt(int childIndex) const {
    if (kind == Kind::Fixed) return fixedCollider;
    if (childIndex >= 0 && size_t(childIndex) < colliders.size()) return colliders[size_t(childIndex)];
    return colliders.size() == 1 ? colliders[0] : nullptr;
}

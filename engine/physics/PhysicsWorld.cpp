/*
 * Owns the Bullet world and its clock. Components register themselves, which only lists them and
 * marks the structure dirty; the frame hook then calls Advance, which turns frame time into fixed
 * steps. Each Step takes poses from the objects, simulates, writes poses back and reports
 * contacts, in that order. All of it works on the one WorldState given by State().
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldState.h"
#include "engine/physics/Rigidbody.h"

using namespace PhysicsInternal;

namespace {
// Replaces Bullet's default, which multiplies: restitutions 1 and 0 bounce at 0.5 here instead of
// 0.
btScalar CombineAverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}
btScalar CombineAverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}

// Set when the state is destroyed at exit. A plain bool can still be read then, so components that
// unregister later return before they touch State().
bool g_worldGone = false;

// Called on registration, so the hook is added with the first collider or body and only once.
void EnsureHook() {
    WorldState& s = State();
    if (s.hookAdded) return;
    s.hookAdded = true;
    Engine::AddHook(Engine::Phase::BeforeUpdate, [] { PhysicsWorld::Advance(Time::deltaTime); });
}
}   // namespace

WorldState::WorldState() {
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world keeps raw pointers to the other four, which are declared before it in WorldState
    // and so are destroyed after it.
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), configuration.get());
    world->setGravity(btVector3(0, -9.81f, 0));
    // These two are globals of Bullet and apply to every world in the process.
    gCalculateCombinedRestitutionCallback = &CombineAverageRestitution;
    gCalculateCombinedFrictionCallback = &CombineAverageFriction;
}

WorldState::~WorldState() {
    // At program exit: components that outlive the world must find it gone.
    for (auto& b : bodies) {
        // Must come before bodies.clear(), as Bullet would otherwise hold pointers to freed
        // objects.
        if (b->inWorld) world->removeCollisionObject(b->object.get());
        for (Collider* c : b->colliders) c->_body = nullptr;
        if (b->fixedCollider) b->fixedCollider->_body = nullptr;
        if (b->rigidbody) b->rigidbody->_body = nullptr;
    }
    bodies.clear();
    g_worldGone = true;
}

WorldState& PhysicsInternal::State() {
    static WorldState state;
    return state;
}

btDiscreteDynamicsWorld* PhysicsWorldAccess::World() { return State().world.get(); }

// ---- PhysicsWorld --------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider* collider) {
    if (g_worldGone) return;
    WorldState& s = State();
    EnsureHook();
    // A second registration changes nothing, so the list holds each collider once.
    if (collider->_registered) return;
    collider->_registered = true;
    s.colliders.push_back(collider);
    s.structureDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider* collider) {
    if (g_worldGone) return;
    WorldState& s = State();
    if (!collider->_registered) return;
    collider->_registered = false;
    std::erase(s.colliders, collider);
    Detach(collider);
    s.structureDirty = true;
}

void PhysicsWorld::AddRigidbody(Rigidbody* body) {
    if (g_worldGone) return;
    WorldState& s = State();
    EnsureHook();
    if (body->_registered) return;
    body->_registered = true;
    s.rigidbodies.push_back(body);
    s.structureDirty = true;
}

void PhysicsWorld::RemoveRigidbody(Rigidbody* body) {
    if (g_worldGone) return;
    WorldState& s = State();
    if (!body->_registered) return;
    body->_registered = false;
    std::erase(s.rigidbodies, body);
    if (body->_body) DestroyBody(body->_body);
    s.structureDirty = true;
}

void PhysicsWorld::Advance(float seconds) {
    WorldState& s = State();
    if (Time::frameCount < s.lastFrame) s.accumulator = 0;   // the engine was reset
    s.lastFrame = Time::frameCount;
    float step = Time::fixedDeltaTime > 0 ? Time::fixedDeltaTime : 0.02f;
    s.accumulator += std::max(seconds, 0.0f);
    // With a step of 0.02, 0.05 s gives 2 steps and leaves 0.01 for the next frame. The small
    // addend keeps rounding from losing a step when the sum falls just short of a multiple.
    int due = int(std::floor((s.accumulator + 1e-6f) / step));
    if (due > maxStepsPerFrame) {
        // At the default limit of 8, half a second would need 25 steps: 8 run and the remaining
        // time is forgotten.
        due = maxStepsPerFrame;
        s.accumulator = 0;
    } else {
        s.accumulator = std::max(s.accumulator - float(due) * step, 0.0f);
    }
    for (int i = 0; i < due; ++i) Step();
}

void PhysicsWorld::Step() {
    WorldState& s = State();
    SyncPoses();
    float step = Time::fixedDeltaTime > 0 ? Time::fixedDeltaTime : 0.02f;
    // Zero substeps makes Bullet advance by exactly this time in one go, without an accumulator of
    // its own beside ours.
    s.world->stepSimulation(step, 0, step);
    ++s.steps;
    // Before the contacts, so that callbacks see the objects where this step put them.
    WriteBack();
    ProcessContacts();
    // No frame matches -1, so the next query syncs again even if one already did in this frame;
    // callbacks may have moved objects.
    s.lastQuerySyncFrame = -1;
}

void PhysicsWorld::SyncTransforms() {
    SyncPoses();
    State().lastQuerySyncFrame = Time::frameCount;
}

void PhysicsWorld::PrepareQuery() {
    WorldState& s = State();
    // One sync serves all queries of a frame unless the structure changed or a step ran in
    // between.
    if (s.structureDirty || s.lastQuerySyncFrame != Time::frameCount) SyncTransforms();
}

int64_t PhysicsWorld::StepCount() { return State().steps; }

int PhysicsWorld::BodyCount() {
    int n = 0;
    for (auto& b : State().bodies) n += b->inWorld ? 1 : 0;
    return n;
}

int PhysicsWorld::ContactPairCount() { return int(State().pairs.size()); }

void PhysicsWorld::SetGravity(float x, float y, float z) {
    WorldState& s = State();
    s.world->setGravity(btVector3(x, y, z));
    // Neither 0 nor 1, so the applied value no longer matches useGravity and counts as edited.
    for (Rigidbody* rb : s.rigidbodies) rb->_appliedGravity = -1;
}

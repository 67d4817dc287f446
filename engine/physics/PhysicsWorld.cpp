#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/Rigidbody.h"

// Triangles of one mesh, shared by every fixed collider that uses it.
struct MeshShapeData {
    std::shared_ptr<const Mesh> mesh;
    uint32_t version = 0;
    std::vector<float> positions;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;
};

namespace {
// A pair counts as touching while its closest points are this near (contact offset).
constexpr float CONTACT_OFFSET = 0.01f;
constexpr float CONVEX_MARGIN = 0.01f;
constexpr float MIN_EXTENT = 0.001f;

struct PairKey {
    PhysicsBody* a;
    PhysicsBody* b;
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
};

struct PairContact {
    int childA = -1, childB = -1;     // compound children touching (first point)
    bool trigger = false;
    std::vector<ContactPoint> points; // normal from b towards a
};

struct ContactEvent {
    enum class Kind { Enter, Stay, Exit } kind;
    PairKey key;
    PairContact contact;
};

btScalar CombineAverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}
btScalar CombineAverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}

bool g_worldGone = false;

struct WorldState {
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::vector<Collider*> colliders;        // enabled colliders on active objects
    std::vector<Rigidbody*> rigidbodies;     // enabled bodies on active objects
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    bool structureDirty = false;
    std::map<const Mesh*, std::weak_ptr<MeshShapeData>> meshCache;

    std::map<PairKey, PairContact> pairs;    // touching after the last step
    float accumulator = 0.0f;
    int64_t lastFrame = -1;
    int64_t lastQuerySyncFrame = -1;
    int64_t steps = 0;
    bool hookAdded = false;

    WorldState() {
        configuration = std::make_unique<btDefaultCollisionConfiguration>();
        dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
        broadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                          configuration.get());
        world->setGravity(btVector3(0, -9.81f, 0));
        gCalculateCombinedRestitutionCallback = &CombineAverageRestitution;
        gCalculateCombinedFrictionCallback = &CombineAverageFriction;
    }
    ~WorldState() {
        // At program exit: components that outlive the world must find it gone.
        for (auto& b : bodies) {
            if (b->inWorld) world->removeCollisionObject(b->object.get());
            for (Collider* c : b->colliders) c->_body = nullptr;
            if (b->fixedCollider) b->fixedCollider->_body = nullptr;
            if (b->rigidbody) b->rigidbody->_body = nullptr;
        }
        bodies.clear();
        g_worldGone = true;
    }
};

WorldState& State() {
    static WorldState state;
    return state;
}

void EnsureHook() {
    WorldState& s = State();
    if (s.hookAdded) return;
    s.hookAdded = true;
    Engine::AddHook(Engine::Phase::BeforeUpdate, [] { PhysicsWorld::Advance(Time::deltaTime); });
}

bool SameVec(const glm::vec3& a, const glm::vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool SameQuat(const glm::quat& a, const glm::quat& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

btTransform MakeTransform(const glm::vec3& p, const glm::quat& q) {
    return btTransform(ToBt(glm::normalize(q)), ToBt(p));
}

// ---- shapes ------------------------------------------------------------------------------

std::shared_ptr<MeshShapeData> SharedMeshShape(const std::shared_ptr<const Mesh>& mesh) {
    WorldState& s = State();
    auto& slot = s.meshCache[mesh.get()];
    if (auto existing = slot.lock(); existing && existing->mesh == mesh && existing->version == mesh->version)
        return existing;
    auto data = std::make_shared<MeshShapeData>();
    data->mesh = mesh;
    data->version = mesh->version;
    data->positions.reserve(mesh->vertices.size() * 3);
    for (const Vertex& v : mesh->vertices) {
        data->positions.push_back(v.position.x);
        data->positions.push_back(v.position.y);
        data->positions.push_back(v.position.z);
    }
    if (mesh->indices.empty())
        for (size_t i = 0; i + 2 < mesh->vertices.size(); i += 3)
            for (size_t k = 0; k < 3; ++k) data->indices.push_back(int(i + k));
    else
        for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3)
            for (size_t k = 0; k < 3; ++k) data->indices.push_back(int(mesh->indices[i + k]));
    if (data->indices.empty()) return nullptr;
    btIndexedMesh part;
    part.m_numTriangles = int(data->indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = int(mesh->vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(data->positions.data());
    part.m_vertexStride = 3 * sizeof(float);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    data->triangles = std::make_unique<btTriangleIndexVertexArray>();
    data->triangles->addIndexedMesh(part, PHY_INTEGER);
    data->bvh = std::make_unique<btBvhTriangleMeshShape>(data->triangles.get(), true, true);
    slot = data;
    return data;
}

std::unique_ptr<btCollisionShape> HullOf(const Mesh& mesh, const glm::vec3& scale) {
    auto hull = std::make_unique<btConvexHullShape>();
    std::vector<glm::vec3> seen;
    seen.reserve(mesh.vertices.size());
    for (const Vertex& v : mesh.vertices) {
        glm::vec3 p = v.position * scale;
        bool dup = false;
        for (const glm::vec3& q : seen)
            if (glm::all(glm::lessThan(glm::abs(p - q), glm::vec3(1e-5f)))) {
                dup = true;
                break;
            }
        if (dup) continue;
        seen.push_back(p);
        hull->addPoint(ToBt(p), false);
    }
    if (seen.empty()) return nullptr;
    hull->recalcLocalAabb();
    if (seen.size() > 8) hull->optimizeConvexHull();
    hull->setMargin(CONVEX_MARGIN);
    return hull;
}

// The shape of one collider at a scale, and where its origin sits in the collider's object.
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionShape> inner;   // kept alive under a scaling wrapper
    std::shared_ptr<MeshShapeData> mesh;
    glm::vec3 offset{0.0f};                    // scaled, in the object's rotated frame
    float volume = 0.0f;
};

BuiltShape BuildShape(Collider* c, const glm::vec3& scale, bool onMovingBody) {
    BuiltShape out;
    glm::vec3 s = glm::abs(scale);
    if (auto* box = dynamic_cast<BoxCollider*>(c)) {
        glm::vec3 half = glm::max(glm::abs(box->size * s) * 0.5f, glm::vec3(MIN_EXTENT));
        out.shape = std::make_unique<btBoxShape>(ToBt(half));
        float margin = std::min({half.x, half.y, half.z, 0.04f}) * 0.5f;
        out.shape->setMargin(std::max(margin, 0.001f));
        out.offset = box->center * scale;
        out.volume = 8.0f * half.x * half.y * half.z;
        box->_builtCenter = box->center;
        box->_builtSize = box->size;
    } else if (auto* mc = dynamic_cast<MeshCollider*>(c)) {
        mc->_builtMesh = mc->mesh.get();
        mc->_builtMeshVersion = mc->mesh ? mc->mesh->version : 0;
        mc->_builtConvex = mc->convex;
        if (!mc->mesh || mc->mesh->vertices.empty()) return out;
        if (onMovingBody || mc->convex) {
            out.shape = HullOf(*mc->mesh, scale);
            glm::vec3 size = (mc->mesh->boundsMax - mc->mesh->boundsMin) * s;
            out.volume = std::max(size.x * size.y * size.z, 1e-6f);
        } else {
            out.mesh = SharedMeshShape(mc->mesh);
            if (!out.mesh) return out;
            out.shape = std::make_unique<btScaledBvhTriangleMeshShape>(out.mesh->bvh.get(), ToBt(glm::max(s, glm::vec3(1e-4f))));
        }
    }
    c->_builtScale = scale;
    c->_builtTrigger = c->isTrigger;
    return out;
}

bool ShapeParamsChanged(Collider* c) {
    if (c->isTrigger != c->_builtTrigger) return true;
    if (auto* box = dynamic_cast<BoxCollider*>(c))
        return !SameVec(box->center, box->_builtCenter) || !SameVec(box->size, box->_builtSize);
    if (auto* mc = dynamic_cast<MeshCollider*>(c))
        return mc->mesh.get() != mc->_builtMesh || (mc->mesh && mc->mesh->version != mc->_builtMeshVersion) ||
               mc->convex != mc->_builtConvex;
    return false;
}

// ---- bodies ------------------------------------------------------------------------------

void PurgePairs(PhysicsBody* body) {
    auto& pairs = State().pairs;
    for (auto it = pairs.begin(); it != pairs.end();)
        it = (it->first.a == body || it->first.b == body) ? pairs.erase(it) : std::next(it);
}

void RemoveFromWorld(PhysicsBody* b) {
    if (!b->inWorld) return;
    State().world->removeCollisionObject(b->object.get());
    b->inWorld = false;
}

void DestroyBody(PhysicsBody* b) {
    WorldState& s = State();
    RemoveFromWorld(b);
    PurgePairs(b);
    for (Collider* c : b->colliders) c->_body = nullptr, c->_child = -1;
    if (b->fixedCollider) b->fixedCollider->_body = nullptr, b->fixedCollider->_child = -1;
    if (b->rigidbody) b->rigidbody->_body = nullptr;
    auto it = std::find_if(s.bodies.begin(), s.bodies.end(), [b](auto& p) { return p.get() == b; });
    if (it != s.bodies.end()) s.bodies.erase(it);
}

void Detach(Collider* c) {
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

Rigidbody* OwnerOf(Collider* c) {
    if (c->isTrigger) return nullptr;  // triggers stand alone and follow their object
    for (SceneObject* o = c->GetSceneObject(); o; o = o->GetParent())
        for (const auto& comp : o->Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->_registered) return rb;
    return nullptr;
}

void ApplyMaterial(PhysicsBody* b) {
    Collider* c = b->kind == PhysicsBody::Kind::Fixed ? b->fixedCollider : (b->colliders.empty() ? nullptr : b->colliders[0]);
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
    if (!b->shape) return;  // nothing to collide with (a mesh collider without a mesh)
    if (!b->object) b->object = std::make_unique<btCollisionObject>();
    btCollisionObject* obj = b->object.get();
    obj->setCollisionShape(b->shape.get());
    obj->setUserPointer(b);
    glm::quat rot = o->GetRotation();
    obj->setWorldTransform(MakeTransform(o->GetPosition() + rot * built.offset, rot));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    ApplyMaterial(b);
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
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    rb->_appliedGravity = rb->useGravity ? 1 : 0;
    body->setAngularFactor(rb->freezeRotation ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
    rb->_appliedFreeze = rb->freezeRotation ? 1 : 0;
    if (rb->isKinematic || !rb->canSleep)
        body->forceActivationState(DISABLE_DEACTIVATION);
    else if (body->getActivationState() == DISABLE_DEACTIVATION)
        body->forceActivationState(ACTIVE_TAG);
    rb->_appliedSleep = rb->canSleep ? 1 : 0;
}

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
        float size = float((mx - mn).minAxis() >= 0 ? (mx - mn)[(mx - mn).minAxis()] : 0);
        body->setCcdMotionThreshold(size * 0.5f);
        body->setCcdSweptSphereRadius(size * 0.3f);
    } else {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    }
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

// Objects moved by game code carry their colliders and bodies along; edits of fields apply.
void SyncPoses() {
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
                rebuild = true;  // a part moved within the body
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
            b->motion->setWorldTransform(MakeTransform(o->GetPosition() + rot * b->centerOfMass, rot));
            b->pose.Take(o);
        } else if (!b->pose.Same(o)) {
            // Put where game code placed it; the velocity stays.
            glm::quat rot = glm::normalize(o->GetRotation());
            btTransform t = MakeTransform(o->GetPosition() + rot * b->centerOfMass, rot);
            body->setWorldTransform(t);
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
    if (s.structureDirty) SyncPoses();
}

void WriteBack() {
    for (auto& bp : State().bodies) {
        PhysicsBody* b = bp.get();
        if (b->kind != PhysicsBody::Kind::Moving || !b->inWorld || b->rigidbody->isKinematic) continue;
        btRigidBody* body = b->Rigid();
        if (!body->isActive()) continue;
        SceneObject* o = b->rigidbody->GetSceneObject();
        const btTransform& t = body->getWorldTransform();
        glm::quat rot = glm::normalize(ToGlm(t.getRotation()));
        o->SetPosition(ToGlm(t.getOrigin()) - rot * b->centerOfMass);
        o->SetRotation(rot);
        b->pose.Take(o);
    }
}

// ---- contacts ----------------------------------------------------------------------------

std::map<PairKey, PairContact> CollectTouching() {
    std::map<PairKey, PairContact> now;
    btCollisionDispatcher* d = State().dispatcher.get();
    int count = d->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = d->getManifoldByIndexInternal(i);
        PhysicsBody* b0 = PhysicsWorldAccess::BodyOf(m->getBody0());
        PhysicsBody* b1 = PhysicsWorldAccess::BodyOf(m->getBody1());
        if (!b0 || !b1 || b0 == b1) continue;
        bool swap = b1 < b0;
        PairKey key{swap ? b1 : b0, swap ? b0 : b1};
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() > CONTACT_OFFSET) continue;
            auto [it, fresh] = now.try_emplace(key);
            PairContact& pc = it->second;
            int idxA = swap ? pt.m_index1 : pt.m_index0;
            int idxB = swap ? pt.m_index0 : pt.m_index1;
            if (fresh) {
                pc.childA = idxA;
                pc.childB = idxB;
                Collider* ca = key.a->ColliderAt(idxA);
                Collider* cb = key.b->ColliderAt(idxB);
                pc.trigger = (ca && ca->isTrigger) || (cb && cb->isTrigger);
            }
            // Bullet's normal points from body 1 towards body 0.
            glm::vec3 normal = ToGlm(pt.m_normalWorldOnB);
            if (swap) normal = -normal;
            glm::vec3 point = ToGlm(swap ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
            pc.points.push_back({point, normal, float(pt.getDistance())});
        }
    }
    return now;
}

glm::vec3 VelocityOf(PhysicsBody* b) {
    btRigidBody* r = b->Rigid();
    return r ? ToGlm(r->getLinearVelocity()) : glm::vec3(0.0f);
}

template <class Fn>
void ForListeners(SceneObject* bodyObject, SceneObject* colliderObject, const Fn& fn) {
    SceneObject* objects[2] = {bodyObject, colliderObject == bodyObject ? nullptr : colliderObject};
    for (SceneObject* o : objects) {
        if (!o || o->IsDestroyed() || !o->ActiveInHierarchy()) continue;
        std::vector<Handle<Component>> targets;
        for (const auto& c : o->Components())
            if (c && c->IsActiveAndEnabled() && dynamic_cast<PhysicsListener*>(c.get())) targets.push_back(c->GetHandle());
        for (auto& h : targets)
            if (Component* c = h.Get(); c && c->IsActiveAndEnabled()) fn(*dynamic_cast<PhysicsListener*>(c));
    }
}

struct SideRefs {
    Handle<SceneObject> bodyObject;
    Handle<SceneObject> colliderObject;
    Handle<Component> collider;
    Handle<Component> rigidbody;
    glm::vec3 velocity{0.0f};
};

SideRefs RefsOf(PhysicsBody* b, int child) {
    SideRefs r;
    Collider* c = b->ColliderAt(child);
    if (!c && b->kind == PhysicsBody::Kind::Moving && !b->colliders.empty()) c = b->colliders[0];
    if (c) {
        r.collider = c->GetHandle();
        r.colliderObject = c->GetSceneObject()->GetHandle();
    }
    if (b->rigidbody) r.rigidbody = b->rigidbody->GetHandle();
    if (SceneObject* owner = b->Owner()) r.bodyObject = owner->GetHandle();
    r.velocity = VelocityOf(b);
    return r;
}

void Deliver(const ContactEvent& e, const SideRefs& self, const SideRefs& other, bool flipNormal) {
    auto* otherCollider = static_cast<Collider*>(other.collider.Get());
    if (!otherCollider) return;
    if (e.contact.trigger) {
        ForListeners(self.bodyObject.Get(), self.colliderObject.Get(), [&](PhysicsListener& l) {
            if (!other.collider) return;
            if (e.kind == ContactEvent::Kind::Enter) l.OnTriggerEnter(*otherCollider);
            else if (e.kind == ContactEvent::Kind::Stay) l.OnTriggerStay(*otherCollider);
            else l.OnTriggerExit(*otherCollider);
        });
        return;
    }
    Collision col;
    col.collider = otherCollider;
    col.rigidbody = static_cast<Rigidbody*>(other.rigidbody.Get());
    col.gameObject = other.bodyObject ? other.bodyObject.Get() : other.colliderObject.Get();
    col.relativeVelocity = other.velocity - self.velocity;
    col.contacts = e.contact.points;
    if (flipNormal)
        for (auto& p : col.contacts) p.normal = -p.normal;
    ForListeners(self.bodyObject.Get(), self.colliderObject.Get(), [&](PhysicsListener& l) {
        if (!other.collider) return;
        if (e.kind == ContactEvent::Kind::Enter) l.OnCollisionEnter(col);
        else if (e.kind == ContactEvent::Kind::Stay) l.OnCollisionStay(col);
        else l.OnCollisionExit(col);
    });
}

void ProcessContacts() {
    WorldState& s = State();
    std::map<PairKey, PairContact> now = CollectTouching();
    std::vector<ContactEvent> events;
    for (auto& [key, contact] : now) {
        bool known = s.pairs.count(key) > 0;
        events.push_back({known ? ContactEvent::Kind::Stay : ContactEvent::Kind::Enter, key, contact});
    }
    for (auto& [key, contact] : s.pairs)
        if (!now.count(key)) events.push_back({ContactEvent::Kind::Exit, key, contact});
    s.pairs = std::move(now);
    // Everything is resolved to handles before the first callback: callbacks may remove bodies.
    struct Resolved {
        ContactEvent event;
        SideRefs a, b;
    };
    std::vector<Resolved> resolved;
    resolved.reserve(events.size());
    for (auto& e : events)
        resolved.push_back({e, RefsOf(e.key.a, e.contact.childA), RefsOf(e.key.b, e.contact.childB)});
    for (auto& r : resolved) {
        Deliver(r.event, r.a, r.b, false);
        Deliver(r.event, r.b, r.a, true);
    }
}
}  // namespace

// ---- PoseSnapshot, PhysicsBody -------------------------------------------------------------

void PoseSnapshot::Take(const SceneObject* object) {
    links.clear();
    for (const SceneObject* o = object; o; o = o->GetParent())
        links.push_back({o, o->GetParent(), o->localPosition, o->localRotation, o->localScale});
}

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

Collider* PhysicsBody::ColliderAt(int childIndex) const {
    if (kind == Kind::Fixed) return fixedCollider;
    if (childIndex >= 0 && size_t(childIndex) < colliders.size()) return colliders[size_t(childIndex)];
    return colliders.size() == 1 ? colliders[0] : nullptr;
}

btDiscreteDynamicsWorld* PhysicsWorldAccess::World() { return State().world.get(); }

// ---- PhysicsWorld --------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider* collider) {
    if (g_worldGone) return;
    WorldState& s = State();
    EnsureHook();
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
    if (Time::frameCount < s.lastFrame) s.accumulator = 0;  // the engine was reset
    s.lastFrame = Time::frameCount;
    float step = Time::fixedDeltaTime > 0 ? Time::fixedDeltaTime : 0.02f;
    s.accumulator += std::max(seconds, 0.0f);
    int due = int(std::floor((s.accumulator + 1e-6f) / step));
    if (due > maxStepsPerFrame) {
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
    s.world->stepSimulation(step, 0, step);
    ++s.steps;
    WriteBack();
    ProcessContacts();
    s.lastQuerySyncFrame = -1;
}

void PhysicsWorld::SyncTransforms() {
    SyncPoses();
    State().lastQuerySyncFrame = Time::frameCount;
}

void PhysicsWorld::PrepareQuery() {
    WorldState& s = State();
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
    for (Rigidbody* rb : s.rigidbodies) rb->_appliedGravity = -1;
}

// ---- components ----------------------------------------------------------------------------

Collider::~Collider() { PhysicsWorld::RemoveCollider(this); }
void Collider::OnEnable() { PhysicsWorld::AddCollider(this); }
void Collider::OnDisable() { PhysicsWorld::RemoveCollider(this); }

Rigidbody* Collider::attachedRigidbody() const { return _body ? _body->rigidbody : nullptr; }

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

void Rigidbody::AddForce(const glm::vec3& force) { _pendingForce += force; }

void Rigidbody::AddImpulse(const glm::vec3& impulse) {
    PhysicsWorld::PrepareQuery();
    if (!_body || !_body->object || isKinematic) return;
    _body->Rigid()->applyCentralImpulse(ToBt(impulse));
    _body->Rigid()->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return _body && _body->object && !_body->object->isActive();
}

void Rigidbody::WakeUp() {
    if (_body && _body->object) _body->object->activate(true);
}

const std::string& Collision::GetTag() const {
    static const std::string none;
    return gameObject ? gameObject->GetTag() : none;
}

bool Collision::CompareTag(std::string_view tag) const { return gameObject && gameObject->CompareTag(tag); }

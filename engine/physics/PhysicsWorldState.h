#pragma once
// Inside the physics world (engine/physics only): the state its parts share. The world steps
// and counts (PhysicsWorld.cpp), builds shapes (PhysicsShapes.cpp), keeps one Bullet object per
// body in step with the scene (PhysicsBodies.cpp) and reports contacts (PhysicsContacts.cpp).
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsBody.h"

class Collider;
class Rigidbody;
struct Mesh;

namespace PhysicsInternal {
struct PairKey {
    PhysicsBody* a;
    PhysicsBody* b;
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
};

struct PairContact {
    int childA = -1, childB = -1;   // compound children touching (first point)
    bool trigger = false;
    uint32_t firstPoint = 0, pointCount = 0;   // its points in the step's point list; normal from b towards a
};

// A touching pair of one step. The lists are kept from step to step, so that a steady world
// reports its contacts without allocating.
struct PairEntry {
    PairKey key;
    PairContact contact;
};

struct WorldState {
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::vector<Collider*> colliders;      // enabled colliders on active objects
    std::vector<Rigidbody*> rigidbodies;   // enabled bodies on active objects
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    bool structureDirty = false;
    std::map<const Mesh*, std::weak_ptr<MeshShapeData>> meshCache;

    std::vector<PairEntry> pairs;           // touching after the last step, sorted by key
    std::vector<ContactPoint> pairPoints;   // their points
    std::vector<PairEntry> nextPairs;       // the step being gathered
    std::vector<ContactPoint> nextPoints;
    float accumulator = 0.0f;
    int64_t lastFrame = -1;
    int64_t lastQuerySyncFrame = -1;
    int64_t steps = 0;
    bool hookAdded = false;

    WorldState();
    ~WorldState();
};

WorldState& State();

inline bool SameVec(const glm::vec3& a, const glm::vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool SameQuat(const glm::quat& a, const glm::quat& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

inline btTransform MakeTransform(const glm::vec3& p, const glm::quat& q) {
    return btTransform(ToBt(glm::normalize(q)), ToBt(p));
}

// The shape of one collider at a scale, and where its origin sits in the collider's object.
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionShape> inner;   // kept alive under a scaling wrapper
    std::shared_ptr<MeshShapeData> mesh;
    glm::vec3 offset{0.0f};   // scaled, in the object's rotated frame
    float volume = 0.0f;
};

// The shape of a collider as it is now; records what it was built from.
BuiltShape BuildShape(Collider* c, const glm::vec3& scale, bool onMovingBody);
// Whether a collider's fields moved away from those its shape was built from.
bool ShapeParamsChanged(Collider* c);

// Takes a body out of the world and forgets it; its components lose their link.
void DestroyBody(PhysicsBody* b);
// Takes a collider off its body (a fixed collider's body goes with it).
void Detach(Collider* c);
// Objects moved by game code carry their colliders and bodies along; edits of fields apply.
void SyncPoses();
// Moving bodies hand their simulated poses back to their objects.
void WriteBack();

// Compares touching pairs with the last step's and sends enter, stay and exit callbacks.
void ProcessContacts();
}   // namespace PhysicsInternal

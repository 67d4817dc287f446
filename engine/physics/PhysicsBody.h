#pragma once
// Inside the physics world (engine/physics only): one Bullet object per fixed collider or per
// body, and access to the Bullet world for the queries.
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

class Collider;
class Rigidbody;
class SceneObject;

// The placement of an object and its ancestors as last seen, to notice moves without matrix
// arithmetic.
struct PoseSnapshot {
    struct Link {
        const SceneObject* object;
        const SceneObject* parent;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    std::vector<Link> links;
    void Take(const SceneObject* object);
    bool Same(const SceneObject* object) const;
};

struct MeshShapeData;

struct PhysicsBody {
    enum class Kind { Fixed, Moving };
    Kind kind = Kind::Fixed;
    Collider* fixedCollider = nullptr;           // Fixed: the one collider
    Rigidbody* rigidbody = nullptr;              // Moving: the body component
    std::vector<Collider*> colliders;            // Moving: compound children, in order
    std::unique_ptr<btCollisionObject> object;   // a btRigidBody for Moving
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> parts;
    std::vector<std::shared_ptr<MeshShapeData>> meshes;
    std::unique_ptr<btDefaultMotionState> motion;
    glm::vec3 centerOfMass{0.0f};           // Moving: in the object's frame, unscaled world units
    PoseSnapshot pose;                      // object pose the Bullet object was last put at
    std::vector<PoseSnapshot> childPoses;   // Moving: poses of compound children's objects
    bool inWorld = false;
    bool needsRebuild = true;

    SceneObject* Owner() const;
    btRigidBody* Rigid() const { return kind == Kind::Moving ? static_cast<btRigidBody*>(object.get()) : nullptr; }
    // The collider behind a compound child index (or the fixed collider).
    Collider* ColliderAt(int childIndex) const;
};

struct PhysicsWorldAccess {
    static btDiscreteDynamicsWorld* World();
    static PhysicsBody* BodyOf(const btCollisionObject* object) {
        return object ? static_cast<PhysicsBody*>(object->getUserPointer()) : nullptr;
    }
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
        PhysicsBody* b = BodyOf(object);
        return b ? b->ColliderAt(childIndex) : nullptr;
    }
    static Rigidbody* RigidbodyOf(const btCollisionObject* object) {
        PhysicsBody* b = BodyOf(object);
        return b ? b->rigidbody : nullptr;
    }
};

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(float(v.x()), float(v.y()), float(v.z())); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(float(q.w()), float(q.x()), float(q.y()), float(q.z())); }

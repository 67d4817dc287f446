/*
 * Turns the fields of a collider into a Bullet shape: a box, a convex hull, or a triangle mesh
 * that fixed colliders share. BuildShape makes the shape and notes in the collider's _built fields
 * what it was made from; ShapeParamsChanged later compares the live fields with those notes.
 * Triangle data is found through the weak cache in WorldState, so it lives only as long as some
 * built shape holds it, while hulls are made anew for each collider.
 */
#include "engine/physics/PhysicsWorldState.h"

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"

using namespace PhysicsInternal;

// Triangles of one mesh, shared by every fixed collider that uses it.
struct MeshShapeData {
    // Holding the mesh keeps its address from being reused while this data lives, which matters
    // because the cache is keyed by that address.
    std::shared_ptr<const Mesh> mesh;
    uint32_t version = 0;
    std::vector<float> positions;
    std::vector<int> indices;
    // Points into positions and indices, as bvh points to this array. Members are destroyed in
    // reverse order, so the tree goes before what it reads.
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;
};

namespace {
constexpr float CONVEX_MARGIN = 0.01f;
constexpr float MIN_EXTENT = 0.001f;

// Gives the cached triangles when the mesh still has the version they were copied from, otherwise
// builds new ones and replaces the slot. Colliders built from the older version keep their data
// until they let go of it.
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
    // Without indices each three vertices in a row form a triangle; leftovers are dropped, so 7
    // vertices give 2 triangles.
    if (mesh->indices.empty())
        for (size_t i = 0; i + 2 < mesh->vertices.size(); i += 3)
            for (size_t k = 0; k < 3; ++k) data->indices.push_back(int(i + k));
    else
        for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3)
            for (size_t k = 0; k < 3; ++k) data->indices.push_back(int(mesh->indices[i + k]));
    if (data->indices.empty()) return nullptr;
    // Bullet keeps these pointers and does not copy the arrays, so positions and indices must not
    // grow or change from here on.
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

// Scales the points themselves, sign included, so a mirrored object gets a mirrored hull.
// Near-equal points are added once; the search compares each vertex with all kept ones, so its
// cost grows with the square of the distinct points.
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
        // False puts off the bounds update, which is then done once after the loop.
        hull->addPoint(ToBt(p), false);
    }
    if (seen.empty()) return nullptr;
    hull->recalcLocalAabb();
    if (seen.size() > 8) hull->optimizeConvexHull();
    hull->setMargin(CONVEX_MARGIN);
    return hull;
}
}   // namespace

// A moving body gets a hull even when convex is off, because Bullet's triangle tree shape is meant
// for static objects. The returned shape is null when the mesh is missing or yields no geometry.
BuiltShape PhysicsInternal::BuildShape(Collider* c, const glm::vec3& scale, bool onMovingBody) {
    BuiltShape out;
    glm::vec3 s = glm::abs(scale);
    if (auto* box = dynamic_cast<BoxCollider*>(c)) {
        glm::vec3 half = glm::max(glm::abs(box->size * s) * 0.5f, glm::vec3(MIN_EXTENT));
        out.shape = std::make_unique<btBoxShape>(ToBt(half));
        // Half the smallest half extent, at most 0.02 and at least 0.001: a half extent of 1 gives
        // 0.02, one of 0.01 gives 0.005.
        float margin = std::min({half.x, half.y, half.z, 0.04f}) * 0.5f;
        out.shape->setMargin(std::max(margin, 0.001f));
        // Uses the signed scale, unlike the extents, so mirroring moves the box to the other side
        // of the origin.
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
            // The volume of the scaled bounding box, not of the hull; the floor keeps a flat mesh
            // above zero.
            out.volume = std::max(size.x * size.y * size.z, 1e-6f);
        } else {
            out.mesh = SharedMeshShape(mc->mesh);
            if (!out.mesh) return out;
            // The shared tree stays in mesh units and this thin wrapper adds the collider's own
            // scale. It holds a raw pointer, so out.mesh must be kept as long as the shape is in
            // use.
            out.shape = std::make_unique<btScaledBvhTriangleMeshShape>(out.mesh->bvh.get(),
                                                                       ToBt(glm::max(s, glm::vec3(1e-4f))));
        }
    }
    c->_builtScale = scale;
    c->_builtTrigger = c->isTrigger;
    return out;
}

// Compares exactly, without tolerance. The version catches a mesh edited in place; scale is not
// looked at here.
bool PhysicsInternal::ShapeParamsChanged(Collider* c) {
    if (c->isTrigger != c->_builtTrigger) return true;
    if (auto* box = dynamic_cast<BoxCollider*>(c))
        return !SameVec(box->center, box->_builtCenter) || !SameVec(box->size, box->_builtSize);
    if (auto* mc = dynamic_cast<MeshCollider*>(c))
        return mc->mesh.get() != mc->_builtMesh || (mc->mesh && mc->mesh->version != mc->_builtMeshVersion) ||
               mc->convex != mc->_builtConvex;
    return false;
}

#pragma once
// A triangle mesh in the object's space, scaled with the object. Fixed scenery collides with
// the exact triangles; on a moving body the mesh's convex hull stands in for it.
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    explicit MeshCollider(std::shared_ptr<const Mesh> meshIn) : mesh(std::move(meshIn)) {}

    std::shared_ptr<const Mesh> mesh;
    bool convex = false;   // use the convex hull even as fixed scenery

public:
    // Bookkeeping of the physics world (engine/physics only; game code leaves it alone).
    const Mesh* _builtMesh = nullptr;
    uint32_t _builtMeshVersion = 0;
    bool _builtConvex = false;
};

#pragma once
// The walkable surface, built from the colliders (boxes and meshes) or the drawn meshes of the
// objects on the chosen layers. BuildNavMesh rebuilds it at once; the agents move onto the new surface and
// plan their destinations again before it returns. One surface is in use at a time: the one
// built last. Without a surface, agents stand still and queries find nothing.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/nav/NavPath.h"

class NavSurface : public Component {
public:
    static constexpr int ALL_AREAS = -1;

    enum class Geometry { PhysicsColliders, RenderMeshes };

    LayerMask layerMask = Layers::EVERYTHING;   // the layers whose objects are walked on
    // What is walked on: the objects' colliders (works without any renderer), or the meshes
    // they draw.
    Geometry useGeometry = Geometry::PhysicsColliders;
    bool collectChildrenOnly = false;   // only this object and its descendants
    // The walker the surface is made for: it keeps this far from edges and walls, needs this
    // much headroom, steps up this high and walks slopes up to this angle.
    float agentRadius = 0.3f;
    float agentHeight = 1.0f;
    float agentMaxClimb = 0.3f;
    float agentMaxSlope = 45.0f;
    // Resolution: cell size across and up, in world units.
    float cellSize = 0.3f;
    float cellHeight = 0.01f;
    // Walkable patches smaller than this many square units are dropped.
    float minRegionArea = 1.0f;

    ~NavSurface() override;

    // Rebuilds the surface now from the current scene. False when nothing walkable was found
    // (the old surface is gone either way).
    bool BuildNavMesh();
    // Removes this surface's data.
    void RemoveData();
    bool HasData() const;
    int PolygonCount() const;

    // Nearest walkable point within maxDistance of source.
    static bool SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance, int areaMask = ALL_AREAS);
    // A path between two points on (or near) the surface.
    static bool CalculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& path, int areaMask = ALL_AREAS);
    // The surface in use, or null.
    static NavSurface* Current();

protected:
    void OnDisable() override;
};

#pragma once
// Queries against the physics world: ray casts (nearest hit or all hits) and box sweeps, each
// with a length and a layer mask. Hits report the collider, its body, point, normal and
// distance. Trigger colliders are hit unless hitTriggers is false.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"

class Collider;

class Physics {
public:
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

    // Nearest hit along the ray within maxDistance.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = INFINITE_DISTANCE,
                        LayerMask layerMask = Layers::DEFAULT_RAYCAST_LAYERS, bool hitTriggers = true);
    static bool Raycast(const Ray& ray, float maxDistance = INFINITE_DISTANCE,
                        LayerMask layerMask = Layers::DEFAULT_RAYCAST_LAYERS, bool hitTriggers = true);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = INFINITE_DISTANCE, LayerMask layerMask = Layers::DEFAULT_RAYCAST_LAYERS,
                        bool hitTriggers = true);
    // Every collider the ray meets, one hit each, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = INFINITE_DISTANCE,
                                              LayerMask layerMask = Layers::DEFAULT_RAYCAST_LAYERS, bool hitTriggers = true);

    // Sweeps a box (centre, half size, rotation) along a direction. Colliders the box already
    // overlaps at the start are hit at distance 0 with the point at the box centre. One hit per
    // collider, nearest first.
    static std::vector<RaycastHit> BoxCastAll(const glm::vec3& center, const glm::vec3& halfExtents,
                                              const glm::vec3& direction,
                                              const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                                              float maxDistance = INFINITE_DISTANCE,
                                              LayerMask layerMask = Layers::DEFAULT_RAYCAST_LAYERS, bool hitTriggers = true);
    static bool BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction, RaycastHit& hit,
                        const glm::quat& orientation = glm::quat(1, 0, 0, 0), float maxDistance = INFINITE_DISTANCE,
                        LayerMask layerMask = Layers::DEFAULT_RAYCAST_LAYERS, bool hitTriggers = true);
    // Colliders overlapping a box.
    static std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                             const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                                             LayerMask layerMask = Layers::DEFAULT_RAYCAST_LAYERS, bool hitTriggers = true);
};

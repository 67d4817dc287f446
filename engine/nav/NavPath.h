#pragma once
// Results of walkable-surface queries.
#include <glm/glm.hpp>
#include <limits>
#include <vector>

enum class NavPathStatus {
    PathComplete,   // reaches the destination
    PathPartial,    // the destination cannot be reached; the path ends as near to it as it can
    PathInvalid,    // no path at all
};

// A planned path: its corners from the start to the end, straight lines between them.
struct NavPath {
    std::vector<glm::vec3> corners;
    NavPathStatus status = NavPathStatus::PathInvalid;
};

// The nearest walkable point found by a search. When none was found, hit is false and the
// position reads (+∞, +∞, +∞).
struct NavMeshHit {
    static constexpr float NONE = std::numeric_limits<float>::infinity();
    glm::vec3 position{NONE};
    float distance = NONE;
    bool hit = false;
};

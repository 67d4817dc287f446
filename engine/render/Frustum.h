#pragma once
// The six planes of a camera's view volume, for "can this box be seen" tests.
#include <cmath>
#include <glm/glm.hpp>

#include "engine/render/Bounds.h"

struct Frustum {
    glm::vec4 planes[6];   // inside when dot(plane.xyz, p) + plane.w >= 0

    // From a clip-space matrix with depth in -w..w (OpenGL convention).
    static Frustum FromMatrix(const glm::mat4& viewProjection) {
        Frustum f;
        glm::mat4 m = glm::transpose(viewProjection);
        f.planes[0] = m[3] + m[0];   // left
        f.planes[1] = m[3] - m[0];   // right
        f.planes[2] = m[3] + m[1];   // bottom
        f.planes[3] = m[3] - m[1];   // top
        f.planes[4] = m[3] + m[2];   // near
        f.planes[5] = m[3] - m[2];   // far
        for (glm::vec4& p : f.planes) p /= glm::length(glm::vec3(p));
        return f;
    }

    bool Intersects(const Bounds& b) const {
        glm::vec3 c = b.Center(), e = b.Extents();
        for (const glm::vec4& p : planes) {
            float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
            if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
        }
        return true;
    }
    bool Contains(const glm::vec3& point) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), point) + p.w < 0) return false;
        return true;
    }
};

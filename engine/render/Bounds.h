/*
 * Holds a box as its lowest and highest corner and works out centre, half size and full size on
 * demand. A default box is the single point at the origin, so growing it with Encapsulate keeps
 * the origin inside.
 */
#pragma once
// An axis-aligned box in world space.
#include <glm/glm.hpp>

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Extents() const { return (max - min) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
    bool Contains(const glm::vec3& p) const {
        return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
    }
    glm::vec3 ClosestPoint(const glm::vec3& p) const { return glm::clamp(p, min, max); }
    void Encapsulate(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Encapsulate(const Bounds& b) {
        min = glm::min(min, b.min);
        max = glm::max(max, b.max);
    }
    // The box around this one after a transform (exact for the box's corners).
    Bounds Transformed(const glm::mat4& m) const {
        glm::vec3 c = glm::vec3(m * glm::vec4(Center(), 1.0f));
        glm::vec3 e = Extents();
        // Adding the absolute matrix columns, weighted by the half sizes, gives the furthest reach
        // along each world axis. Half sizes of 1 turned 45 degrees about y reach about 1.414 in x
        // and z.
        glm::vec3 r = glm::abs(glm::vec3(m[0])) * e.x + glm::abs(glm::vec3(m[1])) * e.y + glm::abs(glm::vec3(m[2])) * e.z;
        return {c - r, c + r};
    }
};

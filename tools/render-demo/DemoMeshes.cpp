/*
 * Appends simple solids to one shared mesh through calls that chain, each shape method returning
 * the builder. Box, Roof, Sphere and Cone all break down into Triangle, which writes the vertices
 * and indices and takes the normal from the corner order. Corners therefore run counter-clockwise
 * seen from outside; swapping two of them turns a face inward. Build comes last, since the bounds
 * are computed there.
 */
#include "DemoMeshes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

DemoMeshes& DemoMeshes::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color) {
    glm::vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    // The cross product's length is twice the area, so a collapsed triangle is dropped here before
    // the division could give NaN normals.
    if (len < 1e-9f) return *this;
    n /= len;
    uint32_t base = uint32_t(_mesh->vertices.size());
    // Corners are never shared between triangles: each carries its own face's normal, which keeps
    // the edges hard.
    for (const glm::vec3& p : {a, b, c}) _mesh->vertices.push_back({p, n, color});
    for (uint32_t k = 0; k < 3; ++k) _mesh->indices.push_back(base + k);
    return *this;
}

DemoMeshes& DemoMeshes::Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color) {
    // Split along a-c, so a and c must be opposite corners; a bent quad gets two normals.
    return Triangle(a, b, c, color).Triangle(a, c, d, color);
}

// c is the centre and s the full size, halved below: a size of 2 reaches 1 each way.
DemoMeshes& DemoMeshes::Box(glm::vec3 c, glm::vec3 s, glm::vec4 color, glm::vec4 top) {
    glm::vec3 h = s * 0.5f;
    auto p = [&](float x, float y, float z) { return c + glm::vec3(x * h.x, y * h.y, z * h.z); };
    Quad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), top);
    Quad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1), color);
    Quad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), color);
    Quad(p(1, -1, -1), p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), color);
    Quad(p(1, -1, 1), p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), color);
    Quad(p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), color);
    return *this;
}

DemoMeshes& DemoMeshes::Roof(glm::vec3 c, glm::vec3 s, glm::vec4 color) {
    glm::vec3 h = s * 0.5f;
    glm::vec3 a = c + glm::vec3(-h.x, -h.y, -h.z), b = c + glm::vec3(h.x, -h.y, -h.z);
    glm::vec3 d = c + glm::vec3(-h.x, -h.y, h.z), e = c + glm::vec3(h.x, -h.y, h.z);
    glm::vec3 r0 = c + glm::vec3(-h.x, h.y, 0), r1 = c + glm::vec3(h.x, h.y, 0);
    // The ridge runs along x at mid-depth. The underside stays open.
    Quad(a, r0, r1, b, color);
    Quad(e, r1, r0, d, color);
    glm::vec4 gable = color * glm::vec4(0.85f, 0.85f, 0.85f, 1.0f);
    Triangle(d, r0, a, gable);
    Triangle(b, r1, e, gable);
    return *this;
}

DemoMeshes& DemoMeshes::Sphere(glm::vec3 center, glm::vec3 radii, glm::vec4 color, int subdivisions) {
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<glm::vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (auto& p : v) p = glm::normalize(p);
    std::vector<glm::uvec3> f = {{0, 11, 5}, {0, 5, 1}, {0, 1, 7}, {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                                 {11, 10, 2}, {10, 7, 6}, {7, 1, 8}, {3, 9, 4}, {3, 4, 2}, {3, 2, 6}, {3, 6, 8},
                                 {3, 8, 9}, {4, 9, 5}, {2, 4, 11}, {6, 2, 10}, {8, 6, 7}, {9, 8, 1}};
    // Each pass turns one face into four: 20 faces become 80, then 320 after two passes.
    for (int s = 0; s < subdivisions; ++s) {
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> mid;
        auto middle = [&](uint32_t a, uint32_t b) {
            // Neighbouring faces walk their common edge in opposite directions; the sorted key
            // lets both find the same midpoint.
            auto key = std::minmax(a, b);
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            v.push_back(glm::normalize(v[a] + v[b]));
            return mid[key] = uint32_t(v.size() - 1);
        };
        std::vector<glm::uvec3> next;
        for (auto& tri : f) {
            uint32_t a = middle(tri.x, tri.y), b = middle(tri.y, tri.z), c = middle(tri.z, tri.x);
            next.push_back({tri.x, a, c});
            next.push_back({tri.y, b, a});
            next.push_back({tri.z, c, b});
            next.push_back({a, b, c});
        }
        f = std::move(next);
    }
    // Radii are applied only after subdividing on the unit sphere, so unequal radii give an
    // ellipsoid whose normals fit its stretched faces.
    for (auto& tri : f) Triangle(center + v[tri.x] * radii, center + v[tri.y] * radii, center + v[tri.z] * radii, color);
    return *this;
}

// base is the centre of the bottom disc, and fewer than three sides enclose no volume.
DemoMeshes& DemoMeshes::Cone(glm::vec3 base, float radius, float height, int sides, glm::vec4 color) {
    glm::vec3 tip = base + glm::vec3(0, height, 0);
    for (int i = 0; i < sides; ++i) {
        float a0 = float(i) / float(sides) * 6.2831853f, a1 = float(i + 1) / float(sides) * 6.2831853f;
        glm::vec3 p0 = base + glm::vec3(std::cos(a0), 0, std::sin(a0)) * radius;
        glm::vec3 p1 = base + glm::vec3(std::cos(a1), 0, std::sin(a1)) * radius;
        Triangle(p0, tip, p1, color);
        Triangle(p1, base, p0, color * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f));
    }
    return *this;
}

std::shared_ptr<const Mesh> DemoMeshes::Build() {
    _mesh->ComputeBounds();
    _mesh->version = 1;
    return _mesh;
}

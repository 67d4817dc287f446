#pragma once
// Triangle meshes with flat shading and vertex colours. Builders give each triangle its own
// vertices with the face normal, so faces read as crisp low-poly facets.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

// A vertex colour in 8 bits a channel; reads and writes as a 0..1 colour.
struct PackedColor {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    PackedColor() = default;
    PackedColor(const glm::vec4& c)   // NOLINT: converts on purpose
        : r(Channel(c.r)), g(Channel(c.g)), b(Channel(c.b)), a(Channel(c.a)) {}
    operator glm::vec4() const { return glm::vec4(r, g, b, a) / 255.0f; }
    bool operator==(const PackedColor&) const = default;

private:
    static uint8_t Channel(float v) { return uint8_t(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
};

// Kept small: a whole world is close to a million of these, once on the CPU and once on the GPU.
struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    PackedColor color;
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;   // triangles
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    uint32_t version = 0;   // bumped when the content changes, so the GPU copy follows

    void ComputeBounds() {
        if (vertices.empty()) return;
        boundsMin = boundsMax = vertices[0].position;
        for (const Vertex& v : vertices) {
            boundsMin = glm::min(boundsMin, v.position);
            boundsMax = glm::max(boundsMax, v.position);
        }
    }
};

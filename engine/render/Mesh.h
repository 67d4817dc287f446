#pragma once
// Triangle meshes with flat shading and vertex colours. Builders give each triangle its own
// vertices with the face normal, so faces read as crisp low-poly facets.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 color{1.0f};
    glm::vec2 uv{0.0f};
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;     // triangles
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    uint32_t version = 0;              // bumped when the content changes, so the GPU copy follows

    void ComputeBounds() {
        if (vertices.empty()) return;
        boundsMin = boundsMax = vertices[0].position;
        for (const Vertex& v : vertices) {
            boundsMin = glm::min(boundsMin, v.position);
            boundsMax = glm::max(boundsMax, v.position);
        }
    }
};

/*
 * Builds one mesh from flat-coloured shapes through a chain of calls: the shape methods return a
 * builder reference, so a chain can run on from shape to shape and end in Build, which hands the
 * mesh out as read-only.
 */
#pragma once
// Placeholder meshes for the render demo: flat-shaded boxes, roofs, spheres and cones.
#include <glm/glm.hpp>
#include <memory>

#include "engine/render/Mesh.h"

class DemoMeshes {
public:
    explicit DemoMeshes() : _mesh(std::make_shared<Mesh>()) {}

    DemoMeshes& Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color);
    DemoMeshes& Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color);
    DemoMeshes& Box(glm::vec3 center, glm::vec3 size, glm::vec4 color, glm::vec4 top);
    // One colour for the sides and the top.
    DemoMeshes& Box(glm::vec3 center, glm::vec3 size, glm::vec4 color) { return Box(center, size, color, color); }
    DemoMeshes& Roof(glm::vec3 center, glm::vec3 size, glm::vec4 color);   // a gable along x
    DemoMeshes& Sphere(glm::vec3 center, glm::vec3 radii, glm::vec4 color, int subdivisions = 1);
    DemoMeshes& Cone(glm::vec3 base, float radius, float height, int sides, glm::vec4 color);
    std::shared_ptr<const Mesh> Build();

private:
    // Allocated in the constructor, so shapes can be added straight away.
    std::shared_ptr<Mesh> _mesh;
};

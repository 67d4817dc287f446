#pragma once
// The one tool every model of the island is built with: a bag of coloured triangles that grows
// by primitives (boxes, bevelled boxes, few-sided cylinders and cones, low-poly spheres,
// extruded outlines) placed through a stack of transforms, merged with other kits, and finally
// baked into a Mesh where each triangle owns its three vertices and its face normal, so every
// facet reads crisp and flat. Triangles are counter-clockwise seen from outside.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Model.h"

class MeshKit {
public:
    struct Tri {
        glm::vec3 a, b, c;
        glm::vec4 color;
    };

    // Transforms: everything added afterwards is placed through the product of the stack.
    MeshKit& Push(const glm::mat4& transform);
    MeshKit& Push(const glm::vec3& translate, const glm::vec3& eulerDegrees = glm::vec3(0.0f),
                  const glm::vec3& scale = glm::vec3(1.0f));
    MeshKit& Pop();

    MeshKit& Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& color);
    // Four corners in counter-clockwise order, split along a–c.
    MeshKit& Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec4& color);

    // Axis-aligned box around `center`; the top face may take its own colour (grass on soil).
    MeshKit& Box(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color);
    MeshKit& Box(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color, const glm::vec4& topColor);
    // Gable roof filling the box around `center`: two slopes from the bottom edges along x up to a
    // ridge along x at the top, and the two triangular gable ends; open underneath.
    MeshKit& GableRoof(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color);
    MeshKit& GableRoof(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color, const glm::vec4& gableColor);
    // Box whose edges are cut by `bevel` (a chamfer): soft blocks, planks, tiles. The top face
    // may take its own colour (grass on soil, icing on cake).
    MeshKit& BevelBox(const glm::vec3& center, const glm::vec3& size, float bevel, const glm::vec4& color);
    MeshKit& BevelBox(const glm::vec3& center, const glm::vec3& size, float bevel, const glm::vec4& color,
                      const glm::vec4& topColor);
    // Upright frustum from `base` up by `height`: radii at the bottom and top (top 0 gives a
    // cone). Few sides keep it faceted. `twistDegrees` turns the ring for variety.
    MeshKit& Cylinder(const glm::vec3& base, float radiusBottom, float radiusTop, float height, int sides,
                      const glm::vec4& color, float twistDegrees = 0.0f);
    MeshKit& Cone(const glm::vec3& base, float radius, float height, int sides, const glm::vec4& color,
                  float twistDegrees = 0.0f);
    // A few-sided tube from `a` to `b` (stems, limbs, bananas, rails at any angle).
    MeshKit& Tube(const glm::vec3& a, const glm::vec3& b, float radiusA, float radiusB, int sides, const glm::vec4& color);
    // Icosphere (0 = 20 faces, 1 = 80 faces) stretched to `radii`. `jitter` (a fraction of the
    // radius) pushes the corners in and out by a repeatable noise of `seed`: rocks, bushes, clouds.
    MeshKit& Sphere(const glm::vec3& center, const glm::vec3& radii, const glm::vec4& color, int subdivisions = 1,
                    float jitter = 0.0f, uint32_t seed = 0);
    // Same sphere, but the faces below `splitY` (in the sphere's unit space, -1..1) take
    // `lowerColor`: a two-tone fruit or a bunny with a white belly.
    MeshKit& SphereTwoTone(const glm::vec3& center, const glm::vec3& radii, const glm::vec4& color,
                           const glm::vec4& lowerColor, float splitY, int subdivisions = 1);
    // A flat outline (x, y, counter-clockwise, simple polygon) extruded from z = -depth/2 to
    // +depth/2: stars, hearts, leaves, signs. Concave outlines are fine.
    MeshKit& Extrude(const std::vector<glm::vec2>& outline, float depth, const glm::vec4& color);
    MeshKit& Extrude(const std::vector<glm::vec2>& outline, float depth, const glm::vec4& color, const glm::vec4& sideColor);

    // Another kit's triangles through `transform` (and the current stack).
    MeshKit& Merge(const MeshKit& other, const glm::mat4& transform = glm::mat4(1.0f));
    // Recolours every triangle added so far whose colour is `from`.
    MeshKit& Recolor(const glm::vec4& from, const glm::vec4& to);

    const std::vector<Tri>& Triangles() const { return _tris; }
    bool Empty() const { return _tris.empty(); }

    // Bakes the triangles (degenerate ones dropped) with flat face normals and bounds.
    std::shared_ptr<const Mesh> Build() const;

    // Outlines for Extrude.
    static std::vector<glm::vec2> StarOutline(int points, float outerRadius, float innerRadius,
                                              float rotationDegrees = 90.0f);
    static std::vector<glm::vec2> HeartOutline(float size, int segments = 24);
    static std::vector<glm::vec2> CircleOutline(float radius, int sides, float rotationDegrees = 0.0f);
    static std::vector<glm::vec2> LeafOutline(float length, float width, int segments = 6);

    // Shorthands for transforms.
    static glm::mat4 Trs(const glm::vec3& translate, const glm::vec3& eulerDegrees = glm::vec3(0.0f),
                         const glm::vec3& scale = glm::vec3(1.0f));
    static glm::quat Euler(const glm::vec3& degrees);   // yaw·pitch·roll like scene objects

    // A node of a model tree.
    static ModelNode Node(std::string name, std::shared_ptr<const Mesh> mesh = nullptr,
                          const glm::vec3& position = glm::vec3(0.0f), const glm::vec3& eulerDegrees = glm::vec3(0.0f),
                          const glm::vec3& scale = glm::vec3(1.0f));
    static ColliderDesc BoxCollider(const glm::vec3& center, const glm::vec3& size, bool isTrigger = false);
    static ColliderDesc MeshCollider();
    // Box collider around a mesh's bounds.
    static ColliderDesc BoundsCollider(const Mesh& mesh, bool isTrigger = false);

private:
    glm::vec3 Place(const glm::vec3& p) const;
    bool Mirrored() const;
    std::vector<glm::mat4> _stack;
    std::vector<Tri> _tris;
};

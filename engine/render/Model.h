#pragma once
// A model template: a tree of named parts, each with an optional mesh, a colour, a collider and
// a tag. The asset registry builds these from code; spawning turns one into scene objects.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"

struct ColliderDesc {
    enum class Type { None, Box, Mesh } type = Type::None;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};   // box
    bool isTrigger = false;
};

struct ModelNode {
    std::string name;
    std::string tag;   // empty: the spawner leaves the object "Untagged"
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::shared_ptr<const Mesh> mesh;
    glm::vec4 color{1.0f};   // material colour, multiplied with the vertex colours
    bool castShadows = true;
    bool isStatic = false;   // scenery that never moves may be batched
    ColliderDesc collider;
    std::vector<ModelNode> children;
};

struct Model {
    ModelNode root;
};

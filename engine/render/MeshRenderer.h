#pragma once
// Draws a mesh at its object's place with a material colour (alpha below 1 draws it see-through,
// after the solid things). Switch it off with SetEnabled(false) to hide it.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceList.h"
#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"

class Camera;

class MeshRenderer : public Component {
public:
    ~MeshRenderer() override;

    std::shared_ptr<const Mesh> mesh;
    glm::vec4 color{1.0f};         // multiplied with the vertex colours
    bool useVertexColors = true;   // false: the plain material colour
    glm::vec3 emission{0.0f};      // light of its own, added on top (a glow)
    bool castShadows = true;
    bool receiveShadows = true;
    bool isStatic = false;   // scenery that never moves: merged with its neighbours

    // Inside the main camera's view (a box test, also without a window). False while switched
    // off, inactive, meshless or with no main camera.
    bool IsVisible() const;
    bool IsVisibleFrom(const Camera& camera) const;
    Bounds GetWorldBounds() const;
    bool IsTransparent() const { return color.a < 0.999f; }

    static const std::vector<MeshRenderer*>& All() { return InstanceList<MeshRenderer>::All(); }

private:
    friend class StaticBatcher;
    // What the static batch last took from this renderer.
    int _batchIndex = -1;
    glm::mat4 _batchedMatrix{0.0f};
    const Mesh* _batchedMesh = nullptr;
    uint32_t _batchedVersion = 0;
    InstanceList<MeshRenderer>::Entry _listed{this};
};

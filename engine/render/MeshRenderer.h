#pragma once
// Draws a mesh at its object's place with a material colour (alpha below 1 draws it see-through,
// after the solid things). Switch it off with SetEnabled(false) to hide it, or fade it: a faded
// thing shows only its nearest surface, see-through, and keeps casting its shadow.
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
    // How much of it shows, 1 whole .. 0 not at all; on top of the colour's alpha, so whoever
    // fades a thing leaves its material alone.
    float fade = 1.0f;

    // Inside the main camera's view (a box test, also without a window). False while switched
    // off, inactive, meshless or with no main camera.
    bool IsVisible() const;
    bool IsVisibleFrom(const Camera& camera) const;
    Bounds GetWorldBounds() const;
    bool IsTransparent() const { return color.a * fade < 0.999f; }
    bool IsFaded() const { return fade < 0.999f; }
    // The colour it is drawn with: the material's with the fade in its alpha.
    glm::vec4 DrawColor() const { return {glm::vec3(color), color.a * fade}; }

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

#pragma once
// A perspective camera. It looks along its object's +z with +x to the right of the picture.
// Screen points are in pixels from the top left corner (y down), the same as touches; their z is
// the distance in front of the camera in world units.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceList.h"
#include "engine/core/Ray.h"
#include "engine/render/Frustum.h"

class Camera : public Component {
public:
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

    float fieldOfView = 60.0f;   // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;                   // cameras drawing to the screen go in rising depth
    uint32_t cullingMask = 0xFFFFFFFFu;   // bit per layer
    int targetTexture = 0;                // TextureStore render target; 0 draws to the screen
    // With a render target: films only on frames when the screen canvas shows that texture, so
    // that pictures nobody sees cost nothing (the texture keeps its last picture meanwhile).
    bool renderOnlyWhenShown = false;
    // Skybox draws the object's SkyGradient when it has one, else the background colour.
    ClearFlags clearFlags = ClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // The picture this camera makes: the render target's size, else the screen's (at least 1).
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const { return float(PixelWidth()) / float(PixelHeight()); }

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }
    Frustum GetFrustum() const { return Frustum::FromMatrix(ViewProjectionMatrix()); }

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;   // 0..1, y down
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ScreenPointToRay(const glm::vec3& screen) const { return ScreenPointToRay(glm::vec2(screen)); }

    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

    // The camera tagged "MainCamera"; without one, the first camera drawing to the screen.
    static Camera* main();
    static const std::vector<Camera*>& All() { return InstanceList<Camera>::All(); }

private:
    InstanceList<Camera>::Entry _listed{this};
};

#pragma once
// What the renderer draws in one frame, built without any graphics calls: camera passes with
// their culled, sorted draws, the sun and its shadow casters, particles, and the screen canvas.
// The graphics backend performs it; the headless backend only records it. Every list is reused
// from frame to frame.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"

class Camera;
struct UiDrawList;

struct DrawItem {
    const Mesh* mesh = nullptr;
    const std::shared_ptr<const Mesh>* owner = nullptr;   // null for static batches (kept by the batcher)
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    glm::vec3 emission{0.0f};
    float depth = 0.0f;   // distance in front of the camera
    bool useVertexColors = true;
    bool receiveShadows = true;
    bool batch = false;
    bool nearestSurfaceOnly = false;   // a faded solid: its own hidden faces stay hidden
};

struct ParticleVertex {
    glm::vec3 position;
    glm::vec2 uv;      // -1..1 across the quad
    glm::vec4 color;   // premultiplied; alpha 0 adds light
    float look;        // ParticleSettings::Look
};

struct PointLightData {
    glm::vec3 position{0.0f};
    glm::vec3 color{1.0f};
    float range = 10.0f;
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    float cosHalfAngle = -1.0f;   // spot cone; -1 for all around
};

struct RenderPass {
    const Camera* camera = nullptr;
    int targetTexture = 0;   // 0: the screen
    int width = 1, height = 1;
    glm::mat4 view{1.0f}, projection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    bool clearColor = true, clearDepth = true;
    glm::vec4 background{0.0f};
    bool sky = false;
    glm::vec4 skyTop{0.0f}, skyBottom{0.0f};     // the gradient's key colours, top one first
    float skyTopAt = 0.0f, skyBottomAt = 0.4f;   // 0 top .. 1 bottom of the picture
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;         // far to near
    std::vector<ParticleVertex> particles;     // four a quad
    std::vector<PointLightData> pointLights;   // the nearest few
    bool bloom = false;
    float bloomIntensity = 0.0f, bloomThreshold = 1.0f, bloomKnee = 0.3f;
    bool depthOfField = false;
    float focusDistance = 6.0f, focusRange = 2.5f, maxBlur = 1.0f;
};

struct RenderStats {
    int renderersSeen = 0;
    int culled = 0;
    int draws = 0;     // mesh draws over all passes
    int batches = 0;   // of which static batches
    int shadowDraws = 0;
    int particleQuads = 0;
};

struct RenderFrame {
    static constexpr int MAX_POINT_LIGHTS = 4;

    int64_t frameNumber = 0;
    int width = 1, height = 1;   // the screen
    int quality = 0;
    bool hasSun = false;
    glm::vec3 sunDirection{0.0f, -1.0f, 0.0f};   // the way the light travels
    glm::vec3 sunColor{0.0f};
    glm::vec3 ambientSky{0.0f}, ambientGround{0.0f};
    bool shadows = false;
    float shadowStrength = 0.5f;
    glm::mat4 shadowViewProjection{1.0f};
    std::vector<DrawItem> shadowCasters;
    std::vector<RenderPass> passes;   // the first passCount are this frame's, render targets first
    size_t passCount = 0;
    const UiDrawList* ui = nullptr;
    RenderStats stats;
};

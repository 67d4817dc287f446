#pragma once
// Draws RenderFrames with OpenGL ES 3.0: the sun's shadow map, each camera pass (sky, solid
// things, see-through things, particles), bloom and depth of field for the screen, then the
// screen canvas, into an offscreen picture that is shown in the window and can be captured.
// Needs a current GL ES 3 context for its whole life.
#include <GLES3/gl3.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/gl/GlProgram.h"
#include "engine/render/RenderDevice.h"

class GlRenderDevice : public RenderDevice {
public:
    GlRenderDevice();
    ~GlRenderDevice() override;

    // Builds the shaders; false with a message when the context cannot run them.
    bool Init(std::string* error = nullptr);
    // The window's drawable size; the finished picture is stretched to it. 0: no window to show.
    void SetPresentSize(int width, int height) { _presentWidth = width, _presentHeight = height; }

    void Submit(const RenderFrame& frame) override;
    bool Capture(Bitmap& out) override;
    bool ReadTexture(int textureId, Bitmap& out) override;
    bool HoldsMesh(const Mesh& mesh) const override;

private:
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        GLuint stencil = 0;   // the screen canvas's spotlights cut their holes in it
        int width = 0, height = 0;
        bool depthTexture = false;
    };
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        uint32_t version = 0;
        std::weak_ptr<const Mesh> owner;
        bool owned = false;
        int64_t lastUsed = 0;
    };
    struct GpuTexture {
        GLuint id = 0;
        uint32_t version = 0;
        std::weak_ptr<Bitmap> bitmap;   // a store reset may give the id to another picture
    };
    struct MeshUniforms {
        GLint model, viewProj, normalMat, color, useVertexColor, emission, eye, sunDir, sunColor, ambSky, ambGround,
            shadowOn, shadowStrength, shadowVP, shadowMap, pointCount, pointPos, pointColor, pointRange, pointDir, pointCos;
    };

    struct Multisample {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0, samples = 0;
    };
    static bool EnsureMultisample(Multisample& m, int width, int height, int samples);
    bool EnsureTarget(Target& t, int width, int height, bool withColor, bool depth, bool depthAsTexture, bool linear,
                      bool stencil = false);
    void FreeTarget(Target& t);
    GpuMesh* MeshFor(const DrawItem& item);
    GLuint TextureFor(int id);
    Target* RenderTargetFor(int id);
    void DrawShadowMap(const RenderFrame& frame);
    void DrawPass(const RenderFrame& frame, const RenderPass& pass, bool flipY, int width, int height);
    void DrawItems(const std::vector<DrawItem>& items);
    void DrawOne(const DrawItem& item);
    // Far to near; a faded solid's depth first, then its colour, so it shows only its nearest faces.
    void DrawTransparent(const std::vector<DrawItem>& items);
    void DrawParticles(const RenderPass& pass, const glm::mat4& viewProj);
    void PostProcess(const RenderPass* pass, int width, int height);
    void DrawUi(const UiDrawList& ui, int width, int height);
    void FullScreen(GlProgram& program);
    void Present(int width, int height);
    void CollectGarbage(int64_t frame);

    bool _ready = false;
    GlProgram _mesh, _depth, _sky, _particle, _ui, _downsample, _blur, _composite;
    MeshUniforms _mu{};
    GLuint _emptyVao = 0;
    GLuint _white = 0;
    GLuint _particleVao = 0, _particleVbo = 0, _particleIbo = 0;
    size_t _particleCapacity = 0;
    GLuint _uiVao = 0, _uiVbo = 0, _uiIbo = 0;
    Target _scene, _final, _shadow, _half[2], _quarter[2];
    Multisample _msaa, _msaaTarget;   // the screen's, and the one render targets share
    int _maxSamples = 0;
    std::unordered_map<const Mesh*, GpuMesh> _meshes;
    std::unordered_map<int, GpuTexture> _textures;
    std::unordered_map<int, Target> _renderTargets;
    int64_t _frame = 0;
    int _width = 0, _height = 0;
    int _presentWidth = 0, _presentHeight = 0;
    bool _hasFrame = false;
};

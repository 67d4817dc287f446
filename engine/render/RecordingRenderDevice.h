#pragma once
// The renderer's twin for runs with no window: frames are recorded, not drawn. Tests read what
// would have been drawn; a capture gives a picture of the right size showing the background.
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/UiDrawList.h"

class RecordingRenderDevice : public RenderDevice {
public:
    struct DrawRecord {
        int pass = 0;
        int targetTexture = 0;
        const Mesh* mesh = nullptr;
        bool batch = false;
        bool transparent = false;
        glm::vec4 color{1.0f};
        bool nearestSurfaceOnly = false;
    };

    void Submit(const RenderFrame& frame) override;
    bool Capture(Bitmap& out) override;
    bool ReadTexture(int textureId, Bitmap& out) override;

    int FrameCount() const { return _frames; }
    // The draws of the last frame, in submission order: per pass, solid ones then see-through ones.
    const std::vector<DrawRecord>& Draws() const { return _draws; }
    int DrawCount() const { return int(_draws.size()); }
    int TotalDraws() const { return _totalDraws; }
    int PassCount() const { return _passes; }
    int ShadowDraws() const { return _shadowDraws; }
    int ParticleQuads() const { return _particleQuads; }
    int UiCommands() const { return _uiCommands; }
    int UiTriangles() const { return _uiTriangles; }
    // The screen canvas's draw commands of the last frame, as handed over.
    const std::vector<UiDrawCommand>& UiCommandList() const { return _uiCommandList; }
    void Clear();

private:
    struct Background {
        int width = 0, height = 0;
        bool sky = false;
        glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f}, top{0.0f}, bottom{0.0f};
        float topAt = 0.0f, bottomAt = 0.4f;
    };
    static void Paint(const Background& bg, Bitmap& out);

    std::vector<DrawRecord> _draws;
    std::vector<UiDrawCommand> _uiCommandList;
    int _frames = 0;
    int _totalDraws = 0;
    int _passes = 0;
    int _shadowDraws = 0;
    int _particleQuads = 0;
    int _uiCommands = 0;
    int _uiTriangles = 0;
    Background _screen;
    std::vector<std::pair<int, Background>> _targets;
};

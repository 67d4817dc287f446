/*
 * Boils each submitted frame down to draw records, counts and one background per destination.
 * Submit replaces the last frame's records but keeps target backgrounds across frames; Capture and
 * ReadTexture later feed those backgrounds to Paint, which fills rows with a flat colour or
 * gradient. Meshes and UI never reach the picture.
 */
#include "engine/render/RecordingRenderDevice.h"

#include <algorithm>

#include "engine/render/TextureStore.h"
#include "engine/render/UiDrawList.h"

void RecordingRenderDevice::Submit(const RenderFrame& frame) {
    ++_frames;
    _draws.clear();
    _passes = int(frame.passCount);
    // Starts each frame as opaque black at screen size, kept when no screen pass clears colour.
    _screen = {frame.width, frame.height};
    for (size_t i = 0; i < frame.passCount; ++i) {
        const RenderPass& p = frame.passes[i];
        for (const DrawItem& d : p.opaque)
            _draws.push_back({int(i), p.targetTexture, d.mesh, d.batch, false, d.color, d.nearestSurfaceOnly});
        for (const DrawItem& d : p.transparent)
            _draws.push_back({int(i), p.targetTexture, d.mesh, d.batch, true, d.color, d.nearestSurfaceOnly});
        Background bg{p.width, p.height, p.sky, p.background, p.skyTop, p.skyBottom, p.skyTopAt, p.skyBottomAt};
        if (p.targetTexture == 0) {
            // With several clearing screen passes the last one wins, stretched over the whole
            // frame whatever the pass size.
            if (p.clearColor) bg.width = frame.width, bg.height = frame.height, _screen = bg;
        } else {
            auto it = std::find_if(_targets.begin(), _targets.end(), [&](auto& t) { return t.first == p.targetTexture; });
            if (it == _targets.end()) _targets.push_back({p.targetTexture, bg});
            else it->second = bg;
        }
    }
    _totalDraws += int(_draws.size());
    _shadowDraws = int(frame.shadowCasters.size());
    _particleQuads = frame.stats.particleQuads;
    _uiCommands = frame.ui ? int(frame.ui->commands.size()) : 0;
    _uiTriangles = frame.ui ? int(frame.ui->indices.size() / 3) : 0;
    // Copied, since the caller clears and refills its list for the next frame.
    if (frame.ui) _uiCommandList.assign(frame.ui->commands.begin(), frame.ui->commands.end());
    else _uiCommandList.clear();
}

void RecordingRenderDevice::Paint(const Background& bg, Bitmap& out) {
    out = Bitmap(std::max(1, bg.width), std::max(1, bg.height));
    for (int y = 0; y < out.height; ++y) {
        glm::vec4 c = bg.color;
        if (bg.sky) {
            float s = (float(y) + 0.5f) / float(out.height);
            float span = bg.bottomAt - bg.topAt;
            // Equal keys would divide by zero, so they make a hard step instead. With keys at 0
            // and 0.4 and ten rows, row 1 has s = 0.15 and t = 0.375; from row 4 on t is 1.
            float t = span == 0.0f ? (s >= bg.topAt ? 1.0f : 0.0f) : std::clamp((s - bg.topAt) / span, 0.0f, 1.0f);
            c = glm::mix(bg.top, bg.bottom, t);
            c.a = 1.0f;
        }
        // Adding 0.5 makes the truncating conversion round: 0.5 becomes 128, and 1.0 gives 255.5,
        // stored as 255.
        glm::u8vec4 px = glm::u8vec4(glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
        for (int x = 0; x < out.width; ++x) {
            uint8_t* p = out.Pixel(x, y);
            p[0] = px.r, p[1] = px.g, p[2] = px.b, p[3] = px.a;
        }
    }
}

bool RecordingRenderDevice::Capture(Bitmap& out) {
    if (_frames == 0) return false;
    Paint(_screen, out);
    return true;
}

bool RecordingRenderDevice::ReadTexture(int textureId, Bitmap& out) {
    const TextureStore::Entry* e = TextureStore::Get(textureId);
    if (!e) return false;
    if (e->bitmap) {
        out = *e->bitmap;
        return true;
    }
    auto it = std::find_if(_targets.begin(), _targets.end(), [&](auto& t) { return t.first == textureId; });
    // A target no pass has drawn yet reads as opaque black.
    Background bg = it != _targets.end() ? it->second : Background{};
    bg.width = e->width, bg.height = e->height;
    Paint(bg, out);
    return true;
}

void RecordingRenderDevice::Clear() {
    _draws.clear();
    _uiCommandList.clear();
    _targets.clear();
    _frames = _totalDraws = _passes = _shadowDraws = _particleQuads = _uiCommands = _uiTriangles = 0;
}

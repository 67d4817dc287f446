/*
 * Appends vertices and indices to the draw list, transformed and tinted with the state SetElement
 * copied from a control. Quad and Polygon first call Reserve, which extends the last command or
 * opens a new one, and then append exactly the indices they announced.
 */
#include "engine/ui/UiPainter.h"

#include "engine/ui/RectTransform.h"

// Takes the results of the last layout, so layout must have run. The stencil is reset here, so
// SetStencil has to follow this call.
void UiPainter::SetElement(const RectTransform& rt, glm::vec4 colorScale) {
    _toScreen = rt.ToScreen();
    _colorScale = colorScale;
    _clip = rt._clip;
    _clipRect = rt._clipRect;
    _stencil = UiStencil::Off;
}

// Call before appending indices: firstIndex is the current end of the index list, and merging
// needs the last command to stop exactly there.
void UiPainter::Reserve(int texture, uint32_t indexCount) {
    auto& cmds = _out.commands;
    if (!cmds.empty()) {
        UiDrawCommand& last = cmds.back();
        if (last.texture == texture && last.stencil == _stencil && last.clip == _clip &&
            (!_clip || last.clipRect == _clipRect) && last.firstIndex + last.indexCount == _out.indices.size()) {
            last.indexCount += indexCount;
            return;
        }
    }
    UiDrawCommand cmd;
    cmd.texture = texture;
    cmd.firstIndex = uint32_t(_out.indices.size());
    cmd.indexCount = indexCount;
    cmd.clip = _clip;
    cmd.clipRect = _clip ? _clipRect : glm::ivec4(0);
    cmd.stencil = _stencil;
    cmds.push_back(cmd);
}

void UiPainter::Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color, int texture) {
    glm::vec4 c = color * _colorScale;
    Reserve(texture, 6);
    auto base = uint32_t(_out.vertices.size());
    auto put = [&](glm::vec2 p, glm::vec2 uv) {
        glm::vec3 s = _toScreen * glm::vec3(p, 1.0f);
        _out.vertices.push_back({{s.x, s.y}, uv, c});
    };
    put(min, uvMin);
    put({max.x, min.y}, {uvMax.x, uvMin.y});
    put(max, uvMax);
    put({min.x, max.y}, {uvMin.x, uvMax.y});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) _out.indices.push_back(base + i);
}

void UiPainter::Polygon(const glm::vec2* points, const glm::vec2* uvs, int count, glm::vec4 color, int texture) {
    // Must precede Reserve, where a negative count - 2 would turn into a huge unsigned number.
    if (count < 3) return;
    glm::vec4 c = color * _colorScale;
    Reserve(texture, uint32_t(count - 2) * 3);
    auto base = uint32_t(_out.vertices.size());
    for (int i = 0; i < count; ++i) {
        glm::vec3 s = _toScreen * glm::vec3(points[i], 1.0f);
        _out.vertices.push_back({{s.x, s.y}, uvs[i], c});
    }
    // Five points give three triangles, nine indices: 0 1 2, 0 2 3, 0 3 4.
    for (int i = 1; i + 1 < count; ++i) {
        _out.indices.push_back(base);
        _out.indices.push_back(base + uint32_t(i));
        _out.indices.push_back(base + uint32_t(i + 1));
    }
}

#pragma once
// Writes the pictures of one control into the frame's draw list: local canvas units in,
// screen pixels out, with the control's clipping and the alpha of its canvas groups applied.
// Consecutive pictures with the same texture and clipping share one draw command.
#include <glm/glm.hpp>

#include "engine/render/UiDrawList.h"

class RectTransform;

class UiPainter {
public:
    explicit UiPainter(UiDrawList& out) : _out(out) {}

    // Every following call draws for this control; colours are multiplied by colorScale.
    void SetElement(const RectTransform& rt, glm::vec4 colorScale);
    // How the following calls of this control use the stencil (Off again at the next control).
    void SetStencil(UiStencil mode) { _stencil = mode; }
    // An axis-aligned local rectangle; uvMin belongs to its bottom left corner.
    void Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color, int texture);
    // A polygon drawn as a fan around points[0] (convex, or star-shaped around the first point).
    void Polygon(const glm::vec2* points, const glm::vec2* uvs, int count, glm::vec4 color, int texture);

private:
    void Reserve(int texture, uint32_t indexCount);
    UiDrawList& _out;
    glm::mat3 _toScreen{1.0f};
    glm::vec4 _colorScale{1.0f};
    bool _clip = false;
    glm::ivec4 _clipRect{0};
    UiStencil _stencil = UiStencil::Off;
};

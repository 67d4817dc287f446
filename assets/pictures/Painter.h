#pragma once
// The one brush every picture of the game is painted with. Shapes are signed distances in
// pixels (negative inside), so every edge is anti-aliased the same way; paints are solid
// colours or linear gradients; everything is composited "over" in straight (unpremultiplied)
// alpha onto an RGBA bitmap.
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/Bitmap.h"

class Painter {
public:
    struct Shape {
        std::function<float(glm::vec2)> distance;   // pixels; negative inside
        glm::vec2 lo{0.0f}, hi{0.0f};               // bounds (pixels)
    };
    struct Paint {
        glm::vec4 a{1.0f}, b{1.0f};
        glm::vec2 from{0.0f}, to{0.0f, 1.0f};
        bool gradient = false;
        glm::vec4 At(glm::vec2 p) const;
    };

    explicit Painter(Bitmap& target) : _target(target) {}
    Bitmap& Target() { return _target; }
    glm::vec2 Size() const { return glm::vec2(float(_target.width), float(_target.height)); }

    static Paint Solid(const glm::vec4& c);
    static Paint Linear(const glm::vec4& a, const glm::vec4& b, glm::vec2 from, glm::vec2 to);
    static Paint Vertical(const glm::vec4& top, const glm::vec4& bottom, float y0, float y1);

    static Shape Circle(glm::vec2 center, float radius);
    static Shape Ellipse(glm::vec2 center, glm::vec2 radii);
    static Shape RoundRect(glm::vec2 lo, glm::vec2 hi, float radius);
    static Shape Polygon(std::vector<glm::vec2> points);
    static Shape Capsule(glm::vec2 a, glm::vec2 b, float radius);
    // Heart about `size` wide, centred on `center` (y down, point at the bottom).
    static Shape Heart(glm::vec2 center, float size);
    static Shape Star(glm::vec2 center, int points, float outer, float inner, float rotationDegrees = -90.0f);
    static Shape Union(const Shape& a, const Shape& b);
    static Shape Subtract(const Shape& a, const Shape& b);
    static Shape Intersect(const Shape& a, const Shape& b);
    static Shape Grow(const Shape& s, float pixels);   // negative shrinks
    static Shape Move(const Shape& s, glm::vec2 offset);

    void Clear(const glm::vec4& c = glm::vec4(0.0f));
    void Fill(const Shape& s, const Paint& p);
    void Fill(const Shape& s, const glm::vec4& c) { Fill(s, Solid(c)); }
    // A band of `width` centred on the outline.
    void Stroke(const Shape& s, float width, const glm::vec4& c);
    // A soft shadow of the shape, offset and blurred by `blur` pixels.
    void Shadow(const Shape& s, glm::vec2 offset, float blur, const glm::vec4& c);
    // A filled shape with an outline around it: the look of every button and badge.
    void Outlined(const Shape& s, const Paint& fill, float outline, const glm::vec4& outlineColor);
    // A soft white shine across the top of a shape.
    void Gloss(const Shape& s, float strength = 0.35f);

private:
    void Cover(const Shape& s, const std::function<float(float)>& coverage, const Paint& p);
    void Blend(int x, int y, const glm::vec4& c);
    Bitmap& _target;
};

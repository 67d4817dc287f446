/*
 * Turns shapes, held as distance functions with a bounding box, into blended pixels on one bitmap.
 * Shape makers and combiners only wrap functions into new ones; pixels change when a drawing
 * method runs. Fill, Stroke and Shadow pass Cover a rule that maps distance to coverage, and Cover
 * walks the box and hands each tinted pixel to Blend. Outlined and Gloss are built from Fill. Each
 * call lands on top of what is there, so call order is layer order.
 */
#include "assets/pictures/Painter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBig = 1e9f;

float Clamp01(float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }
}   // namespace

glm::vec4 Painter::Paint::At(glm::vec2 p) const {
    if (!gradient) return a;
    glm::vec2 d = to - from;
    float len2 = glm::dot(d, d);
    float t = len2 > 0.0f ? Clamp01(glm::dot(p - from, d) / len2) : 0.0f;
    return glm::mix(a, b, t);
}

Painter::Paint Painter::Solid(const glm::vec4& c) {
    Paint p;
    p.a = p.b = c;
    return p;
}
Painter::Paint Painter::Linear(const glm::vec4& a, const glm::vec4& b, glm::vec2 from, glm::vec2 to) {
    Paint p;
    p.a = a;
    p.b = b;
    p.from = from;
    p.to = to;
    p.gradient = true;
    return p;
}
Painter::Paint Painter::Vertical(const glm::vec4& top, const glm::vec4& bottom, float y0, float y1) {
    return Linear(top, bottom, {0.0f, y0}, {0.0f, y1});
}

Painter::Shape Painter::Circle(glm::vec2 c, float r) {
    return {[c, r](glm::vec2 p) { return glm::length(p - c) - r; }, c - glm::vec2(r), c + glm::vec2(r)};
}

Painter::Shape Painter::Ellipse(glm::vec2 c, glm::vec2 r) {
    // Both radii must be above zero, since the point is divided by them. At the very centre the
    // gradient vanishes, so minus the smaller radius stands in for the distance and keeps the
    // centre inside.
    return {[c, r](glm::vec2 p) {
                glm::vec2 q = (p - c) / r;
                float k = glm::length(q);
                // first-order distance: the value over its gradient
                glm::vec2 g = q / (r + 1e-6f);
                float gl = glm::length(g);
                return gl > 1e-6f ? (k - 1.0f) * k / gl : -std::min(r.x, r.y);
            },
            c - r, c + r};
}

Painter::Shape Painter::RoundRect(glm::vec2 lo, glm::vec2 hi, float radius) {
    glm::vec2 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
    // Limits the radius to half the shorter side: 40 on a 100 × 60 box becomes 30, which gives a
    // pill with round ends.
    radius = std::min(radius, std::min(h.x, h.y));
    return {[c, h, radius](glm::vec2 p) {
                glm::vec2 q = glm::abs(p - c) - h + glm::vec2(radius);
                return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
            },
            lo, hi};
}

Painter::Shape Painter::Polygon(std::vector<glm::vec2> pts) {
    glm::vec2 lo(kBig), hi(-kBig);
    for (auto& p : pts) lo = glm::min(lo, p), hi = glm::max(hi, p);
    // The size of the distance comes from the nearest edge, the sign from how many edges a ray to
    // the right crosses: an odd number means inside. The last point joins the first, and either
    // winding works. Level edges fail the first half of the crossing test, so its division never
    // sees a zero height.
    return {[pts](glm::vec2 p) {
                float d = kBig;
                bool inside = false;
                for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                    glm::vec2 a = pts[j], b = pts[i], e = b - a, w = p - a;
                    float t = Clamp01(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-9f));
                    d = std::min(d, glm::length(w - e * t));
                    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) inside = !inside;
                }
                return inside ? -d : d;
            },
            lo, hi};
}

Painter::Shape Painter::Capsule(glm::vec2 a, glm::vec2 b, float r) {
    return {[a, b, r](glm::vec2 p) {
                glm::vec2 e = b - a;
                float t = Clamp01(glm::dot(p - a, e) / std::max(glm::dot(e, e), 1e-9f));
                return glm::length(p - a - e * t) - r;
            },
            glm::min(a, b) - glm::vec2(r), glm::max(a, b) + glm::vec2(r)};
}

Painter::Shape Painter::Heart(glm::vec2 center, float size) {
    // Two round lobes and a point: the classic curve sampled into a polygon.
    std::vector<glm::vec2> pts;
    const int n = 72;
    for (int i = 0; i < n; ++i) {
        float t = float(i) / float(n) * 2.0f * kPi;
        float x = 16.0f * std::pow(std::sin(t), 3.0f);
        float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
        // The raw curve spans 32 units across and about 12 to -17 in height. Adding 2.5 centres
        // it, the minus sign turns it to y down, and dividing by 33 makes size 80 about 78 pixels
        // wide.
        pts.push_back(center + glm::vec2(x, -(y + 2.5f)) / 33.0f * size);
    }
    return Polygon(pts);
}

Painter::Shape Painter::Star(glm::vec2 c, int points, float outer, float inner, float rot) {
    std::vector<glm::vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        float a = rot * kPi / 180.0f + float(i) * kPi / float(points);
        float r = i % 2 == 0 ? outer : inner;
        pts.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
    return Polygon(pts);
}

Painter::Shape Painter::Union(const Shape& a, const Shape& b) {
    auto da = a.distance, db = b.distance;
    return {[da, db](glm::vec2 p) { return std::min(da(p), db(p)); }, glm::min(a.lo, b.lo), glm::max(a.hi, b.hi)};
}
Painter::Shape Painter::Subtract(const Shape& a, const Shape& b) {
    auto da = a.distance, db = b.distance;
    return {[da, db](glm::vec2 p) { return std::max(da(p), -db(p)); }, a.lo, a.hi};
}
Painter::Shape Painter::Intersect(const Shape& a, const Shape& b) {
    auto da = a.distance, db = b.distance;
    return {[da, db](glm::vec2 p) { return std::max(da(p), db(p)); }, glm::max(a.lo, b.lo), glm::min(a.hi, b.hi)};
}
Painter::Shape Painter::Grow(const Shape& s, float px) {
    auto d = s.distance;
    // A negative amount leaves the box as it was: too large a box costs a few empty pixels, while
    // too small a one would cut the shape.
    return {[d, px](glm::vec2 p) { return d(p) - px; }, s.lo - glm::vec2(std::max(px, 0.0f)),
            s.hi + glm::vec2(std::max(px, 0.0f))};
}
Painter::Shape Painter::Move(const Shape& s, glm::vec2 o) {
    auto d = s.distance;
    return {[d, o](glm::vec2 p) { return d(p - o); }, s.lo + o, s.hi + o};
}

void Painter::Clear(const glm::vec4& c) {
    for (int y = 0; y < _target.height; ++y)
        for (int x = 0; x < _target.width; ++x) {
            uint8_t* p = _target.Pixel(x, y);
            for (int k = 0; k < 4; ++k) p[k] = uint8_t(std::lround(Clamp01(c[k]) * 255.0f));
        }
}

void Painter::Blend(int x, int y, const glm::vec4& src) {
    uint8_t* p = _target.Pixel(x, y);
    glm::vec4 dst = glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    float a = src.a + dst.a * (1.0f - src.a);
    // Colours are weighted by alpha and divided by the result because the bitmap holds straight
    // alpha. Half-opaque white over opaque black gives 0.5, stored as 128. The guard avoids
    // dividing by zero where both are clear.
    glm::vec3 rgb = a > 1e-6f ? (glm::vec3(src) * src.a + glm::vec3(dst) * dst.a * (1.0f - src.a)) / a : glm::vec3(0.0f);
    p[0] = uint8_t(std::lround(Clamp01(rgb.r) * 255.0f));
    p[1] = uint8_t(std::lround(Clamp01(rgb.g) * 255.0f));
    p[2] = uint8_t(std::lround(Clamp01(rgb.b) * 255.0f));
    p[3] = uint8_t(std::lround(Clamp01(a) * 255.0f));
}

void Painter::Cover(const Shape& s, const std::function<float(float)>& coverage, const Paint& paint) {
    // Two extra pixels around the box leave room for the soft edge, and clipping to the bitmap
    // lets shapes hang over its sides. Samples are taken at pixel centres.
    int x0 = std::max(0, int(std::floor(s.lo.x)) - 2), y0 = std::max(0, int(std::floor(s.lo.y)) - 2);
    int x1 = std::min(_target.width - 1, int(std::ceil(s.hi.x)) + 2);
    int y1 = std::min(_target.height - 1, int(std::ceil(s.hi.y)) + 2);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            float c = coverage(s.distance(p));
            if (c <= 0.0f) continue;
            glm::vec4 col = paint.At(p);
            col.a *= c;
            Blend(x, y, col);
        }
}

void Painter::Fill(const Shape& s, const Paint& p) {
    Cover(
        s, [](float d) { return Clamp01(0.5f - d); }, p);
}

void Painter::Stroke(const Shape& s, float width, const glm::vec4& c) {
    Shape band = Grow(s, width * 0.5f);
    // Grow serves just to widen the box; its distance is replaced. With width 4, points 2 pixels
    // inside or outside the edge both give 0, the two borders of the band.
    band.distance = [d = s.distance, width](glm::vec2 p) { return std::fabs(d(p)) - width * 0.5f; };
    Cover(
        band, [](float d) { return Clamp01(0.5f - d); }, Solid(c));
}

void Painter::Shadow(const Shape& s, glm::vec2 offset, float blur, const glm::vec4& c) {
    Shape m = Grow(Move(s, offset), blur);
    m.distance = Move(s, offset).distance;
    Cover(
        m,
        [blur](float d) {
            // Opacity climbs from none at blur pixels outside the edge to full at blur pixels
            // inside, passing one half on the edge itself. The 0.5 floor keeps a zero blur from
            // dividing by zero.
            float t = Clamp01((blur - d) / (2.0f * std::max(blur, 0.5f)));
            return t * t * (3.0f - 2.0f * t);
        },
        Solid(c));
}

void Painter::Outlined(const Shape& s, const Paint& fill, float outline, const glm::vec4& outlineColor) {
    // The outline is a larger copy beneath the fill, so it adds its full width outside the shape,
    // and a translucent fill lets its colour show through.
    if (outline > 0.0f) Fill(Grow(s, outline), outlineColor);
    Fill(s, fill);
}

void Painter::Gloss(const Shape& s, float strength) {
    // the upper part of the shape, shrunk, fading out downwards
    Shape inner = Grow(s, -std::max(2.0f, (s.hi.y - s.lo.y) * 0.08f));
    float top = s.lo.y, mid = s.lo.y + (s.hi.y - s.lo.y) * 0.5f;
    Shape upper = Intersect(inner, {[mid](glm::vec2 p) { return p.y - mid; }, s.lo, glm::vec2(s.hi.x, mid)});
    Fill(upper, Vertical(glm::vec4(1, 1, 1, strength), glm::vec4(1, 1, 1, 0.0f), top, mid));
}

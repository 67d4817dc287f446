/*
 * Draws a sprite, or a plain texture-less area, into the control's rectangle. SetSprite copies the
 * sprite's data and keeps its atlas alive; Populate then works out the rectangle and texture
 * coordinates and hands them to the simple, sliced or filled drawing. Rectangles are x, y, width,
 * height with y up, while bitmap rows run down, so SpriteUv returns left, bottom, right, top with
 * the bottom v being the larger. DrawSimple also serves as the fallback for the other two types.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/content/AssetRegistry.h"
#include "engine/render/TextureStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

bool Image::SetSprite(const std::string& atlasName, const std::string& spriteName) {
    return SetSprite(AssetRegistry::GetAtlas(atlasName), spriteName);
}

bool Image::SetSprite(std::shared_ptr<const SpriteAtlas> atlas, const std::string& spriteName) {
    const Sprite* s = atlas ? atlas->Find(spriteName) : nullptr;
    if (!s) {
        // A failed lookup also drops the earlier sprite, so the old picture does not linger.
        ClearSprite();
        return false;
    }
    _sprite = *s;
    // A sprite without its own texture uses the atlas's. This must come before the move, which
    // empties the atlas pointer.
    if (_sprite.texture == 0) _sprite.texture = atlas->texture;
    _atlas = std::move(atlas);
    _hasSprite = true;
    return true;
}

void Image::ClearSprite() {
    _atlas.reset();
    _sprite = Sprite{};
    _hasSprite = false;
}

void Image::SetNativeSize() {
    if (!_hasSprite) return;
    RectTransform* rt = RectTransform::Of(gameObject());
    // Brings the anchors together first, so that sizeDelta means the whole size and not a
    // difference from the anchored area.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {float(_sprite.width), float(_sprite.height)};
}

// A 64 × 32 sprite at (0, 32) on a 256 × 128 page gives (0, 0.5, 0.25, 0.25). The size comes from
// the atlas page or else from the stored texture; without either, the whole texture is used.
glm::vec4 Image::SpriteUv() const {
    if (!_hasSprite) return {0.0f, 1.0f, 1.0f, 0.0f};
    float w = 0, h = 0;
    if (_atlas && _atlas->page) w = float(_atlas->page->width), h = float(_atlas->page->height);
    if ((w <= 0 || h <= 0) && TextureStore::Get(_sprite.texture))
        w = float(TextureStore::Get(_sprite.texture)->width), h = float(TextureStore::Get(_sprite.texture)->height);
    if (w <= 0 || h <= 0) return {0.0f, 1.0f, 1.0f, 0.0f};
    // Bitmap rows run top to bottom: the top of the sprite has the smaller v.
    return {float(_sprite.x) / w, float(_sprite.y + _sprite.height) / h, float(_sprite.x + _sprite.width) / w,
            float(_sprite.y) / h};
}

void Image::Populate(UiPainter& p, const RectTransform& rt) {
    glm::vec4 r = rt.GetRect();
    int tex = _hasSprite ? _sprite.texture : 0;
    glm::vec4 uv = SpriteUv();
    // Shrinks the rectangle to the sprite's proportions and lets the pivot share out the spare
    // room. A square sprite in a 200 × 100 rectangle with pivot 0.5 becomes 100 wide and moves
    // right by 50. Sliced images are left out because their borders already absorb the stretching.
    if (preserveAspect && _hasSprite && type != Type::Sliced && _sprite.width > 0 && _sprite.height > 0 && r.z > 0 &&
        r.w > 0) {
        float spriteAspect = float(_sprite.width) / float(_sprite.height);
        float rectAspect = r.z / r.w;
        glm::vec2 pv = rt.pivot;
        if (spriteAspect > rectAspect) {
            float h = r.z / spriteAspect;
            r.y += (r.w - h) * pv.y;
            r.w = h;
        } else {
            float w = r.w * spriteAspect;
            r.x += (r.z - w) * pv.x;
            r.z = w;
        }
    }
    switch (type) {
        case Type::Simple: DrawSimple(p, r, uv, tex); break;
        case Type::Sliced: DrawSliced(p, r, tex); break;
        case Type::Filled: DrawFilled(p, r, uv, tex); break;
    }
}

void Image::DrawSimple(UiPainter& p, glm::vec4 r, glm::vec4 uv, int tex) {
    p.Quad({r.x, r.y}, {r.x + r.z, r.y + r.w}, {uv.x, uv.y}, {uv.z, uv.w}, color, tex);
}

void Image::DrawSliced(UiPainter& p, glm::vec4 r, int tex) {
    glm::vec4 b = _hasSprite ? _sprite.border : glm::vec4(0.0f);   // left, bottom, right, top
    // Without borders there is nothing to slice, and the sprite is stretched as a whole.
    if (b == glm::vec4(0.0f)) {
        DrawSimple(p, r, SpriteUv(), tex);
        return;
    }
    glm::vec4 uvAll = SpriteUv();
    float pageW = _sprite.width > 0 ? (uvAll.z - uvAll.x) / float(_sprite.width) : 0.0f;     // u per pixel
    float pageH = _sprite.height > 0 ? (uvAll.y - uvAll.w) / float(_sprite.height) : 0.0f;   // v per pixel
    // Corners shrink together when the rectangle is smaller than the borders.
    float sx = b.x + b.z > r.z && b.x + b.z > 0 ? r.z / (b.x + b.z) : 1.0f;
    float sy = b.y + b.w > r.w && b.y + b.w > 0 ? r.w / (b.y + b.w) : 1.0f;
    float xs[4] = {r.x, r.x + b.x * sx, r.x + r.z - b.z * sx, r.x + r.z};
    float ys[4] = {r.y, r.y + b.y * sy, r.y + r.w - b.w * sy, r.y + r.w};
    float us[4] = {uvAll.x, uvAll.x + b.x * pageW, uvAll.z - b.z * pageW, uvAll.z};
    // Runs from the bottom up like ys, so the v values fall.
    float vs[4] = {uvAll.y, uvAll.y - b.y * pageH, uvAll.w + b.w * pageH, uvAll.w};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            // Leaves out strips with no area, such as a side whose border is 0.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            p.Quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color, tex);
        }
}

void Image::DrawFilled(UiPainter& p, glm::vec4 r, glm::vec4 uv, int tex) {
    float a = std::clamp(fillAmount, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    if (a >= 1.0f) {
        DrawSimple(p, r, uv, tex);
        return;
    }
    glm::vec2 lo{r.x, r.y}, hi{r.x + r.z, r.y + r.w};
    glm::vec2 uvLo{uv.x, uv.y}, uvHi{uv.z, uv.w};
    // Maps a point of the rectangle to its texture coordinate, so a partial fill uncovers the
    // picture instead of squashing it.
    auto uvAt = [&](glm::vec2 q) {
        glm::vec2 t{r.z != 0 ? (q.x - r.x) / r.z : 0.0f, r.w != 0 ? (q.y - r.y) / r.w : 0.0f};
        return uvLo + (uvHi - uvLo) * t;
    };
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        glm::vec2 a0 = lo, a1 = hi;
        float extent = hi[axis] - lo[axis];
        // Origin 1 fills from the right or top, any other value from the left or bottom. A quarter
        // of a width of 200 covers 150 to 200 or 0 to 50.
        if (fillOrigin == 1) a0[axis] = hi[axis] - extent * a;
        else a1[axis] = lo[axis] + extent * a;
        p.Quad(a0, a1, uvAt(a0), uvAt(a1), color, tex);
        return;
    }
    // Radial: a fan from the centre over the swept part of the rectangle.
    constexpr float PI = std::numbers::pi_v<float>;
    glm::vec2 c = (lo + hi) * 0.5f;
    float hw = r.z * 0.5f, hh = r.w * 0.5f;
    if (hw <= 0 || hh <= 0) return;
    static constexpr float START[4] = {-0.5f, 0.0f, 0.5f, 1.0f};   // bottom, right, top, left (× π)
    float start = START[std::clamp(fillOrigin, 0, 3)] * PI;
    // Angles grow anticlockwise with y up, so clockwise runs negative.
    float dir = fillClockwise ? -1.0f : 1.0f;
    float sweep = a * 2.0f * PI;
    // Follows the angle from the centre to the first side it meets. The huge value stands in for a
    // side the ray runs parallel to, so the other side wins.
    auto edgePoint = [&](float angle) {
        glm::vec2 d{std::cos(angle), std::sin(angle)};
        float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f;
        float ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f;
        return c + d * std::min(tx, ty);
    };
    struct Corner {
        float rel;
        glm::vec2 pos;
    };
    Corner corners[4];
    int n = 0;
    for (glm::vec2 s : {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(-1, -1), glm::vec2(1, -1)}) {
        glm::vec2 q = c + glm::vec2(s.x * hw, s.y * hh);
        // Angle from the start to this corner, measured in the fill direction and brought into 0
        // to 2π. Only corners strictly inside the sweep become points. A square filled half way,
        // clockwise from the bottom, keeps bottom left (π/4) and top left (3π/4).
        float rel = dir * (std::atan2(s.y * hh, s.x * hw) - start);
        rel = std::fmod(rel, 2.0f * PI);
        if (rel < 0) rel += 2.0f * PI;
        if (rel > 0 && rel < sweep) corners[n++] = {rel, q};
    }
    // The corners are visited in a fixed order, so they must be sorted along the sweep or the
    // outline would cross itself.
    for (int i = 1; i < n; ++i)   // at most four: insertion sort by angle
        for (int j = i; j > 0 && corners[j - 1].rel > corners[j].rel; --j) std::swap(corners[j - 1], corners[j]);
    // Seven is the most there can be: the centre, two edge points and four corners.
    glm::vec2 pts[7], uvs[7];
    int count = 0;
    pts[count++] = c;
    pts[count++] = edgePoint(start);
    for (int i = 0; i < n; ++i) pts[count++] = corners[i].pos;
    pts[count++] = edgePoint(start + dir * sweep);
    for (int i = 0; i < count; ++i) uvs[i] = uvAt(pts[i]);
    p.Polygon(pts, uvs, count, color, tex);
}

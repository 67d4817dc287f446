/*
 * Cuts a block of pixels out of a captured screen, paints the logo as a picture of its own and
 * blends it onto the block's lower edge. Nothing is kept between calls: Crop makes the block,
 * PaintLogo the logo, and Stamp joins the two in place. ClampToScreen bounds what Crop copies and
 * LogoRect tells Stamp where to write, so both loops stay inside their pictures.
 */
#include "game/ui/PhotoWatermark.h"

#include <algorithm>
#include <cmath>

#include "assets/Palette.h"
#include "assets/pictures/Painter.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"

namespace PhotoWatermark {
namespace {
using V2 = glm::vec2;

// The name in ink, its baseline at `baseline`, starting at pen x; glyphs the font lacks are
// skipped.
void Letter(Bitmap& target, const std::u32string& text, int pixelSize, float pen, float baseline, glm::vec4 ink) {
    Font& font = Font::Default();
    if (!font.Loaded()) return;
    for (char32_t c : text) {
        const Glyph g = font.GetGlyph(c, pixelSize);   // a copy: the atlas may move when it grows
        const Bitmap& atlas = font.AtlasBitmap();
        for (int gy = 0; gy < g.height; ++gy)
            for (int gx = 0; gx < g.width; ++gx) {
                const int ax = g.atlasX + gx, ay = g.atlasY + gy;
                // The pen is cut to a whole pixel for drawing alone; pen itself keeps its
                // fraction, so the error does not add up along the name.
                const int x = int(pen) + g.left + gx, y = int(baseline) - g.top + gy;
                if (ax >= atlas.width || ay >= atlas.height || x < 0 || y < 0 || x >= target.width || y >= target.height)
                    continue;
                const float a = float(atlas.Pixel(ax, ay)[3]) / 255.0f * ink.a;
                uint8_t* p = target.Pixel(x, y);
                const float under = float(p[3]) / 255.0f;
                // Source-over with straight alpha, since the logo may be see-through here. Ink at
                // 0.5 over a pixel at 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, and the colour becomes two
                // thirds ink, one third old.
                const float out = a + under * (1.0f - a);
                for (int k = 0; k < 3; ++k) {
                    const float mixed = (ink[k] * 255.0f * a + float(p[k]) * under * (1.0f - a)) / std::max(out, 1e-6f);
                    // The half is added after the clamp: 255.5 still truncates to 255, so the byte
                    // cannot wrap.
                    p[k] = uint8_t(std::clamp(mixed, 0.0f, 255.0f) + 0.5f);
                }
                p[3] = uint8_t(std::clamp(out * 255.0f, 0.0f, 255.0f) + 0.5f);
            }
        pen += g.advance;
    }
}
}   // namespace

// Floors the two edges, not the size: x 10.6 with width 5.6 runs from 10 to 16, six pixels. A
// rectangle from -5 with width 20 keeps 0 to 15. The inner max keeps clamp's bounds in order when
// a screen size is negative.
glm::ivec4 ClampToScreen(glm::vec4 rect, int width, int height) {
    const int x0 = std::clamp(int(std::floor(rect.x)), 0, std::max(0, width));
    const int y0 = std::clamp(int(std::floor(rect.y)), 0, std::max(0, height));
    const int x1 = std::clamp(int(std::floor(rect.x + rect.z)), 0, std::max(0, width));
    const int y1 = std::clamp(int(std::floor(rect.y + rect.w)), 0, std::max(0, height));
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

Bitmap Crop(const Bitmap& screen, glm::ivec4 rect) {
    // Clamped again here, so a rectangle reaching past the screen cannot make the copy read
    // outside it.
    const glm::ivec4 r = ClampToScreen(glm::vec4(rect), screen.width, screen.height);
    if (r.z <= 0 || r.w <= 0 || !screen.HasPixels()) return {};
    Bitmap block(r.z, r.w);
    for (int y = 0; y < r.w; ++y) std::copy_n(screen.Pixel(r.x, r.y + y), size_t(r.z) * 4, block.Pixel(0, y));
    return block;
}

Bitmap PaintLogo(float scale, const std::string& name) {
    // The floor keeps a zero or negative scale paintable: the smallest logo is 11 x 3 pixels.
    const float s = std::max(scale, 0.05f);
    const int w = std::max(1, int(LOGO_SIZE.x * s)), h = std::max(1, int(LOGO_SIZE.y * s));
    Bitmap logo(w, h);
    Painter p(logo);
    const glm::vec4 ink = Palette::UI_INK;
    // The ribbon.
    const Painter::Shape ribbon = Painter::RoundRect(V2(2, 4) * s, V2(LOGO_SIZE.x - 2, LOGO_SIZE.y - 2) * s, 24 * s);
    p.Outlined(ribbon, Painter::Solid(Palette::WithAlpha(Palette::UI_CREAM, 0.94f)), 3 * s, ink);
    // The bunny: two ears and a round head, a pink blush.
    const V2 c = V2(34, 36) * s;
    const glm::vec4 coat = Palette::COAT_CREAM;
    // Ears go first, so that the head painted after them covers their lower ends.
    for (float side : {-1.0f, 1.0f}) {
        const Painter::Shape ear = Painter::Capsule(c + V2(side * 7, -14) * s, c + V2(side * 10, -27) * s, 5.5f * s);
        p.Outlined(ear, Painter::Solid(coat), 2 * s, ink);
        p.Fill(Painter::Capsule(c + V2(side * 7, -15) * s, c + V2(side * 9.5f, -25) * s, 2.2f * s), Palette::COAT_PINK);
    }
    p.Outlined(Painter::Ellipse(c, V2(15, 13) * s), Painter::Solid(coat), 2 * s, ink);
    for (float side : {-1.0f, 1.0f}) {
        p.Fill(Painter::Circle(c + V2(side * 5.5f, -1) * s, 1.8f * s), ink);
        p.Fill(Painter::Circle(c + V2(side * 9, 4) * s, 2.6f * s), Palette::WithAlpha(Palette::UI_PINK, 0.6f));
    }
    // The name, as large as fits right of the bunny.
    const std::u32string text = TextLayout::Decode(name);
    if (Font::Default().Loaded() && !text.empty()) {
        const float left = 56 * s, right = (LOGO_SIZE.x - 14) * s;
        // Shrinks a pixel at a time from 28 units until the name fits; at 4 pixels it stops,
        // fitting or not.
        int size = std::max(1, int(28 * s));
        while (size > 4 && TextLayout::Measure(Font::Default(), text, size) > right - left) --size;
        const float width = TextLayout::Measure(Font::Default(), text, size);
        const FontMetrics m = Font::Default().Metrics(size);
        // Centres ascender plus descender on the ribbon. At scale 1 the middle is 31; ascender 20
        // and descender 6 put the baseline at 38, the text from 18 to 44.
        const float baseline = (4 * s + (LOGO_SIZE.y - 2) * s) * 0.5f + (m.ascender - m.descender) * 0.5f;
        Letter(logo, text, size, left + (right - left - width) * 0.5f, baseline, ink);
    }
    return logo;
}

// A 220 x 60 logo on a 537 x 396 block gives {158, 336, 220, 60}.
glm::ivec4 LogoRect(glm::ivec2 block, glm::ivec2 logo) {
    const int w = std::min(block.x, logo.x), h = std::min(block.y, logo.y);
    if (w <= 0 || h <= 0) return {0, 0, 0, 0};
    // Rows run top to bottom: the lower edge on the block's lower edge.
    return {(block.x - w) / 2, block.y - h, w, h};
}

void Stamp(Bitmap& block, const Bitmap& logo) {
    if (!block.HasPixels() || !logo.HasPixels()) return;
    const glm::ivec4 r = LogoRect({block.width, block.height}, {logo.width, logo.height});
    // A logo wider or taller than the block shows its middle and its bottom.
    const int lx0 = (logo.width - r.z) / 2, ly0 = logo.height - r.w;
    for (int y = 0; y < r.w; ++y)
        for (int x = 0; x < r.z; ++x) {
            // For a 300 wide logo on a 200 wide block, reading starts at logo column 50.
            const uint8_t* l = logo.Pixel(lx0 + x, ly0 + y);
            uint8_t* b = block.Pixel(r.x + x, r.y + y);
            const float a = float(l[3]) / 255.0f;
            for (int k = 0; k < 3; ++k) b[k] = uint8_t(std::lround(float(b[k]) + (float(l[k]) - float(b[k])) * a));
            b[3] = 255;
        }
}
}   // namespace PhotoWatermark

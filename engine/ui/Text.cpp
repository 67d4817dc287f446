/*
 * Lays a string out into glyph quads and caret places, keeps the result, and redoes it when
 * something it was built from has changed. The measuring methods and Populate all go through
 * EnsureBuilt first, so they can be called in any order. Wrapping and glyph sizes are worked out
 * in screen pixels and divided by the canvas scale to give local units. There is one cache for
 * both wrapped and unwrapped layouts, so GetPreferredSize on a wrapping label replaces the layout
 * and the next drawing builds it again.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace {
// A fontSize of 32 at scale 1.5 gives 48 pixels; results outside the font's limits are pulled to
// the nearest one.
int PixelSize(int fontSize, float scale) {
    return std::clamp(int(std::lround(float(fontSize) * scale)), Font::MIN_PIXEL_SIZE, Font::MAX_PIXEL_SIZE);
}
// Column and Row rely on the order of TextAnchor, three to a row: MiddleRight is 5, so 5 % 3 = 2
// is right and 5 / 3 = 1 is middle.
int Column(TextAnchor a) { return int(a) % 3; }   // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return int(a) / 3; }      // 0 upper, 1 middle, 2 lower
}   // namespace

Font& Text::UsedFont() const { return font ? *font : Font::Default(); }

// Anything that affects the layout must be compared here and stored at the end of Rebuild, or a
// change to it leaves the old layout on screen. Colours, outline and shadow are left out because
// Populate reads them afresh. The font's generation counts because the quads hold places in its
// atlas.
bool Text::NeedsRebuild(const RectTransform& rt, bool wrapped) const {
    const Font& f = UsedFont();
    return !_built || _builtWrap != wrapped || _builtShrink != shrinkToFit || _builtMinFontSize != minFontSize ||
           _builtFontSize != fontSize || _builtAlign != alignment || _builtSpacing != lineSpacing ||
           _builtRect != rt.GetRect() || _builtScale != rt.CanvasScale() || _builtGeneration != f.Generation() ||
           _builtFont != &f || _builtText != text;
}

void Text::Rebuild(const RectTransform& rt, bool wrapped) {
    Font& f = UsedFont();
    float scale = rt.CanvasScale() > 0 ? rt.CanvasScale() : 1.0f;
    glm::vec4 r = rt.GetRect();
    int px = PixelSize(fontSize, scale);
    // Read before any glyph is asked for, so that a restart during this build leaves an older
    // number stored.
    uint64_t generation = f.Generation();
    _builtText = text;
    TextLayout::Decode(text, _chars);
    TextLayout::Wrap(f, _chars, px, wrapped ? r.z * scale : 0.0f, _lines);
    // Tests the wrap setting, not the wrapped argument, so a wrapping label measured unwrapped by
    // GetPreferredSize is not shrunk.
    if (shrinkToFit && !wrap && r.z > 0) {
        // Glyph widths do not scale exactly with the size: guess from the ratio, then step down.
        const float room = r.z * scale;
        const int smallest = std::min(px, PixelSize(minFontSize, scale));
        auto widest = [&] {
            float w = 0;
            for (const TextLine& l : _lines) w = std::max(w, l.width);
            return w;
        };
        for (float w = widest(); w > room && px > smallest; w = widest()) {
            // At 40 pixels, a 400 pixel line in a room of 300 goes to 30 and is measured again.
            // The upper bound px - 1 makes every pass smaller, so the loop ends, at the smallest
            // size if the line never fits.
            px = std::clamp(int(std::floor(float(px) * room / w)), smallest, px - 1);
            TextLayout::Wrap(f, _chars, px, 0.0f, _lines);
        }
    }
    _shownPixelSize = px;
    // Rasterising may start the atlas over; lay out against the final generation.
    FontMetrics m = f.Metrics(px);
    float lineH = m.lineHeight * lineSpacing / scale;
    _ascent = m.ascender / scale;
    _descent = m.descender / scale;
    _lineHeight = lineH;
    // The last line adds only its ascent and descent, not a full line step: three lines with a
    // step of 40, ascent 30 and descent 10 make 2 * 40 + 40 = 120. Empty text is as high as one
    // line.
    float blockH = float(std::max<size_t>(_lines.size(), 1) - 1) * lineH + _ascent + _descent;
    float top = 0;
    // Local y points up. In a rectangle from 0 to 200, a block 120 high has its top at 200, 160 or
    // 120 for upper, middle and lower.
    switch (Row(alignment)) {
        case 0: top = r.y + r.w; break;
        case 1: top = r.y + r.w * 0.5f + blockH * 0.5f; break;
        default: top = r.y + blockH; break;
    }
    _lineTop0 = top;
    _quads.clear();
    // One slot more than the characters, for the caret after the last one. The starting values
    // give empty text a caret at the left edge.
    _caretX.assign(_chars.size() + 1, r.x);
    _caretLine.assign(_chars.size() + 1, 0);
    for (size_t li = 0; li < _lines.size(); ++li) {
        const TextLine& line = _lines[li];
        float lineW = line.width / scale;
        float x0 = r.x;
        // A line wider than the rectangle makes this offset negative, so it sticks out equally on
        // both sides.
        if (Column(alignment) == 1) x0 = r.x + (r.z - lineW) * 0.5f;
        if (Column(alignment) == 2) x0 = r.x + r.z - lineW;
        float baseline = top - _ascent - float(li) * lineH;
        float pen = 0;   // pixels
        for (int i = line.begin; i < line.end; ++i) {
            char32_t c = _chars[size_t(i)];
            Glyph g = f.GetGlyph(c == U'\t' ? U' ' : c, px);
            _caretX[size_t(i)] = x0 + pen / scale;
            _caretLine[size_t(i)] = int(li);
            // Glyphs without a picture, such as a space, get no quad but still move the pen.
            if (g.width > 0 && g.height > 0) {
                glm::vec2 mn{x0 + (pen + float(g.left)) / scale, baseline + float(g.top - g.height) / scale};
                glm::vec2 mx{mn.x + float(g.width) / scale, mn.y + float(g.height) / scale};
                _quads.push_back({mn, mx, {g.atlasX, g.atlasY, g.width, g.height}});
            }
            pen += g.advance;
        }
        // Trailing spaces and the line break belong to the end of this line.
        int next = li + 1 < _lines.size() ? _lines[li + 1].begin : int(_chars.size()) + 1;
        // For the last line next is one past the character count, so the loop also fills the end
        // slot. Spaces dropped by wrapping move the caret on; line breaks do not.
        for (int i = line.end; i < next && i <= int(_chars.size()); ++i) {
            _caretX[size_t(i)] = x0 + pen / scale;
            _caretLine[size_t(i)] = int(li);
            if (i < int(_chars.size()) && _chars[size_t(i)] != U'\n' && _chars[size_t(i)] != U'\r')
                pen += f.GetGlyph(U' ', px).advance;
        }
    }
    _built = true;
    _builtWrap = wrapped;
    _builtShrink = shrinkToFit;
    _builtMinFontSize = minFontSize;
    _builtFontSize = fontSize;
    _builtAlign = alignment;
    _builtSpacing = lineSpacing;
    _builtRect = r;
    _builtScale = rt.CanvasScale();
    _builtFont = &f;
    _builtGeneration = generation;   // a restart of the atlas meanwhile shows as a change
}

void Text::EnsureBuilt(const RectTransform& rt, bool wrapped) {
    // The second attempt is for an atlas that started over during the first. Stopping at two keeps
    // text that restarts it each time from looping for ever.
    for (int attempt = 0; attempt < 2 && NeedsRebuild(rt, wrapped); ++attempt) Rebuild(rt, wrapped);
}

glm::vec2 Text::GetPreferredSize() {
    RectTransform* rt = RectTransform::Of(gameObject());
    EnsureBuilt(*rt, false);
    float w = 0;
    float scale = rt->CanvasScale() > 0 ? rt->CanvasScale() : 1.0f;
    for (auto& l : _lines) w = std::max(w, l.width / scale);
    float h = float(std::max<size_t>(_lines.size(), 1) - 1) * _lineHeight + _ascent + _descent;
    return {w, h};
}

float Text::GetPreferredHeight() {
    RectTransform* rt = RectTransform::Of(gameObject());
    EnsureBuilt(*rt, wrap);
    return float(std::max<size_t>(_lines.size(), 1) - 1) * _lineHeight + _ascent + _descent;
}

int Text::LineCount() {
    EnsureBuilt(*RectTransform::Of(gameObject()), wrap);
    return int(_lines.size());
}

float Text::GetShownFontSize() {
    RectTransform* rt = RectTransform::Of(gameObject());
    EnsureBuilt(*rt, wrap);
    return float(_shownPixelSize) / (rt->CanvasScale() > 0 ? rt->CanvasScale() : 1.0f);
}

std::vector<std::string> Text::GetLines() {
    EnsureBuilt(*RectTransform::Of(gameObject()), wrap);
    std::vector<std::string> out;
    for (auto& l : _lines)
        out.push_back(TextLayout::Encode(std::u32string_view(_chars).substr(size_t(l.begin), size_t(l.end - l.begin))));
    return out;
}

Text::Caret Text::GetCaret(int index) {
    EnsureBuilt(*RectTransform::Of(gameObject()), wrap);
    Caret c;
    if (_caretX.empty()) return c;
    // Indexes outside the text are pulled to its start or end.
    size_t i = size_t(std::clamp(index, 0, int(_caretX.size()) - 1));
    float baseline = _lineTop0 - _ascent - float(_caretLine[i]) * _lineHeight;
    c.x = _caretX[i];
    c.top = baseline + _ascent;
    c.bottom = baseline - _descent;
    return c;
}

void Text::Populate(UiPainter& p, const RectTransform& rt) {
    EnsureBuilt(rt, wrap);
    if (_quads.empty()) return;
    Font& f = UsedFont();
    int tex = f.Texture();
    glm::vec2 atlas = glm::vec2(f.AtlasSize());
    auto draw = [&](glm::vec2 offset, glm::vec4 c) {
        for (const GlyphQuad& q : _quads) {
            // Atlas rows count downward while local y points up, so the quad's lower corner takes
            // the larger atlas y.
            glm::vec2 uvMin{float(q.atlas.x) / atlas.x, float(q.atlas.y + q.atlas.w) / atlas.y};
            glm::vec2 uvMax{float(q.atlas.x + q.atlas.z) / atlas.x, float(q.atlas.y) / atlas.y};
            p.Quad(q.min + offset, q.max + offset, uvMin, uvMax, c, tex);
        }
    };
    // Multiplying by the text's alpha makes shadow and outline fade with it. They are drawn first
    // so that the text lies on top.
    if (shadow) draw(shadowOffset, shadowColor * glm::vec4(1, 1, 1, color.a));
    if (outline && outlineWidth > 0) {
        glm::vec4 oc = outlineColor * glm::vec4(1, 1, 1, color.a);
        // The factor is about 1 / sqrt(2), so diagonal copies lie as far out as straight ones: a
        // width of 2 moves them 1.41 each way.
        float d = outlineWidth, e = outlineWidth * 0.7071f;
        for (glm::vec2 o : {glm::vec2(d, 0), glm::vec2(-d, 0), glm::vec2(0, d), glm::vec2(0, -d), glm::vec2(e, e),
                            glm::vec2(-e, e), glm::vec2(e, -e), glm::vec2(-e, -e)})
            draw(o, oc);
    }
    draw(glm::vec2(0.0f), color);
}

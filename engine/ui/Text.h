#pragma once
// A text label drawn with the game's font (Latin, Japanese, Traditional Chinese). Lines break at
// "\n" and, with wrap on, at the rectangle's width (words for Latin text, characters for
// Japanese and Chinese). fontSize is in canvas units; glyphs are rasterised at the screen's
// pixel size. Measuring works headless too.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;   // false: lines run past the rectangle
    // Without wrapping: lines wider than the rectangle are drawn smaller, down to minFontSize,
    // so that they stay inside it (amounts that grow long keep to their box).
    bool shrinkToFit = false;
    int minFontSize = 8;
    float lineSpacing = 1.0f;
    // Readability over busy backgrounds.
    bool outline = false;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 2.0f;   // canvas units
    bool shadow = false;
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 shadowOffset{2.0f, -2.0f};   // canvas units, y up
    Font* font = nullptr;                  // null: Font::Default()

    Text() { raycastTarget = false; }

    // --- measuring (canvas units, for the current rectangle and canvas scale) ---
    // Width of the widest line and height of all lines without wrapping.
    glm::vec2 GetPreferredSize();
    // Height of the text wrapped at the rectangle's width.
    float GetPreferredHeight();
    int LineCount();
    // The size the text is drawn at: fontSize, or less where shrinkToFit made it fit.
    float GetShownFontSize();
    std::vector<std::string> GetLines();
    // Where a caret before character `index` (in code points) goes: local x and the bottom and
    // top of its line.
    struct Caret {
        float x = 0, bottom = 0, top = 0;
    };
    Caret GetCaret(int index);

    void Populate(UiPainter& painter, const RectTransform& rt) override;

private:
    struct GlyphQuad {
        glm::vec2 min, max;   // local units
        glm::ivec4 atlas;     // x, y, width, height in the atlas
    };
    Font& UsedFont() const;
    void Rebuild(const RectTransform& rt, bool wrapped);
    void EnsureBuilt(const RectTransform& rt, bool wrapped);
    bool NeedsRebuild(const RectTransform& rt, bool wrapped) const;

    // Cache of the last layout and what it was built from.
    std::string _builtText;
    std::u32string _chars;
    std::vector<TextLine> _lines;
    std::vector<GlyphQuad> _quads;
    std::vector<float> _caretX;   // per character index (and one past the end)
    std::vector<int> _caretLine;
    bool _built = false;
    bool _builtWrap = false;
    bool _builtShrink = false;
    int _builtMinFontSize = 0;
    int _shownPixelSize = 0;
    int _builtFontSize = 0;
    TextAnchor _builtAlign = TextAnchor::UpperLeft;
    float _builtSpacing = 0;
    glm::vec4 _builtRect{0.0f};
    float _builtScale = 0;
    uint64_t _builtGeneration = 0;
    const Font* _builtFont = nullptr;
    float _lineTop0 = 0, _lineHeight = 0, _ascent = 0, _descent = 0;   // local units
};

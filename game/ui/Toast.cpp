#include "game/ui/Toast.h"

#include <algorithm>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void Toast::Awake() {
    if (!_text) _text = gameObject()->GetComponentInChildren<Text>(true);
}

void Toast::SetText(const std::string& message) {
    if (!_text) return;
    _text->text = message;
    // A long message (a file's path) makes the pill taller instead of running out of it.
    RectTransform* pill = RectTransform::Of(gameObject());
    RectTransform* box = RectTransform::Of(_text->gameObject());
    if (!pill || !box) return;
    if (_baseHeight <= 0.0f) _baseHeight = pill->sizeDelta.y;
    Font& font = _text->font ? *_text->font : Font::Default();
    if (!font.Loaded()) return;
    // The label fills the pill but for its margins (a negative size delta).
    const float width = pill->sizeDelta.x + box->sizeDelta.x, margins = -box->sizeDelta.y;
    std::vector<TextLine> lines;
    TextLayout::Wrap(font, TextLayout::Decode(message), _text->fontSize, width, lines);
    const float needed = float(lines.size()) * font.Metrics(_text->fontSize).lineHeight + margins + 16.0f;
    pill->sizeDelta.y = std::max(_baseHeight, needed);
}

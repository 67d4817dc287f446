/*
 * Holds the edited text as code points in _chars, with _caret as an index into them and _text as
 * the encoded copy callers see. A click leads to ActivateInputField; from then on Update polls
 * Input, edits _chars and has Changed re-encode _text and tell listeners. Refresh then brings the
 * label, the placeholder and the caret and underline bars into line. Ending an edit goes through
 * EndEdit, which does nothing unless the field is focused.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace {
Image* MakeBar(const char* name, SceneObject* parent) {
    RectTransform* rt = RectTransform::Create(name, parent);
    Image* img = rt->gameObject()->AddComponent<Image>();
    img->raycastTarget = false;
    rt->gameObject()->SetActive(false);
    return img;
}
}   // namespace

void InputField::Awake() { RectTransform::Of(gameObject()); }

// Line breaks are removed before the limit applies, so they use up no room: with a limit of 3,
// "a\nbcd" becomes "abc". _text is encoded from the trimmed _chars to keep the two in step.
void InputField::SetText(const std::string& text) {
    TextLayout::Decode(text, _chars);
    std::erase_if(_chars, [](char32_t c) { return c == U'\n' || c == U'\r'; });
    if (characterLimit > 0 && int(_chars.size()) > characterLimit) _chars.resize(size_t(characterLimit));
    _text = TextLayout::Encode(_chars);
    _caret = int(_chars.size());
    Refresh();
}

std::string InputField::DisplayText() const {
    const std::string& composition = _focused ? Input::CompositionString() : std::string();
    if (composition.empty()) return _text;
    std::u32string shown = _chars;
    std::u32string comp = TextLayout::Decode(composition);
    shown.insert(size_t(_caret), comp);
    return TextLayout::Encode(shown);
}

void InputField::ActivateInputField() {
    // A repeated call while focused must stop here, or _textAtFocus would take half-edited text
    // and Escape could not go back to the start.
    if (_focused || !interactable) return;
    _focused = true;
    _focusedThisFrame = true;
    _textAtFocus = _text;
    _caret = int(_chars.size());
    _blinkStart = Time::unscaledTime;
    RectTransform* rt = RectTransform::Of(gameObject());
    Input::SetTextInputActive(true, rt->GetScreenRect());
    Refresh();
}

void InputField::DeactivateInputField() { EndEdit(false); }

void InputField::EndEdit(bool restore) {
    if (!_focused) return;
    // Cleared before the listeners run, so a handler that calls DeactivateInputField stops at the
    // guard above and onEndEdit isn't sent twice.
    _focused = false;
    Input::SetTextInputActive(false);
    if (restore && _text != _textAtFocus) {
        SetText(_textAtFocus);
        onValueChanged.Invoke(_text);
    }
    Refresh();
    onEndEdit.Invoke(_text);
}

void InputField::Insert(const std::u32string& typed) {
    std::u32string chars;
    for (char32_t c : typed)
        if (c >= 0x20 && c != 0x7F) chars.push_back(c);   // one line: no breaks or control codes
    if (characterLimit > 0) {
        // Input is cut to the space left, not refused: with a limit of 10 and 8 characters
        // present, 5 new ones keep their first 2.
        int room = characterLimit - int(_chars.size());
        if (room <= 0) return;
        if (int(chars.size()) > room) chars.resize(size_t(room));
    }
    if (chars.empty()) return;
    _chars.insert(size_t(_caret), chars);
    _caret += int(chars.size());
    Changed();
}

// Must follow an edit of _chars, since _text is derived from it. Restarting the blink keeps the
// caret lit while typing; the label waits for Refresh.
void InputField::Changed() {
    _text = TextLayout::Encode(_chars);
    _blinkStart = Time::unscaledTime;
    onValueChanged.Invoke(_text);
}

void InputField::Update() {
    // The first Update after activation skips the touch check, so a touch beginning elsewhere in
    // that frame doesn't close the field at once.
    bool justFocused = _focusedThisFrame;
    _focusedThisFrame = false;
    if (_focused) {
        // A touch that starts anywhere else ends editing.
        RectTransform* rt = RectTransform::Of(gameObject());
        for (int i = 0; i < Input::TouchCount() && !justFocused; ++i) {
            Touch t = Input::GetTouch(i);
            if (t.phase == TouchPhase::Began && !rt->ContainsScreenPoint(t.position)) {
                EndEdit(false);
                return;
            }
        }
        if (!Input::InputString().empty()) Insert(TextLayout::Decode(Input::InputString()));
        // During a composition these keys belong to the input method; handling them here too would
        // delete committed text or end the edit.
        if (Input::CompositionString().empty()) {
            int n = int(_chars.size());
            if (Input::GetKeyDown(Key::Backspace) && _caret > 0) {
                _chars.erase(size_t(_caret - 1), 1);
                --_caret;
                Changed();
            }
            if (Input::GetKeyDown(Key::Delete) && _caret < n) {
                _chars.erase(size_t(_caret), 1);
                Changed();
            }
            if (Input::GetKeyDown(Key::Left)) _caret = std::max(0, _caret - 1), _blinkStart = Time::unscaledTime;
            if (Input::GetKeyDown(Key::Right))
                _caret = std::min(int(_chars.size()), _caret + 1), _blinkStart = Time::unscaledTime;
            if (Input::GetKeyDown(Key::Home)) _caret = 0;
            if (Input::GetKeyDown(Key::End)) _caret = int(_chars.size());
            if (Input::GetKeyDown(Key::Return)) {
                EndEdit(false);
                return;
            }
            if (Input::GetKeyDown(Key::Escape)) {
                EndEdit(true);
                return;
            }
        }
    }
    Refresh();
}

void InputField::Refresh() {
    if (!gameObject()->ActiveInHierarchy()) return;   // shown again later: refreshed then
    static const std::string none;
    const std::string& composition = _focused ? Input::CompositionString() : none;
    if (composition.empty()) {
        if (placeholder) placeholder->gameObject()->SetActive(_text.empty());
        if (textComponent && textComponent->text != _text) textComponent->text = _text;
    } else {
        if (placeholder) placeholder->gameObject()->SetActive(false);
        if (textComponent) textComponent->text = DisplayText();
    }
    if (!textComponent) return;
    textComponent->wrap = false;
    if (_builtFor != textComponent) {
        _builtFor = textComponent;
        _caretImage = MakeBar("Caret", textComponent->gameObject());
        _underline = MakeBar("Composition", textComponent->gameObject());
    }
    // Lit for the first half of each period: at 0.85 blinks per second, about 0.59 s out of 1.18
    // s. A rate of 0 keeps it lit.
    bool blinkOn = std::fmod((Time::unscaledTime - _blinkStart) * caretBlinkRate, 1.0f) < 0.5f;
    RectTransform* textRt = RectTransform::Of(textComponent->gameObject());
    glm::vec4 r = textRt->GetRect();
    glm::vec2 centre{r.x + r.z * 0.5f, r.y + r.w * 0.5f};
    int compLength = 0;
    for (unsigned char c : composition) compLength += (c & 0xC0) != 0x80;   // code points
    // The label shows the composition inserted at _caret, so the input method's cursor is added:
    // _caret 3 and cursor 1 give index 4. The clamp keeps the result inside the composition.
    int caretIndex = _caret + std::clamp(composition.empty() ? 0 : Input::CompositionCursor(), 0, compLength);
    Text::Caret caret = textComponent->GetCaret(caretIndex);
    _caretImage->gameObject()->SetActive(_focused && blinkOn);
    _caretImage->color = caretColor;
    RectTransform* crt = RectTransform::Of(_caretImage->gameObject());
    // The bar is placed relative to the label's centre, hence the subtraction: in a rectangle from
    // x = 0 to 200, a caret at 30 gets offset -70.
    crt->Place({0.5f, 0.5f}, {caretWidth, caret.top - caret.bottom},
               {caret.x - centre.x, (caret.top + caret.bottom) * 0.5f - centre.y});
    _underline->gameObject()->SetActive(_focused && compLength > 0);
    if (compLength > 0) {
        Text::Caret from = textComponent->GetCaret(_caret), to = textComponent->GetCaret(_caret + compLength);
        _underline->color = textComponent->color;
        RectTransform* urt = RectTransform::Of(_underline->gameObject());
        urt->Place({0.5f, 0.5f}, {std::max(1.0f, to.x - from.x), 2.0f},
                   {(from.x + to.x) * 0.5f - centre.x, from.bottom + 1.0f - centre.y});
    }
}

void InputField::OnDisable() { EndEdit(false); }

// Only Click is claimed, so a drag starting on the field can go to an ancestor that wants it, such
// as a scrolling list.
bool InputField::WantsPointerEvent(PointerEventType type) const { return type == PointerEventType::Click; }

void InputField::OnPointerEvent(PointerEventType type, const PointerEventData&) {
    if (type == PointerEventType::Click && interactable) ActivateInputField();
}

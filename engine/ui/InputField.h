#pragma once
// A one-line text field. A tap on it gives it focus: it asks for text input
// (Input::SetTextInputActive, which brings up the keyboard and the input method), shows a
// blinking caret and takes typed text at the caret. An input method's composition (Japanese
// kana before conversion, Chinese pinyin) is shown inline at the caret, underlined, and only
// becomes part of the text when committed. Backspace, Delete, Left, Right, Home and End edit;
// Return, or a touch elsewhere, ends editing (onEndEdit); Escape ends it and restores the text
// it had when editing began. characterLimit counts characters (code points); 0 means none.
#include <string>

#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiEvent.h"

class Graphic;
class Image;
class Text;

class InputField : public UiBehaviour, public PointerHandler {
public:
    Text* textComponent = nullptr;    // the label showing the text (one line)
    Graphic* placeholder = nullptr;   // shown while there is nothing to show
    int characterLimit = 0;
    bool interactable = true;
    glm::vec4 caretColor{0.25f, 0.25f, 0.25f, 1.0f};
    float caretWidth = 3.0f;
    float caretBlinkRate = 0.85f;   // blinks per second

    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& GetText() const { return _text; }
    // Sets the text (cut to the limit), caret at the end; no onValueChanged.
    void SetText(const std::string& text);
    bool IsFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();
    int CaretPosition() const { return _caret; }
    // The text as shown now: the composition in progress inserted at the caret.
    std::string DisplayText() const;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    bool WantsPointerEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;

private:
    void Insert(const std::u32string& chars);
    void Changed();
    void Refresh();
    void EndEdit(bool restore);

    std::string _text;
    std::u32string _chars;
    std::string _textAtFocus;
    int _caret = 0;
    bool _focused = false;
    bool _focusedThisFrame = false;
    float _blinkStart = 0.0f;
    Image* _caretImage = nullptr;
    Image* _underline = nullptr;
    Text* _builtFor = nullptr;
};

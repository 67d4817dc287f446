#include "game/ui/Toast.h"

#include "engine/ui/Text.h"

void Toast::Awake() {
    if (!_text) _text = gameObject()->GetComponentInChildren<Text>(true);
}

void Toast::SetText(const std::string& message) {
    if (_text) _text->text = message;
}

#include "game/ui/Blink.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void Blink::Start() {
    // Our labels are all one kind, so the rich-text mode is never picked.
    if (Image* image = GetComponent<Image>()) {
        _mode = Mode::IMAGE;
        _target = image;
    } else if (Text* text = GetComponent<Text>()) {
        _mode = Mode::TEXT;
        _target = text;
    }
}

void Blink::Update() {
    if (!_target) return;
    _time += Time::deltaTime * 5.0f * speed;
    _target->color.a = 0.5f + 0.5f * std::sin(_time);
}

#include "game/ui/Blink.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {
constexpr float TWO_PI = 6.28318530717958647692f;
}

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
    // One pulse is a whole turn of the sine: wrapped, the phase keeps its precision however long
    // the label blinks.
    _time = std::fmod(_time + Time::deltaTime * 5.0f * speed, TWO_PI);
    if (_time < 0.0f) _time += TWO_PI;
    _target->color.a = 0.5f + 0.5f * std::sin(_time);
}

#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
bool Vertical(Slider::Direction d) { return d == Slider::Direction::BottomToTop || d == Slider::Direction::TopToBottom; }
bool Reversed(Slider::Direction d) { return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom; }
}   // namespace

void Slider::Awake() {
    RectTransform::Of(gameObject());
    Set(_value);
    Place();
}

void Slider::OnDisable() { _held = false; }

float Slider::GetNormalizedValue() const { return maxValue > minValue ? (_value - minValue) / (maxValue - minValue) : 0.0f; }

bool Slider::Set(float value) {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    value = std::clamp(value, lo, hi);
    const bool changed = value != _value;
    _value = value;
    Place();
    return changed;
}

void Slider::SetValue(float value) {
    if (Set(value)) onValueChanged.Invoke(_value);
}

void Slider::SetValueWithoutNotify(float value) { Set(value); }

void Slider::Place() {
    float t = GetNormalizedValue();
    if (Reversed(direction)) t = 1.0f - t;
    if (handleRect) {
        glm::vec2 at = Vertical(direction) ? glm::vec2(0.5f, t) : glm::vec2(t, 0.5f);
        handleRect->SetAnchors(at, at);
        handleRect->anchoredPosition = glm::vec2(0.0f);
    }
    if (fillImage) fillImage->fillAmount = GetNormalizedValue();
}

float Slider::ValueAt(glm::vec2 screen) const {
    const RectTransform* rt = GetRectTransform();
    const glm::vec4 r = rt->GetRect();
    const glm::vec2 p = rt->ScreenToLocalPoint(screen);
    float t = Vertical(direction) ? (r.w > 0 ? (p.y - r.y) / r.w : 0.0f) : (r.z > 0 ? (p.x - r.x) / r.z : 0.0f);
    t = std::clamp(t, 0.0f, 1.0f);
    if (Reversed(direction)) t = 1.0f - t;
    return minValue + t * (maxValue - minValue);
}

bool Slider::WantsPointerEvent(PointerEventType type) const { return type != PointerEventType::Click; }

void Slider::OnPointerEvent(PointerEventType type, const PointerEventData& data) {
    if (!interactable) {
        _held = false;
        return;
    }
    switch (type) {
        case PointerEventType::Down:
            _held = true;
            SetValue(ValueAt(data.position));
            break;
        case PointerEventType::BeginDrag:
        case PointerEventType::Drag: SetValue(ValueAt(data.position)); break;
        case PointerEventType::Up:
            if (!data.dragging) _held = false;
            break;
        case PointerEventType::EndDrag: _held = false; break;
        default: break;
    }
}

#pragma once
// A control whose value runs from minValue to maxValue along its rectangle. A touch that goes
// down on it takes the value under the finger, and dragging carries it along; the handle (a
// child rectangle) sits at the value, and the fill picture, when given, fills up to it.
//   slider->minValue = 20; slider->maxValue = 90;
//   slider->onValueChanged.AddListener([](float v) { ... });
// The touch events are taken whole, so a slider in a scroll list does not scroll it.
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiEvent.h"

class Image;
class RectTransform;

class Slider : public UiBehaviour, public PointerHandler {
public:
    // Where the low end lies.
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool interactable = true;
    RectTransform* handleRect = nullptr;   // anchored at the value along the slider
    Image* fillImage = nullptr;            // its fillAmount follows the value

    // Runs when a touch or SetValue changes the value.
    UiEvent<float> onValueChanged;

    float GetValue() const { return _value; }
    // Clamped to minValue..maxValue.
    void SetValue(float value);
    // The same without onValueChanged (to show a value set elsewhere).
    void SetValueWithoutNotify(float value);
    // 0 at the low end, 1 at the high end.
    float GetNormalizedValue() const;
    // A touch that went down on it is still held.
    bool IsHeld() const { return _held; }

    void Awake() override;
    void OnDisable() override;

    bool WantsPointerEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;

private:
    float ValueAt(glm::vec2 screen) const;
    bool Set(float value);   // true when it changed
    void Place();
    float _value = 0.0f;
    bool _held = false;
};

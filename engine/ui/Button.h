#pragma once
// A pressable control. onClick runs when a touch that went down on the button ends over it
// (not when a surrounding list took the touch as a drag). While not interactable (its own flag,
// or a canvas group above it) nothing runs and its target picture is greyed. The pointer lists
// report the raw touch; the drag lists are taken only when they have listeners, so a button in
// a scroll list leaves dragging to the list.
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiEvent.h"

class Graphic;

class Button : public UiBehaviour, public PointerHandler {
public:
    bool interactable = true;
    Graphic* targetGraphic = nullptr;   // null: the picture on the button's own object
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.6f, 0.6f, 0.6f, 0.6f};

    UiEvent<> onClick;
    UiEvent<const PointerEventData&> onPointerDown, onPointerUp, onBeginDrag, onDrag, onEndDrag;

    // Interactable, and every canvas group above it lets it be.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }
    // Runs onClick as a tap would (only while interactable).
    void Click();

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    bool WantsPointerEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;

    // Puts the current state's tint on the target picture (also done after every update).
    void ApplyTint();

private:
    Graphic* Target() const;
    bool _pressed = false;
};

#pragma once
// Touch events of the screen canvas. A touch goes to the topmost picture that catches touches
// (raycastTarget) under it; each event then goes to the nearest component on that picture's
// object or its ancestors that wants that kind of event:
//   Down       the touch began on it
//   InitializeDrag  the touch began on it or a child; sent to the component that would take a
//              drag (a list stops coasting when touched)
//   Up         the touch that went down on it ended (wherever it is now), or a drag took over
//   Click      the touch ended over the same control it went down on, with no drag taken over
//   BeginDrag  the touch moved UiSystem::dragThreshold pixels from where it went down
//   Drag       every frame it moves while dragging
//   EndDrag    the dragging touch ended
// When the drag handler is not the component that got Down (a list scrolled by dragging one
// of its buttons), that component gets Up at once and no Click follows.
#include <glm/glm.hpp>

class SceneObject;

enum class PointerEventType { Down, Up, Click, InitializeDrag, BeginDrag, Drag, EndDrag };

struct PointerEventData {
    int pointerId = 0;                      // touch fingerId (Input::MOUSE_FINGER_ID for the mouse)
    glm::vec2 position{0.0f};               // screen pixels, y down
    glm::vec2 delta{0.0f};                  // movement this frame
    glm::vec2 pressPosition{0.0f};          // where it went down
    SceneObject* pressTarget = nullptr;     // the picture it went down on
    SceneObject* currentTarget = nullptr;   // the picture under it now (null off every control)
    bool dragging = false;
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool WantsPointerEvent(PointerEventType type) const = 0;
    virtual void OnPointerEvent(PointerEventType type, const PointerEventData& data) = 0;
};

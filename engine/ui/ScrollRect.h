#pragma once
// A free scroll view: its own rectangle is the viewport (pictures outside are clipped, blank
// parts catch drags) and its child "Content" (made when missing) is the sheet that moves. The
// content hangs from the viewport's top left corner by its own top left corner; a drag moves it
// with the finger, within the content's reach, and on release it coasts, slowing by
// decelerationRate.
//
// The normalised position runs from 0 to 1 on each axis: x 0 shows the content's left edge and 1
// its right edge, y 1 its top and 0 its bottom (an axis the content does not overflow stays 0).
// Components beside it hear the drag through onBeginDrag / onEndDrag.
#include <functional>

#include <glm/glm.hpp>

#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiBehaviour.h"

class ScrollRect : public UiBehaviour, public PointerHandler {
public:
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;   // part of the speed kept after one second of coasting

    std::function<void(const PointerEventData&)> onBeginDrag;
    std::function<void(const PointerEventData&)> onEndDrag;

    RectTransform* Content() const;
    // The content's offset from the viewport's top left corner, canvas units (x 0 or less, y 0 or more).
    glm::vec2 ContentPosition() const;
    void SetContentPosition(glm::vec2 position);   // kept within reach
    // How far the content can move on each axis (0 where it fits the view).
    glm::vec2 Reach() const;

    glm::vec2 GetNormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 normalized);

    glm::vec2 Velocity() const { return _velocity; }   // canvas units per second
    void StopMovement() { _velocity = glm::vec2(0.0f); }
    bool IsDragging() const { return _dragging; }
    // The last movement of the dragging finger, screen pixels (y down).
    glm::vec2 LastDragDelta() const { return _lastDelta; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    bool WantsPointerEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;

private:
    glm::vec2 Clamped(glm::vec2 p) const;
    glm::vec2 Size(const RectTransform* rt) const;

    RectTransform* _content = nullptr;
    glm::vec2 _velocity{0.0f};
    glm::vec2 _previous{0.0f};
    glm::vec2 _lastDelta{0.0f};
    bool _dragging = false;
    int _dragPointer = 0;
};

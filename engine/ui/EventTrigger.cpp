/*
 * Routes pointer events to listener lists. WantsPointerEvent claims an event kind by whether its
 * list has listeners, and OnPointerEvent then invokes the list that For picks.
 */
#include "engine/ui/EventTrigger.h"

const UiEvent<const PointerEventData&>& EventTrigger::For(PointerEventType type) const {
    switch (type) {
        case PointerEventType::Down: return onPointerDown;
        case PointerEventType::Up: return onPointerUp;
        case PointerEventType::Click: return onPointerClick;
        // InitializeDrag has no list of its own and shares the one for BeginDrag.
        case PointerEventType::InitializeDrag:
        case PointerEventType::BeginDrag: return onBeginDrag;
        case PointerEventType::Drag: return onDrag;
        case PointerEventType::EndDrag: return onEndDrag;
    }
    return onPointerDown;
}

bool EventTrigger::WantsPointerEvent(PointerEventType type) const {
    // A drag is one gesture: wanting any part of it takes all of it.
    if (type == PointerEventType::InitializeDrag || type == PointerEventType::BeginDrag || type == PointerEventType::Drag ||
        type == PointerEventType::EndDrag)
        return !onBeginDrag.Empty() || !onDrag.Empty() || !onEndDrag.Empty();
    return !For(type).Empty();
}

void EventTrigger::OnPointerEvent(PointerEventType type, const PointerEventData& data) {
    // InitializeDrag is claimed with the gesture but not passed on, or the onBeginDrag listeners
    // would hear both it and BeginDrag.
    if (type != PointerEventType::InitializeDrag) For(type).Invoke(data);
}

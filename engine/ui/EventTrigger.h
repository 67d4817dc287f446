#pragma once
// Touch events of a control as lists of listeners, for controls that are not buttons (an overlay
// that is long-pressed and stroked, a viewfinder dragged around). Only the kinds of event that
// have listeners are taken, so an empty drag list lets a surrounding list scroll.
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiEvent.h"

class EventTrigger : public UiBehaviour, public PointerHandler {
public:
    UiEvent<const PointerEventData&> onPointerDown, onPointerUp, onPointerClick, onBeginDrag, onDrag, onEndDrag;

    bool WantsPointerEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;

private:
    const UiEvent<const PointerEventData&>& For(PointerEventType type) const;
};

/*
 * Turns pointer events into a button's callbacks and keeps its picture's tint in step.
 * WantsPointerEvent tells which events it takes; OnPointerEvent updates _pressed, runs the
 * matching list and repaints. Interactability is worked out from the parents at each query, so
 * LateUpdate repaints too, showing a changed canvas group without any touch.
 */
#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

void Button::Awake() { RectTransform::Of(gameObject()); }

Graphic* Button::Target() const { return targetGraphic ? targetGraphic : GetComponent<Graphic>(); }

bool Button::IsInteractable() const {
    if (!interactable) return false;
    for (const SceneObject* o = gameObject(); o; o = o->GetParent()) {
        const CanvasGroup* g = o->GetComponent<CanvasGroup>();
        // A disabled group is skipped whole, its ignoreParentGroups included. An enabled one can
        // block the button even when it ignores its parents, as that flag is read last.
        if (!g || !g->IsEnabled()) continue;
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

void Button::Click() {
    if (IsActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

bool Button::WantsPointerEvent(PointerEventType type) const {
    switch (type) {
        case PointerEventType::Down:
        case PointerEventType::Up:
        case PointerEventType::Click: return true;
        case PointerEventType::InitializeDrag:
        case PointerEventType::BeginDrag:
        case PointerEventType::Drag:
        // One drag listener claims all four drag events.
        case PointerEventType::EndDrag: return !onBeginDrag.Empty() || !onDrag.Empty() || !onEndDrag.Empty();
    }
    return false;
}

void Button::OnPointerEvent(PointerEventType type, const PointerEventData& data) {
    // Cleared before the callbacks, so an onPointerUp listener already sees IsPressed() false.
    if (type == PointerEventType::Up) _pressed = false;
    if (!IsInteractable()) {
        _pressed = false;
        ApplyTint();
        return;
    }
    switch (type) {
        case PointerEventType::Down:
            _pressed = true;
            onPointerDown.Invoke(data);
            break;
        case PointerEventType::Up: onPointerUp.Invoke(data); break;
        case PointerEventType::Click: onClick.Invoke(); break;
        case PointerEventType::InitializeDrag: break;
        case PointerEventType::BeginDrag: onBeginDrag.Invoke(data); break;
        case PointerEventType::Drag: onDrag.Invoke(data); break;
        case PointerEventType::EndDrag: onEndDrag.Invoke(data); break;
    }
    // Runs after the callbacks, so a listener that clears `interactable` greys the picture at
    // once.
    ApplyTint();
}

void Button::ApplyTint() {
    Graphic* g = Target();
    if (!g) return;
    if (!IsInteractable()) g->SetTint(disabledColor);
    else if (_pressed) g->SetTint(pressedColor);
    else g->SetTint(normalColor);
}

void Button::LateUpdate() { ApplyTint(); }

void Button::OnDisable() {
    _pressed = false;
    // Sets normalColor directly, as ApplyTint could choose the disabled colour.
    if (Graphic* g = Target()) g->SetTint(normalColor);
}

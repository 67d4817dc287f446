/*
 * Builds canvas objects and ties each one's lifetime to UiSystem: registering in Awake yields the
 * sequence number, and OnDestroy takes the canvas out again.
 */
#include "engine/ui/Canvas.h"

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

Canvas* Canvas::Create(const std::string& name, int sortingOrder, SceneObject* parent) {
    SceneObject* o = SceneObject::Create(name, parent);
    RectTransform::Of(o);
    Canvas* canvas = o->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    o->AddComponent<CanvasScaler>();
    return canvas;
}

// Looks at ancestors at every distance, so a canvas several objects below another still counts as
// nested.
bool Canvas::IsRootCanvas() const {
    for (SceneObject* p = gameObject()->GetParent(); p; p = p->GetParent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::Awake() {
    RectTransform::Of(gameObject());
    _sequence = UiSystem::RegisterCanvas(this);
}

void Canvas::OnDestroy() { UiSystem::UnregisterCanvas(this); }

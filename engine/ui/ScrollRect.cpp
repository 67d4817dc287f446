#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

void ScrollRect::Awake() {
    SceneObject* o = gameObject();
    RectTransform::Of(o);
    if (!o->GetComponent<RectMask>()) o->AddComponent<RectMask>();
    if (!o->GetComponent<Graphic>()) {
        Image* catcher = o->AddComponent<Image>();
        catcher->color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
    }
    SceneObject* content = o->FindChild("Content");
    _content = content ? RectTransform::Of(content) : RectTransform::Create("Content", o);
    _content->anchorMin = _content->anchorMax = _content->pivot = {0.0f, 1.0f};
}

RectTransform* ScrollRect::Content() const { return _content; }

glm::vec2 ScrollRect::Size(const RectTransform* rt) const {
    if (!rt) return glm::vec2(0.0f);
    return rt->IsLaidOut() ? rt->Size() : rt->sizeDelta;
}

glm::vec2 ScrollRect::Reach() const {
    glm::vec2 over = Size(_content) - Size(gameObject()->GetComponent<RectTransform>());
    return {horizontal ? std::max(0.0f, over.x) : 0.0f, vertical ? std::max(0.0f, over.y) : 0.0f};
}

glm::vec2 ScrollRect::Clamped(glm::vec2 p) const {
    glm::vec2 reach = Reach();
    return {std::clamp(p.x, -reach.x, 0.0f), std::clamp(p.y, 0.0f, reach.y)};
}

glm::vec2 ScrollRect::ContentPosition() const { return _content ? _content->anchoredPosition : glm::vec2(0.0f); }

void ScrollRect::SetContentPosition(glm::vec2 position) {
    if (_content) _content->anchoredPosition = Clamped(position);
}

glm::vec2 ScrollRect::GetNormalizedPosition() const {
    glm::vec2 reach = Reach(), p = ContentPosition();
    return {reach.x > 0 ? -p.x / reach.x : 0.0f, reach.y > 0 ? 1.0f - p.y / reach.y : 0.0f};
}

void ScrollRect::SetNormalizedPosition(glm::vec2 normalized) {
    glm::vec2 reach = Reach(), p = ContentPosition();
    if (reach.x > 0) p.x = -std::clamp(normalized.x, 0.0f, 1.0f) * reach.x;
    if (reach.y > 0) p.y = (1.0f - std::clamp(normalized.y, 0.0f, 1.0f)) * reach.y;
    SetContentPosition(p);
}

bool ScrollRect::WantsPointerEvent(PointerEventType type) const {
    return type == PointerEventType::InitializeDrag || type == PointerEventType::BeginDrag ||
           type == PointerEventType::Drag || type == PointerEventType::EndDrag;
}

void ScrollRect::OnPointerEvent(PointerEventType type, const PointerEventData& data) {
    switch (type) {
        case PointerEventType::InitializeDrag: StopMovement(); break;
        case PointerEventType::BeginDrag:
            if (_dragging) break;
            _dragging = true;
            _dragPointer = data.pointerId;
            _lastDelta = glm::vec2(0.0f);
            StopMovement();
            _previous = ContentPosition();
            if (onBeginDrag) onBeginDrag(data);
            break;
        case PointerEventType::Drag: {
            if (!_dragging || data.pointerId != _dragPointer) break;
            RectTransform* rt = gameObject()->GetComponent<RectTransform>();
            float scale = rt && rt->CanvasScale() > 0 ? rt->CanvasScale() : 1.0f;
            _lastDelta = data.delta;
            // Screen y runs down, canvas y up: a finger moving up lifts the content.
            glm::vec2 move{horizontal ? data.delta.x / scale : 0.0f, vertical ? -data.delta.y / scale : 0.0f};
            SetContentPosition(ContentPosition() + move);
            break;
        }
        case PointerEventType::EndDrag:
            if (!_dragging || data.pointerId != _dragPointer) break;
            _dragging = false;
            if (!inertia) StopMovement();
            if (onEndDrag) onEndDrag(data);
            break;
        default: break;
    }
}

void ScrollRect::Update() {
    const float dt = Time::unscaledDeltaTime;
    if (dt <= 0 || !_content) return;
    glm::vec2 p = ContentPosition();
    if (_dragging) {
        glm::vec2 instant = (p - _previous) / dt;
        _velocity += (instant - _velocity) * std::min(1.0f, dt * 10.0f);
    } else if (_velocity != glm::vec2(0.0f)) {
        SetContentPosition(p + _velocity * dt);
        glm::vec2 now = ContentPosition();
        // Stopped by an end, or too slow to see.
        if (now.x == p.x) _velocity.x = 0.0f;
        if (now.y == p.y) _velocity.y = 0.0f;
        _velocity *= std::pow(decelerationRate, dt);
        if (glm::length(_velocity) < 1.0f) StopMovement();
    }
    _previous = ContentPosition();
}

void ScrollRect::OnDisable() {
    _dragging = false;
    StopMovement();
}

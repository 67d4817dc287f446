/*
 * Turns the end of a drag into a page index on each axis and eases the view onto that page.
 * Start() works out the step between pages and hooks the drag's end; OnEndDrag() picks the indices
 * and sets the target. Update() then moves the view towards that target, frame by frame, while no
 * drag is going on.
 */
#include "game/ui/ScrollSnapSelector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/ScrollRect.h"

int ScrollSnapSelector::PageIndex(float normalized, float perPage, int pages) {
    // Three pages give a step of 0.5, so 0.7 / 0.5 = 1.4 falls on page 1. The clamp holds a view
    // pulled past its edge to the first or last page.
    if (perPage <= 0 || pages < 1) return 0;
    return std::clamp(int(std::nearbyint(normalized / perPage)), 0, pages - 1);
}

float ScrollSnapSelector::Glide(float current, float target, float smooth, float dt) {
    if (std::abs(target - current) < SNAP_EPSILON) return target;
    // At a smooth of 10 and a frame of 0.016 s this covers 16% of what is left. The clamp makes a
    // long frame land on the target instead of passing it.
    float next = current + (target - current) * std::clamp(smooth * dt, 0.0f, 1.0f);
    return std::abs(target - next) < SNAP_EPSILON ? target : next;
}

void ScrollSnapSelector::Start() {
    _scroll = GetComponent<ScrollRect>();
    _hPerPage = horizontalPages > 1 ? 1.0f / float(horizontalPages - 1) : 1.0f;
    _vPerPage = verticalPages > 1 ? 1.0f / float(verticalPages - 1) : 1.0f;
    if (!_scroll) return;
    _scroll->onEndDrag = [this](const PointerEventData&) { OnEndDrag(); };
    _target = SnapPosition();
}

glm::vec2 ScrollSnapSelector::SnapPosition() const {
    glm::vec2 now = _scroll ? _scroll->GetNormalizedPosition() : glm::vec2(0.0f);
    // An axis that does not scroll, or has a single page, keeps its present position, so the glide
    // leaves it alone.
    return {Paged(_scroll && _scroll->horizontal, horizontalPages) ? _hPerPage * float(hIndex) : now.x,
            Paged(_scroll && _scroll->vertical, verticalPages) ? _vPerPage * float(vIndex) : now.y};
}

void ScrollSnapSelector::OnEndDrag() {
    glm::vec2 now = _scroll->GetNormalizedPosition();
    hIndex = PageIndex(now.x, _hPerPage, horizontalPages);
    vIndex = PageIndex(now.y, _vPerPage, verticalPages);
    _target = SnapPosition();
}

void ScrollSnapSelector::Update() {
    if (!_scroll || _scroll->IsDragging()) return;
    if (forcePositionUpdate) {
        forcePositionUpdate = false;
        _target = SnapPosition();
    }
    glm::vec2 now = _scroll->GetNormalizedPosition();
    // An exact comparison can end the glide because Glide() returns the target itself once it is
    // close.
    if (now == _target) return;
    // The glide leads; the view's own coasting would fight it.
    _scroll->StopMovement();
    const float dt = Time::unscaledDeltaTime;
    _scroll->SetNormalizedPosition({Glide(now.x, _target.x, smooth, dt), Glide(now.y, _target.y, smooth, dt)});
}

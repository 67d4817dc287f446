/*
 * Snaps the content to a whole cell when a drag ends.
 */
#include "game/ui/PageScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/ScrollRect.h"

int PageScrollRect::LandingPage(float contentX, float pageWidth, int previousPage, float lastDeltaX, int lastPage) {
    if (pageWidth <= 0) return 0;
    int page = int(std::nearbyint(contentX / pageWidth));
    // With pages 100 wide, previous page 0, contentX -30 and a last movement of -8, rounding gives
    // 0 again, so the flick steps to -1.
    if (page == previousPage && std::abs(lastDeltaX) >= FLICK_PIXELS) page += lastDeltaX > 0 ? 1 : -1;
    // Never past either end of the row.
    return std::clamp(page, std::min(0, lastPage), 0);
}

void PageScrollRect::Start() {
    _scroll = GetComponent<ScrollRect>();
    _pageWidth = cellWidth + spacing;
    if (_scroll) _scroll->onEndDrag = [this](const PointerEventData&) { OnEndDrag(); };
}

void PageScrollRect::OnEndDrag() {
    _scroll->StopMovement();
    const glm::vec2 at = _scroll->ContentPosition();
    // The small addition absorbs float error: a ratio of 2.9999 still floors to 3 and keeps the
    // last page reachable.
    const int lastPage = -int(std::floor(_scroll->Reach().x / _pageWidth + 0.001f));
    _page = LandingPage(at.x, _pageWidth, _page, _scroll->LastDragDelta().x, lastPage);
    _scroll->SetContentPosition({float(_page) * _pageWidth, at.y});
}

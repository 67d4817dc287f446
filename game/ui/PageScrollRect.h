#pragma once
// A sideways scroll view that pages by its content's cells: let go, and the content lands on
// the nearest cell; a flick that would land on the same cell goes on to the next one in the
// flick's direction. Put it beside a ScrollRect whose content lays its cells out in a row.
#include "engine/core/Component.h"

class ScrollRect;

class PageScrollRect : public Component {
public:
    static constexpr float FLICK_PIXELS = 5.0f;   // a last movement this long turns the page

    float cellWidth = 100.0f;   // the content's cell width
    float spacing = 0.0f;       // between cells

    // The page the content lands on: contentX / pageWidth to the nearest whole (a half to the
    // even one); on the previous page, a last movement of FLICK_PIXELS or more steps one page its
    // way. Pages count down from 0 as the content moves left; lastPage is the last one there is.
    static int LandingPage(float contentX, float pageWidth, int previousPage, float lastDeltaX, int lastPage);

    float PageWidth() const { return _pageWidth; }
    int Page() const { return _page; }

    void Start() override;

private:
    void OnEndDrag();

    ScrollRect* _scroll = nullptr;
    float _pageWidth = 100.0f;
    int _page = 0;
};

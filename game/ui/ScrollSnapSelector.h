#pragma once
// A scroll view that settles on pages: the pages sit at even steps of the normalised position
// (three across and three down unless set), and after a drag the view glides to the page
// nearest where it was let go. Put it beside a ScrollRect.
#include "engine/core/Component.h"

class ScrollRect;

class ScrollSnapSelector : public Component {
public:
    static constexpr float SNAP_EPSILON = 0.009f;   // closer than this to the page and it is there

    int horizontalPages = 3;
    int verticalPages = 3;
    float smooth = 10.0f;               // glide rate (1/s)
    bool forcePositionUpdate = false;   // set to glide to the page indices as they are now
    int hIndex = 0, vIndex = 0;

    // The page a normalised position falls on: the nearest step (a half goes to the even one),
    // within 0..pages-1.
    static int PageIndex(float normalized, float perPage, int pages);
    // One frame of the glide from current to target.
    static float Glide(float current, float target, float smooth, float dt);

    glm::vec2 Target() const { return _target; }

    void Start() override;
    void Update() override;

private:
    bool Paged(bool scrolls, int pages) const { return scrolls && pages > 1; }
    glm::vec2 SnapPosition() const;
    void OnEndDrag();

    ScrollRect* _scroll = nullptr;
    float _hPerPage = 1.0f, _vPerPage = 1.0f;
    glm::vec2 _target{0.0f};
};

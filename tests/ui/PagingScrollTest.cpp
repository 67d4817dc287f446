// The paging rules of the two paging scroll views.
#include <gtest/gtest.h>

#include "engine/ui/ScrollRect.h"
#include "game/ui/PageScrollRect.h"
#include "game/ui/ScrollSnapSelector.h"
#include "tests/engine/ui/UiTestSupport.h"

TEST(ScrollSnapSelectorRules, ALetGoViewSettlesOnTheNearestPage) {
    // Three pages: 0, 0.5 and 1.
    struct Case {
        float normalized;
        int page;
    };
    for (Case c : {Case{0.0f, 0}, Case{0.24f, 0}, Case{0.25f, 0}, Case{0.26f, 1}, Case{0.75f, 2}, Case{0.74f, 1},
                   Case{1.0f, 2}, Case{1.3f, 2}, Case{-0.2f, 0}})
        EXPECT_EQ(ScrollSnapSelector::PageIndex(c.normalized, 0.5f, 3), c.page) << c.normalized;
    // A half goes to the even page: 1.5 steps is page 2, 2.5 steps page 2 of five.
    EXPECT_EQ(ScrollSnapSelector::PageIndex(0.375f, 0.25f, 5), 2);
    EXPECT_EQ(ScrollSnapSelector::PageIndex(0.625f, 0.25f, 5), 2);
}

TEST(ScrollSnapSelectorRules, TheGlideClosesInAndLandsWithinASmallStep) {
    EXPECT_FLOAT_EQ(ScrollSnapSelector::Glide(0.0f, 1.0f, 10.0f, 0.05f), 0.5f);
    EXPECT_FLOAT_EQ(ScrollSnapSelector::Glide(0.992f, 1.0f, 10.0f, 0.001f), 1.0f) << "under 0.009 off: there";
    EXPECT_FLOAT_EQ(ScrollSnapSelector::Glide(0.98f, 1.0f, 10.0f, 0.01f), 0.982f) << "0.02 off: a step";
    EXPECT_FLOAT_EQ(ScrollSnapSelector::Glide(0.5f, 0.0f, 10.0f, 1.0f), 0.0f) << "never overshoots";
    float x = 0.0f;
    int frames = 0;
    for (; x != 0.5f && frames < 200; ++frames) x = ScrollSnapSelector::Glide(x, 0.5f, 10.0f, 1.0f / 60.0f);
    EXPECT_EQ(x, 0.5f);
    EXPECT_LT(frames, 60);
}

TEST(PageScrollRectRules, ALetGoRowLandsOnACellAndAFlickTurnsThePage) {
    // Cells 200 wide with 20 between: pages at 0, -220, -440, ... down to page -4.
    struct Case {
        float contentX;
        int previous;
        float lastDeltaX;
        int page;
    };
    for (Case c : {Case{-100.0f, 0, 0.0f, 0},      // under half a page: back
                   Case{-120.0f, 0, 0.0f, -1},     // past half: on
                   Case{-110.0f, 0, 0.0f, 0},      // exactly half: the even page
                   Case{-330.0f, -1, 0.0f, -2},    // 1.5 pages: the even one
                   Case{-50.0f, 0, -5.0f, -1},     // a flick left turns to the next
                   Case{-50.0f, 0, -4.9f, 0},      // too short a last movement
                   Case{-230.0f, -1, 6.0f, 0},     // a flick right turns back
                   Case{-300.0f, 0, 8.0f, -1},     // landing elsewhere already: no extra turn
                   Case{-880.0f, -4, -9.0f, -4},   // the last page stays the last
                   Case{10.0f, 0, 9.0f, 0}})       // the first stays the first
        EXPECT_EQ(PageScrollRect::LandingPage(c.contentX, 220.0f, c.previous, c.lastDeltaX, -4), c.page)
            << c.contentX << " from " << c.previous << " moving " << c.lastDeltaX;
}

namespace {
// A 400 × 300 view over a 1280 × 300 row (880 to reach), dragged 60 pixels a frame to the left.
class PagingScrollViewTest : public UiTest {
protected:
    ScrollRect* MakeView() {
        Canvas* canvas = Canvas::Create("Canvas");
        ScrollRect* scroll = Box("Scroll", canvas->gameObject(), {400, 300})->gameObject()->AddComponent<ScrollRect>();
        scroll->Content()->sizeDelta = {1280, 300};
        scroll->vertical = false;
        return scroll;
    }
    void DragLeft(ScrollRect* scroll, int frames, float step = -60.0f) {
        glm::vec2 p = Center(scroll->gameObject());
        Input::InjectTouch(0, TouchPhase::Began, p);
        Frame();
        for (int i = 0; i < frames; ++i) {
            p.x += step;
            Input::InjectTouch(0, TouchPhase::Moved, p);
            Frame();
        }
        Input::InjectTouch(0, TouchPhase::Ended, p);
        Frame();
    }
};
}   // namespace

TEST_F(PagingScrollViewTest, TheSnapSelectorGlidesOntoThePageItWasLetGoNear) {
    ScrollRect* scroll = MakeView();
    auto* snap = scroll->gameObject()->AddComponent<ScrollSnapSelector>();
    Frame();
    DragLeft(scroll, 8);   // about a third of the way
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_EQ(snap->hIndex, 1);
    EXPECT_EQ(scroll->GetNormalizedPosition().x, 0.5f);
    snap->hIndex = 2;
    snap->forcePositionUpdate = true;
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_EQ(scroll->GetNormalizedPosition().x, 1.0f);
}

TEST_F(PagingScrollViewTest, ThePageScrollRectLandsOnACell) {
    ScrollRect* scroll = MakeView();
    auto* pages = scroll->gameObject()->AddComponent<PageScrollRect>();
    pages->cellWidth = 200;
    pages->spacing = 20;
    Frame();
    DragLeft(scroll, 3);   // a little past half a page
    EXPECT_EQ(pages->Page(), -1);
    EXPECT_EQ(scroll->ContentPosition().x, -220.0f);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(scroll->ContentPosition().x, -220.0f) << "it does not coast off the cell";
}

TEST_F(PagingScrollViewTest, AShortFlickStillTurnsThePage) {
    ScrollRect* scroll = MakeView();
    auto* pages = scroll->gameObject()->AddComponent<PageScrollRect>();
    pages->cellWidth = 200;
    pages->spacing = 20;
    Frame();
    DragLeft(scroll, 2, -40.0f);   // a quarter of a page, the finger still moving
    EXPECT_EQ(pages->Page(), -1);
    EXPECT_EQ(scroll->ContentPosition().x, -220.0f);
}

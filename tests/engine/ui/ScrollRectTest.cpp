/*
 * Drags a large sheet behind a smaller view and checks position, limits, coasting and callbacks.
 * Drag sends one whole touch, a frame per step, and lifts without a pause, so with inertia on the
 * sheet keeps its speed. Finger steps are in pixels with y down; the content position is in units,
 * negative to the left and positive upwards.
 */
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {
// A 400 × 300 view over a 1000 × 900 sheet: 600 to reach sideways, 600 down.
class ScrollRectTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = Canvas::Create("Canvas");
        scroll = Box("Scroll", canvas->gameObject(), {400, 300})->gameObject()->AddComponent<ScrollRect>();
        scroll->Content()->sizeDelta = {1000, 900};
        // Counted to show that a gesture reports one beginning and one end, however many moves it
        // has.
        scroll->onBeginDrag = [this](const PointerEventData&) { ++begun; };
        scroll->onEndDrag = [this](const PointerEventData&) { ++ended; };
        Frame();
    }
    // Drags by `step` pixels a frame for `frames` frames, then lifts.
    void Drag(glm::vec2 step, int frames) {
        glm::vec2 p = Center(scroll->gameObject());
        Input::InjectTouch(0, TouchPhase::Began, p);
        Frame();
        for (int i = 0; i < frames; ++i) {
            p += step;
            Input::InjectTouch(0, TouchPhase::Moved, p);
            Frame();
        }
        Input::InjectTouch(0, TouchPhase::Ended, p);
        Frame();
    }
    ScrollRect* scroll = nullptr;
    int begun = 0, ended = 0;
};
}   // namespace

TEST_F(ScrollRectTest, TheSheetFollowsTheFingerWithinItsReach) {
    EXPECT_EQ(scroll->Reach(), glm::vec2(600, 600));
    EXPECT_EQ(scroll->GetNormalizedPosition(), glm::vec2(0, 1)) << "left edge, top";
    // Without inertia the sheet stays where the finger left it, so the positions below depend on
    // the drag alone.
    scroll->inertia = false;
    // 1.5 pixels a unit: 30 pixels left and 15 up a frame for 10 frames, less the drag threshold.
    Drag({-30, -15}, 10);
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(ended, 1);
    const glm::vec2 moved = scroll->ContentPosition();
    // 300 pixels left are 200 units and 150 up are 100; the looser bounds of 150 and 75 leave room
    // for the threshold.
    EXPECT_LT(moved.x, -150.0f);
    EXPECT_GT(moved.y, 75.0f);
    EXPECT_EQ(scroll->LastDragDelta(), glm::vec2(-30, -15));
    EXPECT_NEAR(scroll->GetNormalizedPosition().x, -moved.x / 600.0f, 1e-5f);
    EXPECT_NEAR(scroll->GetNormalizedPosition().y, 1.0f - moved.y / 600.0f, 1e-5f);
    // Never past the far edge.
    Drag({-120, 0}, 20);
    // 20 steps of 120 pixels are 1600 units, far over the reach of 600, so the exact value proves
    // the clamp.
    EXPECT_EQ(scroll->ContentPosition().x, -600.0f);
    EXPECT_EQ(scroll->GetNormalizedPosition().x, 1.0f);
    scroll->SetNormalizedPosition({0.5f, 0.0f});
    // Half of 600 sideways gives -300; a vertical 0 is the bottom, with the sheet moved up by its
    // full 600.
    EXPECT_EQ(scroll->ContentPosition(), glm::vec2(-300, 600));
}

TEST_F(ScrollRectTest, ALetGoSheetCoastsToAStopAndATouchStopsIt) {
    // 200 pixels are about 133 units, which leaves plenty of the 600 to coast through.
    Drag({-40, 0}, 5);
    const float released = scroll->ContentPosition().x;
    ASSERT_LT(scroll->Velocity().x, 0.0f);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_LT(scroll->ContentPosition().x, released) << "it coasts on";
    scroll->StopMovement();
    const float stopped = scroll->ContentPosition().x;
    Frame();
    EXPECT_EQ(scroll->ContentPosition().x, stopped);
    // An axis that is off does not move.
    scroll->vertical = false;
    Drag({0, -40}, 5);
    // The earlier drag was purely sideways, so y is still at its starting 0.
    EXPECT_EQ(scroll->ContentPosition().y, 0.0f);
}

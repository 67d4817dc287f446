/*
 * Injects touches, mouse, keys and text into the global input state and reads it back through
 * Input and AppUtil. The tests follow one rhythm: inject, assert what the current frame sees, then
 * tick the engine, which closes the frame. Closing is what turns Began into Stationary, drops
 * ended touches and clears one-frame values, so an assert means something different on either side
 * of Frame(). Because the state is static, the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/core/AppUtil.h"
#include "tests/engine/EngineTestSupport.h"

namespace {
class InputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        // AppUtil keeps the last real touch in a static of its own. The AppUtil test leaves it at
        // (210, 300, 0), which would otherwise be there when the next test starts.
        AppUtil::TouchPosition = glm::vec3(0.0f);
        EngineTest::TearDown();
    }
    // Events injected before a frame are what that frame sees; the engine closes the frame.
    static void Frame() { Engine::Tick(1.0f / 60.0f); }
};
}   // namespace

TEST_F(InputTest, TouchPhasesAdvanceOneFrameAtATime) {
    Input::InjectTouch(3, TouchPhase::Began, {100, 200});
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary) << "no news: the finger rests";
    Frame();
    Input::InjectTouch(3, TouchPhase::Moved, {110, 190});
    // The second move lands in the same frame, so the delta adds up from where the frame began:
    // (130, 180) minus (100, 200) is (30, -20). Measuring from the previous event would give only
    // (20, -10).
    Input::InjectTouch(3, TouchPhase::Moved, {130, 180});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(130, 180));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(30, -20)) << "movement over the whole frame";
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));
    Input::InjectTouch(3, TouchPhase::Ended, {131, 180});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0) << "an ended touch is seen for exactly one frame";
}

TEST_F(InputTest, ATapWithinOneFrameIsStillSeenBeganThenEnded) {
    Input::InjectTouch(0, TouchPhase::Began, {10, 10});
    // The lift is held back until the next frame. If it replaced Began at once, code that polls
    // once a frame would never see the press.
    Input::InjectTouch(0, TouchPhase::Ended, {12, 10});
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(12, 10));
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, AFingerComingDownAgainCancelsItsOldTouch) {
    Input::InjectTouch(1, TouchPhase::Began, {5, 5});
    Frame();
    Input::InjectTouch(1, TouchPhase::Began, {50, 50});   // the lift was never reported
    // Both entries now carry finger 1: the old touch stays at index 0 for one last frame and the
    // new one is added behind it.
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // A search that took the first entry with finger 1 would move the cancelled touch instead.
    Input::InjectTouch(1, TouchPhase::Moved, {60, 50});
    EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(60, 50)) << "news go to the new touch";
    Frame();
    // The cancelled entry went when the frame closed, so the new touch has moved from index 1 to
    // index 0.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, BeginFrameAfterTheEngineClosedTheFrameChangesNothing) {
    Input::InjectTouch(1, TouchPhase::Began, {5, 5});
    Frame();
    Input::InjectTouch(1, TouchPhase::Ended, {5, 5});
    Engine::Tick(1.0f / 60.0f);   // closes the frame: the touch is gone
    Input::InjectTouch(2, TouchPhase::Began, {7, 7});
    // Closing the frame a second time would turn finger 2 from Began to Stationary before anyone
    // had read it.
    Input::BeginFrame();   // already closed by the engine: keeps the new touch's Began
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

TEST_F(InputTest, MouseStandsInForTheFirstTouchOnlyWithoutRealTouches) {
    Input::InjectMouseButton(0, true, {50, 60});
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Input::MOUSE_FINGER_ID);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // The button went down at (50, 60), so moving to (70, 60) gives a delta of (20, 0).
    Input::InjectMouseMove({70, 60});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(20, 0));
    Input::InjectTouch(0, TouchPhase::Began, {300, 300});
    ASSERT_EQ(Input::TouchCount(), 1) << "a real touch replaces the mouse";
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    Frame();
    // The cancelled finger still counts as a real touch until this frame closes, and only then can
    // the mouse stand in again.
    Input::InjectTouch(0, TouchPhase::Canceled, {300, 300});
    Frame();
    // The button was held all through the real touch, so its release still reads as the end of a
    // mouse touch.
    Input::InjectMouseButton(0, false, {70, 60});
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    // The switch affects only the touch made from the mouse; the button itself can still be read.
    Input::mouseAsTouch = false;
    Input::InjectMouseButton(0, true, {1, 1});
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(InputTest, KeysWheelAndTextLastOneFrame) {
    Input::InjectKey(Key::Escape, true);
    // The release waits a frame, as with a tap: the key reads as down and held now, and as up only
    // after Frame().
    Input::InjectKey(Key::Escape, false);   // pressed and released between two frames
    Input::InjectWheel(1.5f);
    Input::InjectText("う");
    Input::InjectTextEditing("さぎ", 1);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    EXPECT_FALSE(Input::GetKeyUp(Key::Escape));
    EXPECT_FLOAT_EQ(Input::MouseScrollDelta(), 1.5f);
    EXPECT_EQ(Input::InputString(), "う");
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_FLOAT_EQ(Input::MouseScrollDelta(), 0.0f);
    EXPECT_EQ(Input::InputString(), "");
    EXPECT_EQ(Input::CompositionString(), "さぎ") << "a composition lasts until the input method changes it";
    EXPECT_EQ(Input::CompositionCursor(), 1);
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(Key::Escape));
    // Committed text clears the composition at once, without waiting for the frame to close.
    Input::InjectText("さぎ");
    EXPECT_EQ(Input::CompositionString(), "") << "committing ends the composition";
}

TEST_F(InputTest, AppUtilReadsTheFirstTouchAndFallsBackToTheMouse) {
    // One frame of a running story. The rows share state and must stay in order: the button
    // pressed in the second row stays down under the finger rows until "mouse up" releases it.
    struct Step {
        const char* what;
        std::function<void()> inject;
        TouchInfo phase;
        glm::vec3 position;
    };
    const Step steps[] = {
        {"nothing", [] {}, TouchInfo::None, {0, 0, 0}},
        {"mouse down",
         [] {
             Input::InjectMouseButton(0, true, {40, 50});
         },
         TouchInfo::Began,
         {40, 50, 0}},
        {"mouse held and moved",
         [] {
             // AppUtil reports a held mouse button as Stationary even while it moves, though the
             // position follows. Input::GetTouch reports Moved for the same event.
             Input::InjectMouseMove({45, 50});
         },
         TouchInfo::Stationary,
         {45, 50, 0}},
        {"finger down",
         [] {
             // The button is still down at (45, 50), but a real touch takes precedence for both
             // phase and position.
             Input::InjectTouch(7, TouchPhase::Began, {200, 300});
         },
         TouchInfo::Began,
         {200, 300, 0}},
        {"finger moves",
         [] {
             Input::InjectTouch(7, TouchPhase::Moved, {210, 300});
         },
         TouchInfo::Moved,
         {210, 300, 0}},
        {"finger lifts",
         [] {
             Input::InjectTouch(7, TouchPhase::Ended, {210, 300});
         },
         TouchInfo::Ended,
         {210, 300, 0}},
        {"mouse up",
         [] {
             // Finger 7 was dropped when the previous row's frame closed, so AppUtil is back to
             // reading the mouse.
             Input::InjectMouseButton(0, false, {45, 50});
         },
         TouchInfo::Ended,
         {45, 50, 0}},
        {"all quiet", [] {}, TouchInfo::None, {0, 0, 0}},
    };
    for (const Step& s : steps) {
        s.inject();
        EXPECT_EQ(AppUtil::GetTouch(), s.phase) << s.what;
        EXPECT_EQ(AppUtil::GetTouchPosition(), s.position) << s.what;
        Frame();
    }
    // The mouse was released at (45, 50) after the finger had lifted, so a remembered mouse
    // position would show up here.
    EXPECT_EQ(AppUtil::TouchPosition, glm::vec3(210, 300, 0)) << "only real touches are remembered";
}

TEST_F(InputTest, TouchWorldPositionGoesThroughTheCamera) {
    Screen::SetSize(800, 600);
    SceneObject* eye = SceneObject::Create("Camera");
    eye->localPosition = {1, 2, 3};
    Camera* camera = eye->AddComponent<Camera>();
    // This is the centre of the 800 by 600 screen. Touch positions have z = 0, so the point is
    // taken at no depth in front of the camera.
    Input::InjectTouch(0, TouchPhase::Began, {400, 300});
    EXPECT_EQ(AppUtil::GetTouchWorldPosition(camera), glm::vec3(1, 2, 3)) << "distance 0: the camera's own place";
    EXPECT_EQ(AppUtil::GetTouchWorldPosition(nullptr), glm::vec3(0.0f));
    // The screen size is global, so 800 by 600 must not be left for later tests.
    Screen::SetSize(0, 0);
}

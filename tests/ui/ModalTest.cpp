/*
 * Exercises dialogs that share one close button, plus a toast, a price label and the widgets that
 * follow the screen. Opening a dialog puts it on the button's `_modals` stack and shows the
 * button; closing takes it off, and the button hides once the stack is empty. The fixture builds
 * the container and the button, each test adds and opens its own dialogs, and time passes only
 * through `Engine::Tick`. The player record, the screen values and the window flags are global, so
 * a test that changes them affects later ones unless they are put back.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Screen.h"
#include "engine/render/Bloom.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progress/PlayerData.h"
#include "game/ui/CloseButton.h"
#include "game/ui/Modal.h"
#include "game/ui/SafeAreaPanel.h"
#include "game/ui/StatusBarController.h"
#include "game/ui/TextAnimation.h"
#include "game/ui/UICanvasInitializer.h"
#include "game/ui/WarningToast.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/TempDataDir.h"

namespace {
// Counts what a close sets off. `OnDisable` calls the base first, so the dialog's real hiding
// behaviour still runs; `CloseCallBack` replaces the base version outright.
class TestModal : public Modal {
public:
    int callBacks = 0;
    int hidden = 0;
    void CloseCallBack() override { ++callBacks; }
    void OnDisable() override {
        Modal::OnDisable();
        ++hidden;
    }
};

class ModalTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // At 150 a close leaves the tutorial step alone, unlike at 52, where it moves on to 53.
        PlayerData::Instance()->_tutorialState = 150;

        container = SceneObject::Create(Modal::CONTAINER_NAME);
        SceneObject* buttonObject = SceneObject::Create("CloseButton");
        // Starts hidden, so a test that finds it active knows that opening a dialog showed it.
        buttonObject->SetActive(false);
        buttonObject->AddComponent<Canvas>();
        closeButton = buttonObject->AddComponent<CloseButton>();
    }
    void TearDown() override {
        // The size is static and outlives the scene; zero restores the headless state that the
        // screen test expects at its start.
        Screen::SetSize(0, 0);
        EngineTest::TearDown();   // the record goes back through the data folder's global reset
    }

    // The dialog is made inactive, so the button and any further parts can be set before `Open`
    // activates it for the first time. Being children of the container, dialogs are also within
    // reach of the back key.
    TestModal* MakeModal(const std::string& name, bool withCloseButton = true) {
        SceneObject* o = SceneObject::Create(name, container);
        o->SetActive(false);
        auto* modal = o->AddComponent<TestModal>();
        if (withCloseButton) modal->_innerValue._closeButton = closeButton;
        return modal;
    }
    static void Open(Modal* modal) { modal->gameObject()->SetActive(true); }
    // Lists the dialogs from the bottom of the stack to the top. The sizes are compared first,
    // which keeps the indexing below in range.
    bool StackIs(std::initializer_list<Modal*> expected) const {
        if (closeButton->_modals.size() != expected.size()) return false;
        size_t i = 0;
        for (Modal* m : expected)
            if (closeButton->_modals[i++].Get() != m) return false;
        return true;
    }
    // Plays whole frames of 0.05 s. The small slack stops float rounding from adding a frame:
    // `Run(0.1f)` ticks at t = 0 and 0.05, then ends.
    static void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) Engine::Tick(0.05f);
    }

    SceneObject* container = nullptr;
    CloseButton* closeButton = nullptr;

private:
    // A fixture member, so it is destroyed only after `TearDown` has run.
    TempDataDir _data{"modal"};
};

TEST_F(ModalTest, ClosingTheLowerDialogLeavesTheUpperOneOpen) {
    TestModal* selection = MakeModal("Selection");
    TestModal* confirm = MakeModal("Confirm");
    Open(selection);
    Open(confirm);
    ASSERT_TRUE(StackIs({selection, confirm}));
    EXPECT_TRUE(closeButton->gameObject()->ActiveSelf());

    // Closes the bottom entry directly, so removal has to find the dialog itself and not just pop
    // the top.
    selection->Close(false);
    EXPECT_FALSE(selection->IsShown());
    EXPECT_TRUE(confirm->IsShown());
    EXPECT_TRUE(StackIs({confirm}));
    EXPECT_TRUE(closeButton->gameObject()->ActiveSelf());
    EXPECT_EQ(selection->callBacks, 1);
    EXPECT_EQ(confirm->callBacks, 0);

    closeButton->Close(false);   // the button closes what is left on top
    EXPECT_FALSE(confirm->IsShown());
    EXPECT_TRUE(StackIs({}));
    EXPECT_FALSE(closeButton->gameObject()->ActiveSelf());

    closeButton->Close(false);   // empty stack: nothing happens
    EXPECT_EQ(confirm->callBacks, 1);
}

TEST_F(ModalTest, CloseButtonClosesTheTopAndTheBackKeyTheFirstShown) {
    TestModal* first = MakeModal("First");
    TestModal* second = MakeModal("Second");
    Open(first);
    Open(second);
    closeButton->Close(false);
    EXPECT_TRUE(first->IsShown());
    EXPECT_FALSE(second->IsShown());

    // Opened in the other order, the back key still takes the first shown in the container,
    // and closes that one, not the top of the stack.
    Open(second);
    // `second` was reopened last and is on top, so closing `first` next proves that the back key
    // ignores the stack order.
    ASSERT_TRUE(StackIs({first, second}));
    EXPECT_TRUE(Modal::CloseFirstShown());
    EXPECT_FALSE(first->IsShown());
    EXPECT_TRUE(second->IsShown());
    EXPECT_TRUE(StackIs({second}));
    EXPECT_TRUE(Modal::CloseFirstShown());
    // Nothing is shown any more, which the return value reports.
    EXPECT_FALSE(Modal::CloseFirstShown());
    EXPECT_FALSE(closeButton->gameObject()->ActiveSelf());
}

TEST_F(ModalTest, CallBackRunsUnlessDisabledAndTheCloseBehaviourAlways) {
    for (bool withButton : {true, false})
        for (bool disable : {false, true}) {
            SCOPED_TRACE(std::string(withButton ? "button " : "plain ") + (disable ? "silent" : "with call-back"));
            TestModal* modal = MakeModal("Dialog", withButton);
            Open(modal);
            modal->Close(disable);
            EXPECT_EQ(modal->callBacks, disable ? 0 : 1);
            // Hiding runs exactly once in all four combinations, with or without a button and even
            // when the call-back is suppressed.
            EXPECT_EQ(modal->hidden, 1);
            EXPECT_FALSE(modal->IsShown());
        }
}

TEST_F(ModalTest, ShowingAgainDoesNotRegisterTwice) {
    TestModal* modal = MakeModal("Dialog");
    Open(modal);
    modal->gameObject()->SetActive(false);   // hidden without closing
    Open(modal);
    // The size check in `StackIs` is what would catch a duplicate entry.
    EXPECT_TRUE(StackIs({modal}));
}

TEST_F(ModalTest, FrameSpringsWhenTheDialogOpens) {
    TestModal* modal = MakeModal("Dialog");
    SceneObject* frameObject = SceneObject::Create("Frame", modal->gameObject());
    // Must be set before `Open`, since opening is what starts the spring.
    modal->_innerValue._frame = frameObject->AddComponent<Image>();
    Open(modal);
    Run(0.1f);
    // Two frames in, the frame is a tenth too large; by 0.3 s it is back at exactly its own size.
    EXPECT_NEAR(frameObject->localScale.x, 1.1f, 1e-3f);
    Run(0.2f);
    EXPECT_FLOAT_EQ(frameObject->localScale.x, 1.0f);
}

TEST_F(ModalTest, BackdropTurnsTheCameraGlowOnWhileOpen) {
    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    Bloom* bloom = cameraObject->AddComponent<Bloom>();
    bloom->SetEnabled(false);
    TestModal* plain = MakeModal("Plain");
    TestModal* backdrop = MakeModal("Backdrop");
    // A child with this name is all that sets the two dialogs apart, and so what turns the glow
    // on.
    SceneObject::Create("Panel", backdrop->gameObject());
    Open(plain);
    EXPECT_FALSE(bloom->IsEnabled());
    Open(backdrop);
    EXPECT_TRUE(bloom->IsEnabled());
    backdrop->Close(true);
    // The glow goes although `plain` is still open, and although the call-back was disabled.
    EXPECT_FALSE(bloom->IsEnabled());
}

TEST_F(ModalTest, TutorialDecidesTheButtonsOrderAndStepFiftyTwoAdvances) {
    struct Case {
        int state;
        int sorting;
        int after;   // tutorial step after one close
    } cases[] = {{10, 1, 10}, {51, 3, 51}, {52, 1, 53}, {150, 3, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Set before the dialog opens, because the sorting order is checked right after opening,
        // before the close can advance the step.
        PlayerData::Instance()->_tutorialState = c.state;
        TestModal* modal = MakeModal("Dialog");
        Open(modal);
        EXPECT_EQ(closeButton->GetComponent<Canvas>()->sortingOrder, c.sorting);
        closeButton->Close(false);
        EXPECT_EQ(PlayerData::Instance()->_tutorialState, c.after);
    }
}

class WarningToastTest : public ModalTest {
protected:
    void SetUp() override {
        ModalTest::SetUp();
        SceneObject* o = SceneObject::Create("WarningToast");
        o->SetActive(false);
        SceneObject::Create("Text", o)->AddComponent<Text>();
        toast = o->AddComponent<WarningToast>();
    }
    WarningToast* toast = nullptr;
};

TEST_F(WarningToastTest, ShownAgainWithinItsTimeStaysTheFullTime) {
    for (bool hiddenBetween : {false, true}) {
        SCOPED_TRACE(hiddenBetween ? "hidden, then shown again" : "shown again while visible");
        toast->SetText("first");
        toast->Show();
        Run(1.5f);
        if (hiddenBetween) toast->gameObject()->SetActive(false);
        toast->SetText("second");
        toast->Show();
        // The second show comes at 1.5 s. A timer left from the first would hide the toast at
        // about 2 s, well before this check at 3.4 s; at 3.6 s it must be gone.
        Run(1.9f);
        EXPECT_TRUE(toast->gameObject()->ActiveSelf());
        Run(0.2f);
        EXPECT_FALSE(toast->gameObject()->ActiveSelf());
    }
}

TEST_F(ModalTest, PriceErrorStaysRedHalfASecondAfterTheLastTap) {
    SceneObject* o = SceneObject::Create("Price");
    Text* label = o->AddComponent<Text>();
    auto* animation = o->AddComponent<TextAnimation>();
    Engine::Tick(0.05f);
    EXPECT_EQ(label->color, TextAnimation::NORMAL_COLOR);
    animation->Error();
    Run(0.3f);
    animation->Error();
    Run(0.4f);
    // This is 0.7 s after the first error but 0.4 s after the second, so the later tap must have
    // restarted the time. Another 0.15 s passes the half second.
    EXPECT_EQ(label->color, TextAnimation::ERROR_COLOR);
    Run(0.15f);
    EXPECT_EQ(label->color, TextAnimation::NORMAL_COLOR);
}

TEST_F(ModalTest, ScreenWidgetsFollowTheScreen) {
    // Headless, no screen size: the safe-area panel spans its parent, no division by zero.
    Canvas* canvas = Canvas::Create("Canvas");
    SceneObject* panel = RectTransform::Create("SafeArea", canvas->gameObject())->gameObject();
    panel->AddComponent<SafeAreaPanel>();
    Engine::Tick(0.05f);
    RectTransform* rt = RectTransform::Of(panel);
    EXPECT_EQ(rt->anchorMin, glm::vec2(0.0f));
    EXPECT_EQ(rt->anchorMax, glm::vec2(1.0f));

    Screen::SetSize(1000, 2000);
    Screen::safeArea = {0, 100, 1000, 1800};
    Engine::Tick(0.05f);
    // The safe area runs from 100 to 1900 of 2000 pixels: 100 / 2000 = 0.05 and 1900 / 2000 =
    // 0.95.
    EXPECT_NEAR(rt->anchorMin.y, 0.05f, 1e-6f);
    EXPECT_NEAR(rt->anchorMax.y, 0.95f, 1e-6f);

    // Turning the screen switches the reference resolution on the next frame.
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    canvas->gameObject()->AddComponent<UICanvasInitializer>();
    Engine::Tick(0.05f);
    EXPECT_EQ(scaler->referenceResolution, glm::vec2(720, 1280));
    Screen::SetSize(2000, 1000);
    Engine::Tick(0.05f);
    EXPECT_EQ(scaler->referenceResolution, glm::vec2(1280, 720));
    // Only a screen held exactly portrait gets the portrait reference; what the device reports
    // counts while it agrees with the screen's shape (a desktop window keeps its own).
    using O = ScreenOrientation;
    struct Turn {
        glm::ivec2 size;
        O reported;
        bool portrait;
    } turns[] = {{{1000, 2000}, O::Portrait, true},
                 {{1000, 2000}, O::PortraitUpsideDown, false},
                 {{1000, 2000}, O::Unknown, true},
                 {{1000, 2000}, O::LandscapeLeft, true},
                 {{2000, 1000}, O::LandscapeRight, false},
                 {{2000, 1000}, O::Portrait, false},
                 {{1000, 2000}, O::PortraitUpsideDown, false}};
    // Upside-down portrait on a tall screen agrees with the shape, so it counts and gives the
    // landscape reference. A landscape report on the same screen disagrees and is ignored, leaving
    // the portrait one.
    for (const Turn& t : turns) {
        Screen::SetSize(t.size.x, t.size.y);
        Screen::reportedOrientation = t.reported;
        Engine::Tick(0.05f);
        EXPECT_EQ(scaler->referenceResolution, t.portrait ? glm::vec2(720, 1280) : glm::vec2(1280, 720))
            << t.size.x << "x" << t.size.y << " reported " << int(t.reported);
    }
    // Static like the size, but `TearDown` does not reset it.
    Screen::reportedOrientation = O::Unknown;

    StatusBarController::windowFlags = StatusBarController::FLAG_FULLSCREEN;
    StatusBarController::Show();
    // Compared as a whole value, so the fullscreen flag must be cleared and not merely joined by
    // the other; `Hide` does the reverse.
    EXPECT_EQ(StatusBarController::windowFlags, StatusBarController::FLAG_FORCE_NOT_FULLSCREEN);
    StatusBarController::Hide();
    EXPECT_EQ(StatusBarController::windowFlags, StatusBarController::FLAG_FULLSCREEN);
    StatusBarController::windowFlags = 0;
}
}   // namespace

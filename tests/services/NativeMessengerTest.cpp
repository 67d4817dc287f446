// The native messages: one object per message, gone once it is dismissed; the adapter by
// platform; an alert's call-back only when the alert is closed (at once when only logged).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/services/NativeMessenger.h"
#include "game/services/NativeMessengerAlertModal.h"
#include "game/services/PlatformInfo.h"
#include "game/ui/Modal.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/TempDataDir.h"

namespace {
// Objects are named by a running number and shown messages are logged, both in static state. SetUp
// clears them so each test can count on names starting at NativeMessenger_0.
class NativeMessengerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        NativeMessenger::counter = 0;
        EditorMessageAdapter::ClearShown();
    }
    void TearDown() override {
        // Put back because an alert takes a different path in a window than without one.
        PlatformInfo::SetWindowed(false);
        EngineTest::TearDown();
    }
    TempDataDir data{"messenger"};
};
}   // namespace

TEST_F(NativeMessengerTest, EachToastIsAnObjectOfItsOwnGoneAfterTheFrame) {
    for (const char* text : {"a", "b", "c"}) NativeMessenger::ShowToast(text);
    // Looked up before any Tick: the toasts are already dismissed, but their objects are removed
    // only when the frame runs.
    for (const char* name : {"NativeMessenger_0", "NativeMessenger_1", "NativeMessenger_2"})
        EXPECT_NE(SceneObject::Find(name), nullptr) << name << " lives to the end of the frame";
    Engine::Tick(0.05f);
    for (const char* name : {"NativeMessenger_0", "NativeMessenger_1", "NativeMessenger_2"})
        EXPECT_EQ(SceneObject::Find(name), nullptr) << name;
    EXPECT_EQ(EditorMessageAdapter::Shown(), (std::vector<std::string>{"ShowToast:a", "ShowToast:b", "ShowToast:c"}));
    EXPECT_EQ(NativeMessenger::counter, 3);
}

TEST_F(NativeMessengerTest, TheAdapterFollowsThePlatform) {
    using A = NativeMessenger::Adapter;
    struct Case {
        bool mobile, windowed;
        A adapter;
    };
    // Being mobile decides first, so windowed makes a difference only on a desktop.
    for (Case c : {Case{true, true, A::Phone}, Case{true, false, A::Phone}, Case{false, true, A::Desktop},
                   Case{false, false, A::Log}})
        EXPECT_EQ(NativeMessenger::Choose(c.mobile, c.windowed), c.adapter) << c.mobile << c.windowed;
    EXPECT_FALSE(PlatformInfo::IsMobile()) << "a desktop build";
}

TEST_F(NativeMessengerTest, AnAlertCallsBackWhenItIsClosed) {
    int called = 0;
    NativeMessenger::ShowAlert("logged", [&] { ++called; });
    EXPECT_EQ(called, 1) << "without a window the alert is only logged and dismissed at once";

    // In a window it waits for the dialog's OK; the object stays until then.
    PlatformInfo::SetWindowed(true);
    // The dialog needs its container canvas, so this comes before the alert is shown.
    Canvas::Create(Modal::CONTAINER_NAME, 10);
    NativeMessenger::ShowAlert("read me", [&] { ++called; });
    auto* alert = NativeMessengerAlertModal::Get();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->IsShown());
    // The same tick that removed the dismissed toasts leaves this object alone, since its alert is
    // still open. The logged alert took number 0, so this one is NativeMessenger_1.
    Engine::Tick(0.05f);
    EXPECT_EQ(called, 1);
    EXPECT_NE(SceneObject::Find("NativeMessenger_1"), nullptr);
    // Closing runs the callback at once, while the object itself goes with the next Tick.
    alert->Close(false);
    EXPECT_EQ(called, 2);
    Engine::Tick(0.05f);
    EXPECT_EQ(SceneObject::Find("NativeMessenger_1"), nullptr);
    EXPECT_FALSE(alert->IsShown());
}

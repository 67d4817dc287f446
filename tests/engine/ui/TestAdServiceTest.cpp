// The desktop's test advertisement: its load reports from a worker thread and reaches the main
// thread through the queue; the card takes the focus while it plays, pays only when watched to
// the end, and goes when closed.
#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/TestAdService.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {
using Type = RewardedAdEvent::Type;

class FocusLog : public Component {
public:
    std::vector<bool> changes;
    void OnApplicationFocus(bool hasFocus) override { changes.push_back(hasFocus); }
};

class TestAdServiceTest : public UiTest {
protected:
    // The types reported so far, as the main thread's poll takes them.
    std::vector<Type> Take(TestAdService& ads) {
        for (const RewardedAdEvent& e : ads.TakeEvents()) taken.push_back(e.type);
        return taken;
    }
    // Waits (real time) until the worker's load arrives on this thread.
    bool WaitLoaded(TestAdService& ads) {
        for (int i = 0; i < 5000; ++i) {
            for (Type t : Take(ads))
                if (t == Type::Loaded) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    std::vector<Type> taken;
};
}   // namespace

TEST_F(TestAdServiceTest, TheLoadComesFromAWorkerThreadAndTheCardPaysOnlyWhenWatched) {
    auto* focus = SceneObject::Create("Focus")->AddComponent<FocusLog>();
    TestAdService ads(0.01f, 1.0f);
    for (bool watch : {true, false}) {
        SCOPED_TRACE(watch ? "watched" : "closed early");
        taken.clear();
        focus->changes.clear();
        ads.Load("unit");
        ASSERT_TRUE(WaitLoaded(ads));
        EXPECT_NE(ads.LoaderThread(), std::this_thread::get_id());
        EXPECT_NE(ads.LoaderThread(), std::thread::id());
        EXPECT_TRUE(ads.IsLoaded());

        ads.Show();
        ASSERT_NE(ads.Card(), nullptr);
        EXPECT_FALSE(ads.IsLoaded());
        EXPECT_EQ(focus->changes, std::vector<bool>{false}) << "the program is in the background";
        for (int i = 0; i < (watch ? 70 : 3); ++i) Frame();
        SceneObject* close = SceneObject::Find(TestAdService::CLOSE_NAME);
        ASSERT_NE(close, nullptr);
        Tap(Center(close));
        Frame();
        EXPECT_EQ(ads.Card(), nullptr);
        EXPECT_EQ(focus->changes, (std::vector<bool>{false, true}));
        const std::vector<Type> watched{Type::Loaded, Type::Opening, Type::Rewarded, Type::Closed};
        const std::vector<Type> closed{Type::Loaded, Type::Opening, Type::Closed};
        EXPECT_EQ(Take(ads), watch ? watched : closed);
    }
    ads.Show();   // nothing loaded
    EXPECT_EQ(Take(ads).back(), Type::FailedToShow);
}

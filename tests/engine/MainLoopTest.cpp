// The main loop: the clock rule in fixed-step play, a step that follows the quality setting,
// and the one normal quit however the play ends.
#include <memory>

#include "engine/app/MainLoop.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/Screen.h"
#include "tests/engine/EngineTestSupport.h"

namespace {
class MainLoopTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _rate = Screen::targetFrameRate;
        DeviceClock::SetNow(START_MS);
    }
    void TearDown() override {
        Screen::targetFrameRate = _rate;
        EngineTest::TearDown();
    }
    static constexpr int64_t START_MS = 1'798'000'000'000;

private:
    int _rate = 30;
};

struct QuitCounter : Component {
    static inline int quits = 0;
    void OnApplicationQuit() override { ++quits; }
};

// A window the player closes after `frames` frames.
class ClosingHost : public PlatformHost {
public:
    explicit ClosingHost(int frames) : _left(frames) {}
    bool BeginFrame() override { return _left-- > 0; }
    void Present() override {}
    double Seconds() const override { return 0.0; }
    void WaitUntil(double) override {}

private:
    int _left;
};
}   // namespace

TEST_F(MainLoopTest, FixedStepPlayMovesAFrozenClockByItsSecondsAtEveryFrameRate) {
    struct Case {
        int rate;
        bool followsQuality;   // the screenshot's step: one frame at the quality's rate
        bool play;             // through Play's ending, as --seconds does
        float seconds;
    };
    const Case cases[] = {
        {30, false, false, 1.0f}, {60, false, false, 1.0f}, {30, false, false, 90.0f},  {60, false, false, 90.0f},
        {30, true, true, 7.0f},   {60, true, true, 7.0f},   {60, true, false, 3600.0f}, {30, true, true, 0.5f},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        DeviceClock::SetNow(START_MS);
        Screen::targetFrameRate = c.rate;
        MainLoop loop(c.followsQuality ? MainLoop::Step::Fixed() : MainLoop::Step::Fixed(1.0f / float(c.rate)));
        if (c.play) {
            MainLoop::Ending ending;
            ending.seconds = c.seconds;
            EXPECT_EQ(loop.Play(ending), 0);
        } else {
            loop.RunSeconds(c.seconds);
        }
        EXPECT_EQ(DeviceClock::NowUtcMs() - START_MS, int64_t(c.seconds * 1000.0f))
            << c.seconds << " s at " << c.rate << " frames a second";
        EXPECT_EQ(loop.Frames(), int(c.seconds * float(c.rate))) << c.rate;
    }
}

TEST_F(MainLoopTest, TheStepFollowsAQualityChangeAndTheClockKeepsItsRemainder) {
    Screen::targetFrameRate = 30;
    MainLoop loop(MainLoop::Step::Fixed());
    loop.RunFrames(1);              // 33.33 ms: the clock shows 33, a third of a millisecond carried
    Screen::targetFrameRate = 60;   // the quality setting has loaded
    loop.RunSeconds(2.0f - 1.0f / 30.0f);
    EXPECT_EQ(loop.Frames(), 1 + 118);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 1.0f / 60.0f);
    EXPECT_EQ(DeviceClock::NowUtcMs() - START_MS, 2000);
}

TEST_F(MainLoopTest, EveryEndingQuitsOnceTheNormalWay) {
    struct Case {
        const char* what;
        int closesAfter;   // frames before the window closes; -1 never
        int frames;
        bool gameAsks;
        int framesPlayed;
    };
    const Case cases[] = {
        {"the frames asked for", -1, 5, false, 5},
        {"the window closed", 3, 10, false, 3},
        {"the game asked to quit", -1, 10, true, 1},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        QuitCounter::quits = 0;
        SceneObject::Create("Listener")->AddComponent<QuitCounter>();
        std::unique_ptr<PlatformHost> host;
        if (c.closesAfter >= 0) host = std::make_unique<ClosingHost>(c.closesAfter);
        MainLoop loop(MainLoop::Step::Fixed(0.1f), std::move(host));
        if (c.gameAsks) loop.OnStart([] { Engine::RequestQuit(); });
        MainLoop::Ending ending;
        ending.frames = c.frames;
        EXPECT_EQ(loop.Play(ending), 0) << c.what;
        loop.Quit();   // a second quit is not heard again
        EXPECT_EQ(loop.Frames(), c.framesPlayed) << c.what;
        EXPECT_EQ(QuitCounter::quits, 1) << c.what;
    }
}

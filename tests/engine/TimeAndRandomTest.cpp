/*
 * Checks that simulated frames move the engine's clocks by the right amounts and that the random
 * generator repeats its draws for the same seed. Both work through shared static state, so each
 * test sets the scale, clock or seed it depends on before it reads anything.
 */
#include <map>
#include <vector>

#include "engine/app/MainLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/DeviceClock.h"
#include "tests/engine/EngineTestSupport.h"

using TimeTest = EngineTest;

TEST_F(TimeTest, RunnerAdvancesFrameTimeAndAFrozenDeviceClock) {
    DeviceClock::SetNow(1'000'000);
    Time::timeScale = 0.5f;
    MainLoop runner(MainLoop::Step::Fixed(0.02f));
    runner.RunSeconds(1.0f);
    // One second in steps of 0.02 is 50 frames; at half scale each adds 0.01 to the scaled time.
    EXPECT_EQ(Time::frameCount, 50);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.02f);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.01f);
    EXPECT_NEAR(Time::unscaledTime, 1.0f, 1e-4);
    EXPECT_NEAR(Time::time, 0.5f, 1e-4);
    EXPECT_EQ(DeviceClock::NowUtcMs(), 1'001'000) << "the device clock follows real, unscaled time";
}

TEST(RandomTest, SeededSequencesReplayAndStayInRange) {
    Random::Seed(42);
    std::vector<int> first;
    for (int i = 0; i < 100; ++i) first.push_back(Random::Range(120, 300));
    Random::Seed(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(120, 300), first[size_t(i)]);

    std::map<int, int> counts;
    for (int i = 0; i < 30000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++counts[v];
        float f = Random::Range(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 2.0f);
    }
    // 30000 draws over three values average 10000 each, and the fixed seed keeps the counts the
    // same on each run.
    for (auto& [value, n] : counts) EXPECT_NEAR(n, 10000, 500) << value;
    EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its lower end";
}

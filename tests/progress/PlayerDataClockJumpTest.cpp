// A clock jumped forward and back: every time stored while it ran ahead lies in the future once it
// is back. A time more than a day ahead is taken as now, so each wait runs on from there instead of
// until the clock catches up; a time less than a day ahead keeps the usual formulas.
#include <gtest/gtest.h>

#include "tests/progress/RulesTestEnv.h"

namespace {
using ClockJumpTest = RulesTestEnv;
constexpr int DAY = 86400;

TEST_F(ClockJumpTest, EveryWaitRunsOnFromNowOnceTheClockIsBack) {
    for (int ahead : {30 * DAY, DAY + 1}) {
        PlayerData pd = Fresh();
        pd.StartGrazing(0);
        SetClock(NOW_S + ahead);
        pd.SpawnBalloon();
        pd.StartFeverTime();
        pd.ResetAdMovie();
        pd.StartFoodTime(0, 1, 1);
        pd.AddHungry(0, 100);
        pd.AddMood(0, 100);
        const int spawn = pd.GetSpawnTime();

        SetClock(NOW_S);   // back
        EXPECT_FALSE(pd.CanSpawnBalloon()) << ahead;
        EXPECT_FALSE(pd.IsShowAdMovie()) << ahead;
        EXPECT_FALSE(pd.IsReadyFeverTime()) << ahead;
        EXPECT_EQ(pd.GetFeverTime(), 0) << ahead;
        EXPECT_EQ(pd.GetSpawnSec(0), spawn) << ahead << ": the visitor's wait starts again";
        EXPECT_TRUE(pd.HaveFood(0)) << ahead;
        EXPECT_EQ(pd.GetHungryNum(0), 100) << ahead;
        EXPECT_EQ(pd.GetMoodNum(0), 100) << ahead;

        SetClock(NOW_S + 1);
        EXPECT_TRUE(pd.CanSpawnBalloon()) << ahead << ": the balloon comes now, not a month later";
        EXPECT_TRUE(pd.IsShowAdMovie()) << ahead;
        SetClock(NOW_S + spawn + 1);
        EXPECT_TRUE(pd.HaveSpawnChara(0)) << ahead << ": the visitor arrives";
        SetClock(NOW_S + 3611);
        EXPECT_TRUE(pd.IsReadyFeverTime()) << ahead;
        EXPECT_EQ(pd.GetHungryNum(0), 100 - 3611 / 72) << ahead << ": fullness falls from now";
        EXPECT_EQ(pd.GetMoodNum(0), 100 - 3611 / 180) << ahead;
    }
}

TEST_F(ClockJumpTest, ADayAheadOrLessKeepsTheUsualFormulas) {
    PlayerData pd = Fresh();
    pd.StartGrazing(0);
    SetClock(NOW_S + DAY - 180);   // the balloon's time is then less than a day ahead
    pd.SpawnBalloon();
    pd.AddHungry(0, 100);
    const int32_t balloon = pd._balloonTime;
    SetClock(NOW_S);
    EXPECT_FALSE(pd.CanSpawnBalloon());
    SetClock(NOW_S + 1);
    EXPECT_FALSE(pd.CanSpawnBalloon()) << "the balloon waits for its time";
    EXPECT_EQ(pd._balloonTime, balloon);
    SetClock(NOW_S + DAY - 180 + 72);
    EXPECT_EQ(pd.GetHungryNum(0), 99) << "fullness falls from the time it was stored";
}
}   // namespace

// Daily missions across UTC midnights, achievements, the login bonus cycle, the fever and the
// ad pause at their boundaries.
#include <gtest/gtest.h>

#include "engine/platform/CivilTime.h"
#include "tests/progress/RulesTestEnv.h"

namespace {
using MissionsTest = RulesTestEnv;

// Turns an ISO 8601 time into milliseconds since the epoch. A fatal ASSERT is not possible in a
// function that returns a value, so a text that does not parse is reported and the caller goes on
// with whatever ms holds.
int64_t Utc(const char* iso) {
    int64_t ms = 0;
    int offset = 0;
    bool hasOffset = false;
    EXPECT_TRUE(CivilTime::ParseIso8601(iso, ms, offset, hasOffset)) << iso;
    return ms;
}

TEST_F(MissionsTest, CountersBelongToOneUtcDayWhateverTheTimeZone) {
    struct Case {
        const char* from;
        const char* to;
        int offsetHours;
        bool reset;
    };
    // The last case crosses local midnight too: at +9 hours the day runs from 09:00 to 08:59:59 of
    // the next local day, yet the UTC date is the same and the counters stay.
    for (Case c : {Case{"2025-12-23T23:59:59Z", "2025-12-24T00:00:00Z", 14, true},     // UTC midnight, local 14:00
                   Case{"2025-12-24T09:59:59Z", "2025-12-24T10:00:00Z", 14, false},    // local midnight only
                   Case{"2025-12-24T10:59:59Z", "2025-12-24T11:00:00Z", -11, false},   // local midnight only
                   Case{"2025-12-24T23:59:59Z", "2025-12-25T00:00:00Z", -11, true},    // UTC midnight, local 13:00
                   Case{"2025-12-24T12:00:00Z", "2025-12-23T12:00:00Z", 0, true},      // date set back a day
                   Case{"2025-12-24T00:00:00Z", "2025-12-24T23:59:59Z", 9, false}}) {
        DeviceClock::SetUtcOffsetSeconds(c.offsetHours * 3600);
        // The clock stands at the first time before the record is made and counted on, so that its
        // counters belong to that day.
        DeviceClock::SetNow(Utc(c.from));
        PlayerData pd = Fresh();
        pd.AddDailyMissionValue(1, 50);
        pd.AddDailyMissionValue(4, 2);
        pd.ReceveDeilyMissionReward(1);
        DeviceClock::SetNow(Utc(c.to));
        // No reset is called for: reading the missions after the date has changed is what clears
        // counters and claims and moves the stored date on. The comparison is for a different day,
        // not a later one, so a date set back clears them as well.
        EXPECT_EQ(pd.GetDailyMissionValue(4), c.reset ? 0 : 2) << c.from << " -> " << c.to;
        EXPECT_EQ(pd.CanReceiveDailyMission(1), false) << c.from << " -> " << c.to;   // claimed, or reset to 0
        EXPECT_EQ(pd._receivedDailyMission[1], c.reset ? 0 : 1) << c.from << " -> " << c.to;
        EXPECT_EQ(pd._dailyMissionDate, CivilTime::FromMs(Utc(c.to)).DateNumber());
        // Adding goes on from the value just read: 0 + 1 after a reset, 2 + 1 without one.
        pd.AddDailyMissionValue(4, 1);
        EXPECT_EQ(pd.GetDailyMissionValue(4), c.reset ? 1 : 3) << c.from << " -> " << c.to;
    }
}

TEST_F(MissionsTest, MissionZeroCountsTheOthersDone) {
    PlayerData pd = Fresh();
    // Mission 0 has no counter to feed: its value is the number of missions from 1 to 8 that have
    // reached their goal. None of them is claimed here, so reaching the goal is enough.
    for (int no = 1; no <= 7; ++no) pd.AddDailyMissionValue(no, PlayerData::GetDailyMissionGoal(no));
    pd.AddDailyMissionValue(8, 1);
    EXPECT_EQ(pd.GetDailyMissionValue(0), 7);
    EXPECT_FALSE(pd.CanReceiveDailyMission(0));
    EXPECT_FLOAT_EQ(pd.GetDailyMissionPercent(8), 0.5f);

    // Mission 8 has a goal of 2, so the second point completes it and brings mission 0 to its own
    // goal of 8.
    pd.AddDailyMissionValue(8, 1);
    EXPECT_EQ(pd.GetDailyMissionValue(0), 8);
    ASSERT_TRUE(pd.CanReceiveDailyMission(0));
    pd.ReceveDeilyMissionReward(0);
    EXPECT_FALSE(pd.CanReceiveDailyMission(0));
    // Claiming mission 0 is what counts as a completed day; achievement 14 reads this number.
    EXPECT_EQ(pd._dailyMissionCompleteNum, 1);
    EXPECT_EQ(PlayerData::GetDailyMissionRewardPrice(0), 100);
    EXPECT_EQ(PlayerData::GetDailyMissionRewardPrice(5), 30);

    // The loop above already brought mission 3 to its goal of 500.
    pd.AddDailyMissionValue(3, 600 - 500);   // 600 heart points today: capped at 100 %
    EXPECT_FLOAT_EQ(pd.GetDailyMissionPercent(3), 1.0f);
    EXPECT_TRUE(pd.CanReceiveDailyMission(3));
    pd.ReceveDeilyMissionReward(3);
    EXPECT_FALSE(pd.CanReceiveDailyMission(3));
}

TEST_F(MissionsTest, AchievementStages) {
    PlayerData pd = Fresh();
    EXPECT_EQ(PlayerData::GetAchivementSize(), 15);
    pd._lv = 20;
    // Achievement 0 measures the level, with goals of 5, 20 and 40 in its first three stages.
    // Level 20 meets the first two, but each is claimed by its own call, and a value equal to the
    // goal counts as reached.
    EXPECT_EQ(pd.GetAchivementGoal(0), 5);
    EXPECT_TRUE(pd.CanReceiveAchivement(0));
    pd.AchievementLvUp(0);
    EXPECT_EQ(pd.GetAchivementGoal(0), 20);
    EXPECT_TRUE(pd.CanReceiveAchivement(0));
    pd.AchievementLvUp(0);
    EXPECT_FLOAT_EQ(pd.GetAchievementPercent(0), 0.5f);   // 20 of 40
    EXPECT_FALSE(pd.CanReceiveAchivement(0));

    pd._lv = 500;
    // Stage 5 lies past the last goal: the goal becomes a number out of reach and the share is set
    // to 0, since 500 / 1000000000 would not compare equal to 0 here.
    pd._achivementLvs[0] = 5;
    EXPECT_EQ(pd.GetAchivementGoal(0), 1000000000);
    EXPECT_FLOAT_EQ(pd.GetAchievementPercent(0), 0.0f);
    EXPECT_FALSE(pd.CanReceiveAchivement(0));
    EXPECT_TRUE(pd.IsCompleteAchivement(0));

    // What each row measures.
    pd._charaStatus[4] = 2;
    pd._heartLevel[4] = 5;
    pd._communicationNum[2] = 7;
    pd._objNum[3] = 2;
    pd.AddObjNum(5);
    pd.AddRabitHopeTotalNum();
    pd.AddEatFoodTotalNum();
    pd.AddFarmLvupTotalNum();
    pd.AddCreateFarmTotalNum();
    pd.AddClearingTotalNum();
    pd.AddClearingTotalNum();
    pd._loginbonusReceveNum = 4;
    pd.StartFeverTime();
    pd.AddShareNum();
    pd.AddShowAdNum();
    pd._dailyMissionCompleteNum = 6;
    // Row 3 counts the one character at heart level 5, and row 9 adds up the objects bought, 2 +
    // 1. Numbers 15 and 16 lie past the fifteen rows and read as 0.
    const int expected[17] = {500, 2, 7, 1, 1, 1, 1, 1, 2, 3, 4, 1, 1, 1, 6, 0, 0};
    for (int no = 0; no < 17; ++no) EXPECT_EQ(pd.GetAchivementValue(no), expected[no]) << "achievement " << no;
}

TEST_F(MissionsTest, LoginBonusCycleCountsCollections) {
    PlayerData pd = Fresh();
    std::vector<int> days;
    int64_t day = Utc("2025-12-23T20:00:00Z");
    for (int collected = 0; collected < 7; ++collected) {
        DeviceClock::SetNow(day);
        ASSERT_TRUE(pd.CanReceiveLoginBonus());
        // The day has to be read before collecting, because ReceiveLoginBonus moves the cycle on.
        days.push_back(pd.GetLoginBonusDay());
        pd.ReceiveLoginBonus();
        EXPECT_FALSE(pd.CanReceiveLoginBonus());
        day += (collected == 2 ? 3 : 1) * 86'400'000LL;   // a gap of days does not restart the cycle
    }
    // The cycle has five places, so the sixth collection starts at 0 again. The dates run 23, 24,
    // 25, 28, 29, 30 and 31 December.
    EXPECT_EQ(days, (std::vector<int>{0, 1, 2, 3, 4, 0, 1}));
    EXPECT_EQ(pd._loginbonusReceveNum, 7);
    EXPECT_EQ(pd._loginBonusDate, 20251231);
}

TEST_F(MissionsTest, FeverAndAdPauseBoundaries) {
    PlayerData pd = Fresh();
    EXPECT_TRUE(pd.IsReadyFeverTime());   // never started
    EXPECT_FALSE(pd.IsFeverTime());
    pd.StartFeverTime();
    EXPECT_EQ(pd._feverStartNum, 1);
    pd.ResetAdMovie();
    struct Case {
        int at;
        bool fever, ready, ad;
    };
    // The fever lasts while 0 <= elapsed < 10, is ready again once more than 3610 seconds have
    // passed, and the ad returns after more than 300. At -86400 the stored times are exactly one
    // day ahead, the furthest that still uses the plain difference; one second more and they would
    // be taken as now.
    for (Case c : {Case{0, true, false, false}, Case{9, true, false, false}, Case{10, false, false, false},
                   Case{300, false, false, false}, Case{301, false, false, true}, Case{3610, false, false, true},
                   Case{3611, false, true, true}, Case{-1, false, false, false}, Case{-86400, false, false, false}}) {
        SetClock(NOW_S + c.at);
        EXPECT_EQ(pd.GetFeverTime(), c.at);
        EXPECT_EQ(pd.IsFeverTime(), c.fever) << "at +" << c.at;   // a clock set back is no fever
        EXPECT_EQ(pd.IsReadyFeverTime(), c.ready) << "at +" << c.at;
        EXPECT_EQ(pd.IsShowAdMovie(), c.ad) << "at +" << c.at;
    }
}
}   // namespace

// A record driven through a week of play with the shipped tables: the clock moves on in steps of
// minutes (one night's absence, one clock set back by two hours), visitors are drawn and join,
// bunnies are fed and tapped, bonuses and missions are collected, and after every step every
// value of the record is still in its range.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/platform/CivilTime.h"
#include "tests/progress/RulesTestEnv.h"

namespace {
// Drives the one PlayerData instance through seven days of simulated clock time. The test moves
// the clock, Play acts on whatever the record's own Can, Have and Is queries allow at that moment,
// and ExpectInRange then checks the raw fields and the getters against their limits. Play also
// counts bonuses, visitors, joinings and fevers, which the test compares at the end. The checks
// rely on this order: Play draws a visitor in the first step and touches the daily missions in
// each one.
class WeekTest : public RulesTestEnv {
protected:
    static int TodayUtc() { return CivilTime::FromMs(DeviceClock::NowUtcMs()).DateNumber(); }

    // One frame of play after the clock moved.
    void Play(PlayerData& pd, int step) {
        if (pd.CanSpawnBalloon()) pd.SpawnBalloon();

        if (pd.CanReceiveLoginBonus()) {
            // Read before the claim: the day on offer must be 0 to 4, though the stored
            // _loginBonusDay may reach 5.
            int day = pd.GetLoginBonusDay();
            EXPECT_TRUE(day >= 0 && day <= 4) << day;
            pd.ReceiveLoginBonus();
            pd.AddGold(10);
            ++loginBonuses;
        }

        // The visitor stand.
        if (pd.LeavedSpawnChara(0)) {
            // Clearing the food time ends the event, so new food can go out further down in this
            // same step. Gift mark 0 lets the next block collect; StartFoodTime puts the mark back
            // to -1.
            pd.ResetFoodTime(0);
            pd.SetGift(0, 0);
        }
        if (pd.CanReceiveGift(0)) {
            // A price of -1 stands for gold. This has to be settled before StartFoodTime below
            // draws a new price over it.
            if (pd.GetGiftPrice(0) == -1) pd.AddGold(30);
            else pd.AddSilver(pd.GetGiftPrice(0));
            pd.SetGift(0, 1);
        }
        if (pd.HaveSpawnChara(0)) {
            int kind = pd.GetNextSpawnType(0);
            if (pd.GetCharaStatus(kind) == 0) pd.SetCharaStatus(kind, 1);
            pd.AddHeart(kind, Config::DEFAULT_HUNT_HEART_NUM);
            pd.AddDailyMissionValue(2, 1);
            // Status only climbs, 0 to 1 at the first meeting and to 2 at 100 hearts. With the
            // island full, the bunny still joins but gets no grazing slot.
            if (pd.GetCharaStatus(kind) != 2 && pd.GetHeart(kind) >= 100) {
                pd.SetCharaStatus(kind, 2);
                if (pd.GetGrazingSize() < PlayerData::GetMaxGrazingSize(pd.GetLevel())) pd.AddGrazing(kind);
                ++joined;
                pd.ResetFoodTime(0);   // the visit ends with the joining
            }
        } else if (pd.GetFoodTime(0) == 0 && !pd.HaveFood(0)) {
            static constexpr int AMOUNTS[3] = {1, 10, 50};
            // Food and amount rotate with the step: step 7 offers 10 pieces. If that food is
            // short, nothing goes out and the next step tries another one.
            int food = step % pd.GetUnlockFoodNum();
            int num = AMOUNTS[step % 3];
            if (pd.GetFoodNum(food) >= num) {
                pd.DecFoodNum(food, num);
                pd.StartFoodTime(0, food, num);
                std::vector<int> drawable = PlayerData::GetAllUnlockRabbit(pd.GetLevel());
                EXPECT_NE(std::find(drawable.begin(), drawable.end(), pd._nextSpawnType[0]), drawable.end());
                EXPECT_TRUE(pd.GetSpawnTime() >= 120 && pd.GetSpawnTime() <= 299) << pd.GetSpawnTime();
                // A silver price is tied to the level at the moment of setting out, 400 at level
                // 4, so it is checked here, before Lvup can raise the level.
                EXPECT_TRUE(pd.GetGiftPrice(0) == -1 || pd.GetGiftPrice(0) == pd.GetLevel() * 100);
                ++visitorsDrawn;
            }
        }

        // The bunnies out on the island: fed when hungry, tapped, wishes answered.
        for (int kind : pd.GetGrazingTypes()) {
            // A negative entry is an empty slot; the list keeps its ten entries however many
            // bunnies are out.
            if (kind < 0) continue;
            if (pd.GetHungryNum(kind) < 50) {
                pd.AddHungry(kind, 30);
                pd.AddEatFoodTotalNum();
            }
            if (pd.GetBalloonType(kind) != 0) {
                pd.ResetBalloonType(kind);
                pd.AddRabitHopeTotalNum();
                pd.AddDailyMissionValue(4 + step % 3, 1);
            }
            if (step % 4 == 0) {
                pd.AddMood(kind, 20);
                pd.AddHeart(kind, pd.GetPlusNum(kind) + 5);
                pd.AddCommunicationNum(kind);
            }
        }

        // The farms and the rewards.
        pd.AddDailyMissionValue(1, 5);
        pd.AddFoodNum(step % pd.GetUnlockFoodNum(), 6);
        pd.AddSilver(50);
        pd.AddExp(4);
        // One level per step has to be enough, because ExpectInRange wants the experience below
        // the next level's need straight afterwards.
        if (pd.CanLvup()) pd.Lvup();
        // Several levels may be waiting. The loop ends only because each claim moves the record on
        // towards its current level.
        while (pd.CanReceiveLevelUpBonus()) {
            pd.ReceiveLvUpBonus();
            pd.AddSilver(int64_t(pd.GetReceiveBonusLv()) * 100);
        }
        if (pd.IsReadyFeverTime()) {
            pd.StartFeverTime();
            ++fevers;
        }
        if (pd.IsShowAdMovie() && step % 5 == 0) {
            pd.ResetAdMovie();
            pd.AddShowAdNum();
        }
        if (step % 50 == 0) {
            pd.AddShareNum();
            pd.AddDailyMissionValue(8, 1);
        }
        for (int no = 0; no < Config::DAILY_MISSION_SIZE; ++no)
            if (pd.CanReceiveDailyMission(no)) {
                pd.ReceveDeilyMissionReward(no);
                pd.AddMoonCoin(PlayerData::GetDailyMissionRewardPrice(no));
            }
        for (int no = 0; no < PlayerData::GetAchivementSize(); ++no)
            while (pd.CanReceiveAchivement(no)) pd.AchievementLvUp(no);
    }

    // statusBefore holds the statuses from before this step, one for each kind, so that a status
    // that fell shows up.
    void ExpectInRange(PlayerData& pd, const std::vector<int>& statusBefore) {
        for (int k = 0; k < Config::CHARA_SIZE; ++k) {
            size_t i = size_t(k);
            SCOPED_TRACE("kind " + std::to_string(k));
            EXPECT_TRUE(pd._hungryNum[i] >= 0 && pd._hungryNum[i] <= 100) << pd._hungryNum[i];
            EXPECT_TRUE(pd._moodNum[i] >= 0 && pd._moodNum[i] <= 100) << pd._moodNum[i];
            // The getter may read lower than the stored number but never higher, even after the
            // clock has gone back.
            EXPECT_TRUE(pd.GetHungryNum(k) >= 0 && pd.GetHungryNum(k) <= pd._hungryNum[i]);
            EXPECT_TRUE(pd.GetMoodNum(k) >= 0 && pd.GetMoodNum(k) <= pd._moodNum[i]);
            EXPECT_TRUE(pd._heartLevel[i] >= 1 && pd._heartLevel[i] <= 5) << pd._heartLevel[i];
            EXPECT_GE(pd._heart[i], 0);
            // For a joined bunny below level 5, hearts that reach the next level's need must
            // already have become a level. Visitors and bunnies at level 5 have no upper limit
            // here.
            if (pd._charaStatus[i] == 2 && pd._heartLevel[i] < 5) {
                EXPECT_LT(pd._heart[i], pd.NextHeart(k));
            }
            EXPECT_TRUE(pd._charaStatus[i] >= statusBefore[i] && pd._charaStatus[i] <= 2);
            EXPECT_TRUE(pd._balloonTypes[i] >= 0 && pd._balloonTypes[i] <= 3);
            if (pd._balloonTypes[i] != 0) {
                EXPECT_TRUE(pd.IsGrazing(k));
            }
            EXPECT_GE(pd._communicationNum[i], 0);
        }
        std::set<int> grazing;
        for (int kind : pd._grazingTypes) {
            if (kind < 0) continue;
            EXPECT_TRUE(grazing.insert(kind).second) << "kind " << kind << " in two slots";
            EXPECT_EQ(pd.GetCharaStatus(kind), 2) << kind;
        }
        EXPECT_LE(pd.GetGrazingSize(), PlayerData::GetMaxGrazingSize(pd.GetLevel()));
        EXPECT_EQ(pd._grazingTypes.size(), 10u);

        EXPECT_EQ(pd._dailyMissionDate, TodayUtc());
        // ASSERT leaves this function at once, so the indexing below never runs on a short list.
        ASSERT_EQ(pd._dailyMissionValue.size(), 9u);
        ASSERT_EQ(pd._receivedDailyMission.size(), 9u);
        for (int no = 1; no < Config::DAILY_MISSION_SIZE; ++no) {
            EXPECT_GE(pd._dailyMissionValue[size_t(no)], 0);
            int received = pd._receivedDailyMission[size_t(no)];
            EXPECT_TRUE(received == 0 || received == 1);
            // Claiming must not use up the counter: it stays at or above the goal for the rest of
            // the day.
            if (received == 1) {
                EXPECT_GE(pd.GetDailyMissionValue(no), PlayerData::GetDailyMissionGoal(no));
            }
        }
        EXPECT_TRUE(pd.GetDailyMissionValue(0) >= 0 && pd.GetDailyMissionValue(0) <= 8);
        for (int lv : pd._achivementLvs) EXPECT_TRUE(lv >= 0 && lv <= 5) << lv;
        EXPECT_TRUE(pd._loginBonusDay >= 0 && pd._loginBonusDay <= 5) << pd._loginBonusDay;
        EXPECT_LE(pd._loginBonusDate, TodayUtc());

        EXPECT_GE(pd.GetSilver(), 0);
        for (int n : pd._foodNum) EXPECT_GE(n, 0);
        EXPECT_TRUE(pd.GetExp() >= 0 && pd.GetExp() < pd.GetNextLvExp());
        EXPECT_LE(pd._receiveLvUpBonus, pd.GetLevel());
        // Checked with no food out as well, since the last drawn wait stays in the record after
        // ResetFoodTime.
        EXPECT_TRUE(pd._spawnTime >= 120 && pd._spawnTime <= 299) << pd._spawnTime;
        if (pd.GetFoodTime(0) > 0) {
            // Matters after the clock is set back: with a wait of 200 s and food dated 6600 s
            // ahead, plain subtraction would give 6800.
            EXPECT_LE(pd.GetSpawnSec(0), pd.GetSpawnTime());
        }
        EXPECT_FALSE(pd.IsFeverTime() && pd.IsReadyFeverTime());
        if (pd.GetFeverTime() < 0) {
            EXPECT_FALSE(pd.IsFeverTime());
        }
    }

    int loginBonuses = 0, visitorsDrawn = 0, joined = 0, fevers = 0;
};

TEST_F(WeekTest, EveryValueStaysInRange) {
    GameManager::ResetTables();                     // the shipped bunny parameters
    DeviceClock::SetUtcOffsetSeconds(-10 * 3600);   // far from UTC: local midnight is 10:00 UTC
    DeviceClock::SetNow(1'766'521'800'000);         // 2025-12-23T20:30:00Z
    // The shared instance, not a Fresh() copy, because the reload at the end goes through
    // Instance().
    PlayerData& pd = *PlayerData::Instance();
    pd._lang = Localize::LANG_ENGLISH;
    pd._tutorialState = Config::TUTORIAL_END_NUM;
    pd._foodNum.assign(Config::FOOD_SIZE, 200);
    const int64_t end = DeviceClock::NowUtcMs() + 7 * 86'400'000LL;

    int missionResets = 0;
    std::vector<int> status(pd._charaStatus.begin(), pd._charaStatus.end());
    for (int step = 0; DeviceClock::NowUtcMs() < end; ++step) {
        int64_t move = (240 + (step % 7) * 60) * 1000LL;   // 4 to 10 minutes
        if (step == 300) move = 9 * 3600 * 1000LL;         // a night away
        // Steps 0 to 699 add up to 90.5 hours, so this goes from 15:00 to 13:00 UTC on one date
        // and causes no extra mission reset.
        if (step == 700) move = -2 * 3600 * 1000LL;        // the clock set back two hours
        // Taken from the record, not the clock, so step 0 also counts as a new day.
        int dayBefore = pd._dailyMissionDate;
        DeviceClock::Advance(move);
        if (dayBefore != TodayUtc()) {
            // A new UTC day: the first read finds every counter and claimed mark back at 0.
            ++missionResets;
            // The getter does the reset, so it must run before the raw lists are compared, and
            // before Play adds to them.
            pd.GetDailyMissionValue(1);
            EXPECT_EQ(pd._dailyMissionValue, std::vector<int32_t>(9, 0)) << "step " << step;
            EXPECT_EQ(pd._receivedDailyMission, std::vector<int32_t>(9, 0)) << "step " << step;
        }
        Play(pd, step);
        SCOPED_TRACE("step " + std::to_string(step));
        ExpectInRange(pd, status);
        status.assign(pd._charaStatus.begin(), pd._charaStatus.end());
        if (HasFailure()) break;
    }

    EXPECT_EQ(missionResets, 8);   // the first day, then seven UTC midnights
    // Eight by local dates too: 10:30 on the 23rd to 10:30 on the 30th.
    EXPECT_EQ(loginBonuses, 8);
    EXPECT_GT(visitorsDrawn, 20);
    EXPECT_GT(joined, 3);
    EXPECT_GT(fevers, 100);
    EXPECT_GT(pd.GetLevel(), 5);
    EXPECT_GT(pd.GetHaveCharactorNum(), 3);

    // What was saved along the way comes back as it is.
    ASSERT_TRUE(pd.Save());
    // Taken before the reset, which drops the instance that pd refers to; pd must not be used
    // after it.
    std::string saved = pd.ToString();
    PlayerData::ResetInstanceForTests();
    EXPECT_EQ(PlayerData::Instance()->ToString(), saved);
}
}   // namespace

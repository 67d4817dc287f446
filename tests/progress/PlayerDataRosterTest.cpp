// The roster: fullness and mood over time (a clock set back included), hearts, interaction
// counts, joining, grazing slots and balloons.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "tests/progress/RulesTestEnv.h"

namespace {
using RosterTest = RulesTestEnv;
// The joining test needs a kind that a new roster does not own yet: owning this one must take the
// count from 1 to 2, so kind 0 would not do here.
constexpr int KIND = 3;

TEST_F(RosterTest, FullnessAndMoodFallWithTimeButNeverRiseOnAClockSetBack) {
    struct Case {
        int stored, age, fullness, mood;   // age: seconds since the value was stored
    };
    // Fullness loses a point per full 72 s and mood one per full 180 s, both rounded down: after
    // 3600 s, 60 becomes 60 - 50 = 10 and 60 - 20 = 40. The pairs 71/72 and 179/180 sit on either
    // side of a step, a million seconds stops at 0, and a negative age leaves the stored value as
    // it was.
    for (Case c :
         {Case{60, 3600, 10, 40}, Case{60, 71, 60, 60}, Case{60, 72, 59, 60}, Case{100, 179, 98, 100},
          Case{100, 180, 98, 99}, Case{10, 1'000'000, 0, 0}, Case{60, -3600, 60, 60}, Case{100, -864'000, 100, 100}}) {
        PlayerData pd = Fresh();
        pd._hungryNum[KIND] = pd._moodNum[KIND] = c.stored;
        // A negative age puts the stored time ahead of the clock, which is how a clock set back
        // looks to the getters.
        pd._hungryTime[KIND] = pd._moodTime[KIND] = NOW_S - c.age;
        EXPECT_EQ(pd.GetHungryNum(KIND), c.fullness) << c.stored << " stored " << c.age << " s ago";
        EXPECT_EQ(pd.GetMoodNum(KIND), c.mood) << c.stored << " stored " << c.age << " s ago";
    }
}

TEST_F(RosterTest, FeedingStoresFullnessNowAndCountsTheMission) {
    struct Case {
        int stored, age, fed, after;
        bool counted;
    };
    // Food is added to the decayed value, not the stored one: 60 an hour ago is 10 now, and 10 +
    // 45 = 55. The sum is capped at 100. Feeding 9 to reach 49 does not count for the mission,
    // while feeding 10 to reach 50 does.
    for (Case c : {Case{60, 3600, 45, 55, true}, Case{40, 0, 5, 45, false}, Case{40, 0, 70, 100, true},
                   Case{40, 0, 9, 49, false}, Case{40, 0, 10, 50, true}, Case{100, -7200, 30, 100, true}}) {
        PlayerData pd = Fresh();
        pd._hungryNum[KIND] = c.stored;
        pd._hungryTime[KIND] = NOW_S - c.age;
        pd.AddHungry(KIND, c.fed);
        EXPECT_EQ(pd._hungryNum[KIND], c.after) << c.stored << " fed " << c.fed;
        // The time must move together with the value. With the old stamp, the 55 of the first case
        // would lose the same 50 points again and read as 5.
        EXPECT_EQ(pd._hungryTime[KIND], NOW_S);
        EXPECT_EQ(pd.GetDailyMissionValue(7), c.counted ? 1 : 0) << c.stored << " fed " << c.fed;
    }
    EXPECT_TRUE(Log::CapturedContains("AddHungry type=3 num=45"));

    PlayerData pd = Fresh();
    pd._moodNum[KIND] = 90;
    pd._moodTime[KIND] = NOW_S - 1800;   // 80 now
    pd.AddMood(KIND, 30);
    // 80 + 30 is cut to 100; adding to the stored 90 would give the same result, so the new time
    // below matters as well.
    EXPECT_EQ(pd._moodNum[KIND], 100);
    EXPECT_EQ(pd._moodTime[KIND], NOW_S);
}

TEST_F(RosterTest, HungryNotificationDelay) {
    struct Case {
        int owned0, owned1, visitor, sec;
    };
    // The results follow the fullest owned bunny: (80 - 51) * 72 = 2088 and (100 - 51) * 72 =
    // 3528. Exactly 50 still goes through the formula and gives -72, while 49 gives 0. In that row
    // the visitor's 95 would have given 3168 had it counted.
    for (Case c :
         {Case{30, 80, 0, 2088}, Case{51, 0, 0, 0}, Case{50, 10, 0, -72}, Case{49, 20, 95, 0}, Case{100, 100, 0, 3528}}) {
        PlayerData pd = Fresh();
        pd._charaStatus[5] = 2;
        pd._charaStatus[6] = 1;
        pd._hungryTime[0] = pd._hungryTime[5] = pd._hungryTime[6] = NOW_S;
        pd._hungryNum[0] = c.owned0;
        pd._hungryNum[5] = c.owned1;
        pd._hungryNum[6] = c.visitor;   // met, not owned: not counted
        EXPECT_EQ(pd.GetNotificationHugrySec(), c.sec) << c.owned0 << " " << c.owned1;
    }
}

TEST_F(RosterTest, HeartsLevelOwnedBunniesOnly) {
    struct Case {
        int status, level, points, add, levelAfter, pointsAfter, mission;
    };
    // Reaching the threshold raises the level and drops the surplus: 200 + 40 passes 230, leaving
    // level 2 with 0 points, yet the mission gets all 40. At level 5 nothing is added. Status 1
    // collects points past 230 without levelling or mission credit, and status 0 collects none.
    for (Case c : {Case{2, 1, 200, 40, 2, 0, 40}, Case{2, 1, 200, 29, 1, 229, 29}, Case{2, 1, 200, 30, 2, 0, 30},
                   Case{2, 4, 900, 20, 5, 0, 20}, Case{2, 5, 0, 50, 5, 0, 0}, Case{1, 1, 220, 30, 1, 250, 0},
                   Case{1, 1, 250, 300, 1, 550, 0}, Case{0, 5, 10, 30, 5, 10, 0}}) {
        PlayerData pd = Fresh();
        pd._charaStatus[KIND] = c.status;
        pd._heartLevel[KIND] = c.level;
        pd._heart[KIND] = c.points;
        pd.AddHeart(KIND, c.add);
        EXPECT_EQ(pd.GetHeartLevel(KIND), c.levelAfter) << c.status << "/" << c.level << "/" << c.points << "+" << c.add;
        EXPECT_EQ(pd.GetHeart(KIND), c.pointsAfter) << c.status << "/" << c.level << "/" << c.points << "+" << c.add;
        EXPECT_EQ(pd.GetDailyMissionValue(3), c.mission) << c.status << "/" << c.level << "/" << c.points;
    }
    // The logged sum is the one before the level-up clears it, 200 + 40.
    EXPECT_TRUE(Log::CapturedContains("AddHeart type=3 num=240 nextHeart 230"));

    PlayerData pd = Fresh();
    std::map<int, int> next;
    for (int lv = 1; lv <= 4; ++lv) {
        pd._heartLevel[KIND] = lv;
        next[lv] = pd.NextHeart(KIND);
    }
    // The threshold is 230 times the current level; level 5 is left out because it gains no more
    // points.
    EXPECT_EQ(next, (std::map<int, int>{{1, 230}, {2, 460}, {3, 690}, {4, 920}}));
}

TEST_F(RosterTest, InteractionBonusByHeartLevelAndMood) {
    struct Case {
        int level, mood, plus;
    };
    // Mood of 70 or more adds 1 to a base set by the level: 0, 1, 4 and 6 for levels 1, 2, 4 and
    // 5. Level 3 with full mood gives 4.
    for (Case c : {Case{1, 69, 0}, Case{1, 70, 1}, Case{2, 0, 1}, Case{3, 100, 4}, Case{4, 69, 4}, Case{4, 70, 5},
                   Case{5, 69, 6}, Case{5, 70, 7}}) {
        PlayerData pd = Fresh();
        pd._heartLevel[KIND] = c.level;
        pd._moodNum[KIND] = c.mood;
        // Stamped with the current time so that no decay turns the 70 into 69.
        pd._moodTime[KIND] = NOW_S;
        EXPECT_EQ(pd.GetPlusNum(KIND), c.plus) << "level " << c.level << " mood " << c.mood;
    }
}

TEST_F(RosterTest, InteractionTotalGoesToTheLeaderboard) {
    PlayerData pd = Fresh();
    pd.AddCommunicationNum(0);
    pd.AddCommunicationNum(0);
    pd.AddCommunicationNum(19);
    const RecordingLeaderboard& board = *Leaderboard::Recording();
    EXPECT_EQ(board.LastScore(), 3);
    EXPECT_EQ(board.LastBoardId(), PlayerData::COMMUNICATION_LEADERBOARD_ID);
    // Each interaction reports the running total over all kinds, so three calls make three reports
    // and the last score is 3.
    EXPECT_EQ(board.ReportCount(), 3);
    EXPECT_EQ(pd.GetCommunicationNum(0), 2);
    EXPECT_EQ(pd.GetCommunicationTotalNum(), 3);
}

TEST_F(RosterTest, JoiningIsSavedWithTheNewStatus) {
    PlayerData* pd = PlayerData::Instance();
    pd->_heart[KIND] = 80;
    pd->SetCharaStatus(KIND, 1);   // met: nothing reset, nothing saved
    EXPECT_EQ(pd->GetHeart(KIND), 80);
    EXPECT_EQ(pd->GetDateOfAcceptance(KIND), 0);

    // Moving the clock makes the acceptance date differ from the time the test started with.
    SetClock(NOW_S + 30);
    pd->SetCharaStatus(KIND, 2);
    EXPECT_EQ(pd->GetHaveCharactorNum(), 2);
    PlayerData::ResetInstanceForTests();   // what the file holds
    PlayerData* loaded = PlayerData::Instance();
    EXPECT_EQ(loaded->GetCharaStatus(KIND), 2);
    // Joining clears the 80 points collected as a visitor, and the cleared value is what gets
    // saved.
    EXPECT_EQ(loaded->GetHeart(KIND), 0);
    EXPECT_EQ(loaded->GetDateOfAcceptance(KIND), NOW_S + 30);
    // An index below zero reads as status 0.
    EXPECT_EQ(loaded->GetCharaStatus(-1), 0);
}

TEST_F(RosterTest, GrazingSlots) {
    PlayerData pd = Fresh();   // kind 0 in slot 0, the rest free
    pd.StartGrazing(4);
    pd.StartGrazing(-1);        // nothing
    pd._grazingTypes[3] = -2;   // a negative value that is not "free" for StartGrazing
    pd.StartGrazing(7);
    // 4 and 7 took the lowest free slots, 1 and 2.
    EXPECT_EQ(pd.GetGrazingTypes(), (std::vector<int>{0, 4, 7, -2, -1, -1, -1, -1, -1, -1}));
    pd.AddGrazing(9);   // AddGrazing takes any negative slot
    EXPECT_EQ(pd._grazingTypes[3], 9);
    EXPECT_EQ(pd.GetGrazingSize(), 4);
    EXPECT_TRUE(pd.IsGrazing(7));
    // Free slots hold -1 themselves, so a plain search for -1 would wrongly find one.
    EXPECT_FALSE(pd.IsGrazing(-1));
    pd.EndGrazing(4);
    pd.EndGrazing(-1);
    EXPECT_FALSE(pd.IsGrazing(4));
    EXPECT_EQ(pd._grazingTypes[1], -1);

    // Kinds 0, 7 and 9 hold three slots, so 10 to 16 fill the other seven and 17 to 19 are
    // dropped.
    for (int kind = 10; kind < 20; ++kind) pd.StartGrazing(kind);   // fills the free slots, then nothing
    EXPECT_EQ(pd.GetGrazingSize(), 10);
    pd.AddGrazing(1);
    EXPECT_FALSE(pd.IsGrazing(1));
}

TEST_F(RosterTest, BalloonTimerAndCandidates) {
    PlayerData pd = Fresh();
    pd._balloonTime = NOW_S;
    // The stored time must be strictly past; a balloon due this very second does not spawn yet.
    EXPECT_FALSE(pd.CanSpawnBalloon());
    pd._balloonTime = NOW_S - 1;
    EXPECT_TRUE(pd.CanSpawnBalloon());

    // Nobody grazing: only the timer is re-armed.
    pd._grazingTypes.assign(10, -1);
    pd.SpawnBalloon();
    EXPECT_FALSE(pd.CanSpawnBalloon());
    EXPECT_EQ(std::count(pd._balloonTypes.begin(), pd._balloonTypes.end(), 0), Config::CHARA_SIZE);

    // Kinds 2 and 11 grazing: over many draws only they get balloons, of every type, and the
    // next balloon comes 60 to 179 s later.
    pd._grazingTypes[1] = 2;
    pd._grazingTypes[6] = 11;
    std::map<int, int> picked;
    std::set<int> types, delays;
    for (int i = 0; i < 3000; ++i) {
        // Cleared before each draw, since a balloon left from the last one would stay and be
        // counted again.
        pd._balloonTypes.assign(Config::CHARA_SIZE, 0);
        pd.SpawnBalloon();
        delays.insert(pd._balloonTime - NOW_S);
        for (int kind = 0; kind < Config::CHARA_SIZE; ++kind)
            if (pd._balloonTypes[size_t(kind)] != 0) ++picked[kind], types.insert(pd._balloonTypes[size_t(kind)]);
    }
    // Checked before the lookups below, because operator[] would insert a missing kind and change
    // the size.
    EXPECT_EQ(picked.size(), 2u);
    // An even split of 3000 draws gives about 1500 each, so 1300 leaves ample room for chance.
    EXPECT_GT(picked[2], 1300);
    EXPECT_GT(picked[11], 1300);
    EXPECT_EQ(types, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(*delays.begin(), 60);
    EXPECT_EQ(*delays.rbegin(), 179);
    // All 120 delays from 60 to 179 must turn up; with 3000 even draws, missing one is vanishingly
    // unlikely.
    EXPECT_EQ(delays.size(), 120u);

    // A balloon already shown stays as it is.
    pd._grazingTypes.assign(10, -1);
    // Kind 2 is the only one grazing, so all 50 calls meet a candidate whose balloon is already
    // up.
    pd._grazingTypes[0] = 2;
    pd._balloonTypes[2] = 3;
    for (int i = 0; i < 50; ++i) pd.SpawnBalloon();
    EXPECT_EQ(pd.GetBalloonType(2), 3);
    pd.ResetBalloonType(2);
    EXPECT_EQ(pd.GetBalloonType(2), 0);
}
}   // namespace

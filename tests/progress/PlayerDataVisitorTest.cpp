// The visitor stand: the draw's candidates, setting food out, the arriving / present / leaving /
// left windows, the offer to call the visitor at once, and the stand decorations.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "tests/progress/RulesTestEnv.h"

namespace {
using Counts = std::map<int, int>;
using VisitorTest = RulesTestEnv;

Counts CountOf(const std::vector<int>& list) {
    Counts counts;
    for (int kind : list) ++counts[kind];
    return counts;
}

TEST_F(VisitorTest, DrawAtLevelThreeWeighsEachListing) {
    // Kinds 0..4 are all of rarity 1 and do not like food 17: kinds 0..2 are listed three
    // times at level 3, kinds 3 and 4 once.
    PlayerData pd = Fresh();
    pd._lv = 3;
    EXPECT_EQ(CountOf(pd.GetNextSpawnCandidates(17, 50)), (Counts{{0, 75}, {1, 75}, {2, 75}, {3, 25}, {4, 25}}));
    EXPECT_TRUE(Log::CapturedContains("unlocks *** 11"));
    EXPECT_TRUE(Log::CapturedContains("nextTypes.Count***** 275"));
}

TEST_F(VisitorTest, DrawWeightsByAmountRarityAndLikedFood) {
    // Level 1 lists kinds 0, 1 and 2 once each. Kind 0 likes food 4 twice over, kind 2 once.
    std::vector<Kind> kinds(Config::CHARA_SIZE);
    kinds[0] = {"4,9,4", 5, 1};
    kinds[1] = {"9", 5, 2};
    kinds[2] = {"4", 5, 3};
    UseKinds(kinds);
    PlayerData pd = Fresh();
    struct Case {
        int num, food;
        Counts counts;
    };
    for (const Case& c : {Case{50, 9, {{0, 55}, {1, 70}, {2, 35}}}, Case{50, 4, {{0, 85}, {1, 40}, {2, 65}}},
                          Case{10, 4, {{0, 75}, {1, 50}, {2, 35}}}, Case{1, 4, {{0, 100}, {1, 19}, {2, 11}}},
                          Case{5, 0, {{0, 80}, {1, 19}, {2, 1}}}}) {
        EXPECT_EQ(CountOf(pd.GetNextSpawnCandidates(c.food, c.num)), c.counts) << c.num << " of food " << c.food;
    }
}

TEST_F(VisitorTest, TheDrawFollowsItsCandidates) {
    std::vector<Kind> kinds(Config::CHARA_SIZE);
    kinds[2].rarity = 3;
    UseKinds(kinds);
    PlayerData pd = Fresh();
    pd._lv = 4;
    Counts visitors;
    for (int i = 0; i < 2000; ++i) {
        pd.SetNextSpawnType(0, 17, 10);
        ++visitors[pd._nextSpawnType[0]];
    }
    // Level 4 lists kinds 0..2 four times and 3, 4 twice; weight 35 per listing, 15 for rarity 3:
    // 140 : 140 : 60 : 70 : 70 of 480.
    EXPECT_EQ(visitors.size(), 5u);
    EXPECT_NEAR(visitors[0], 2000 * 140 / 480, 80);
    EXPECT_NEAR(visitors[2], 2000 * 60 / 480, 60);
    EXPECT_NEAR(visitors[3], 2000 * 70 / 480, 60);
}

TEST_F(VisitorTest, SettingFoodOutDrawsWaitVisitorAndGiftAndSaves) {
    PlayerData pd = Fresh();
    pd._lv = 4;
    int goldGifts = 0;
    for (int i = 0; i < 100; ++i) {   // every call saves: kept short
        pd.StartFoodTime(0, 17, 10);
        EXPECT_TRUE(pd.GetSpawnTime() >= 120 && pd.GetSpawnTime() <= 299) << pd.GetSpawnTime();
        EXPECT_TRUE(pd._nextSpawnType[0] >= 0 && pd._nextSpawnType[0] <= 4) << pd._nextSpawnType[0];
        if (pd.GetGiftPrice(0) == -1) ++goldGifts;
        else EXPECT_EQ(pd.GetGiftPrice(0), 400);
    }
    EXPECT_NEAR(goldGifts, 30, 15);   // 3 in 10
    EXPECT_EQ(pd.GetFoodTime(0), NOW_S);
    EXPECT_EQ(pd.GetHuntFoodType(0), 17);
    EXPECT_EQ(pd.GetHuntFoodNum(0), 10);
    EXPECT_EQ(pd.ReceivedGift(0), -1);
    EXPECT_FALSE(pd.CanReceiveGift(0));
    EXPECT_TRUE(Log::CapturedContains("*************** rand "));
    EXPECT_TRUE(std::filesystem::exists(SaveFile()));

    pd._tutorialState = 10;
    EXPECT_EQ(pd.GetNextSpawnType(0), 1);
}

TEST_F(VisitorTest, StayTimeByRarity) {
    std::vector<Kind> kinds(Config::CHARA_SIZE);
    kinds[1].rarity = 2;
    kinds[2].rarity = 3;
    UseKinds(kinds);
    PlayerData pd = Fresh();
    for (auto [kind, stay] : std::map<int, int>{{0, 3600}, {1, 2700}, {2, 1800}}) {
        pd._nextSpawnType[0] = kind;
        EXPECT_EQ(pd.GetStayTime(), stay) << kind;
    }
}

TEST_F(VisitorTest, StandWindows) {
    // Food out at NOW_S, visitor 200 s later, staying 3600 s (rarity 1).
    PlayerData pd = Fresh();
    pd._foodTime[0] = NOW_S;
    pd._spawnTime = 200;
    pd._nextSpawnType[0] = 0;
    struct Case {
        int at, spawnSec;
        bool present, food, entry, leaving, left;
    };
    for (Case c :
         {Case{0, 200, false, true, true, false, false},   // arriving
          Case{199, 1, false, true, true, false, false},
          Case{200, 0, false, true, true, false, false},    // arrives this second
          Case{201, -1, true, false, true, false, false},   // present
          Case{204, -4, true, false, true, false, false},
          Case{205, -5, true, false, false, false, false},   // entry animation over
          Case{3789, -3589, true, false, false, false, false},
          Case{3790, -3590, true, false, false, true, false},   // leaving: the last 10 s
          Case{3799, -3599, true, false, false, true, false}, Case{3800, -3600, false, false, false, true, true},   // left
          Case{3801, -3601, false, false, false, false, true}, Case{90000, -89800, false, false, false, false, true}}) {
        SetClock(NOW_S + c.at);
        EXPECT_EQ(pd.GetSpawnSec(0), c.spawnSec) << "at +" << c.at;
        EXPECT_EQ(pd.HaveSpawnChara(0), c.present) << "at +" << c.at;
        EXPECT_EQ(pd.HaveFood(0), c.food) << "at +" << c.at;
        EXPECT_EQ(pd.IsShowEntryAnimation(0), c.entry) << "at +" << c.at;
        EXPECT_EQ(pd.LeavingSpawnChara(0), c.leaving) << "at +" << c.at;
        EXPECT_EQ(pd.LeavedSpawnChara(0), c.left) << "at +" << c.at;
    }
    pd.ResetFoodTime(0);   // the event is over
    EXPECT_FALSE(pd.LeavingSpawnChara(0));
    EXPECT_FALSE(pd.LeavedSpawnChara(0));
}

TEST_F(VisitorTest, UneatenFoodIsRemovedAfterAnHour) {
    // A visitor that never comes within the hour (the wait set far out): the food goes at 3600 s.
    PlayerData pd = Fresh();
    pd._foodTime[0] = NOW_S;
    pd._spawnTime = 5000;
    SetClock(NOW_S + 3599);
    EXPECT_TRUE(pd.HaveFood(0));
    SetClock(NOW_S + 3600);
    EXPECT_FALSE(pd.HaveFood(0));
}

TEST_F(VisitorTest, CallingTheVisitorAtOnce) {
    PlayerData pd = Fresh();
    EXPECT_FALSE(pd.IsShowReducedTime());   // no food out
    pd._foodTime[0] = NOW_S;
    pd._spawnTime = 200;
    for (auto [at, offered] : std::map<int, bool>{{0, true}, {139, true}, {140, false}, {150, false}}) {
        SetClock(NOW_S + at);   // the visitor is 200 - at s away
        EXPECT_EQ(pd.IsShowReducedTime(), offered) << "at +" << at;
    }
    SetClock(NOW_S + 50);
    pd.ResetSpawnTime(0);
    EXPECT_EQ(pd.GetSpawnSec(0), 0);
    EXPECT_FALSE(pd.HaveSpawnChara(0));
    SetClock(NOW_S + 51);
    EXPECT_TRUE(pd.HaveSpawnChara(0));
}

TEST_F(VisitorTest, ClockSetBackNeverLengthensTheWait) {
    PlayerData pd = Fresh();
    pd._foodTime[0] = NOW_S;
    pd._spawnTime = 200;
    SetClock(NOW_S - 86400);
    EXPECT_EQ(pd.GetSpawnSec(0), 200);
    EXPECT_FALSE(pd.HaveSpawnChara(0));
    EXPECT_FALSE(pd.LeavedSpawnChara(0));
    SetClock(NOW_S + 150);   // forward again: the countdown is the drawn one
    EXPECT_EQ(pd.GetSpawnSec(0), 50);
}

TEST_F(VisitorTest, StandDecorations) {
    struct Case {
        int no, lv, installed;
        bool can;
    };
    for (Case c : {Case{0, 31, 0, false}, Case{0, 32, 0, true}, Case{0, 80, 1, false}, Case{1, 41, 0, false},
                   Case{1, 42, 0, true}, Case{2, 99, 0, false}, Case{-1, 99, 0, false}}) {
        PlayerData pd = Fresh();
        pd._lv = c.lv;
        if (c.no >= 0 && c.no < 2) pd._huntCustom[size_t(c.no)] = c.installed;
        EXPECT_EQ(pd.CanCreateHuntCustom(c.no), c.can) << c.no << " at level " << c.lv;
    }
    PlayerData pd = Fresh();
    pd.CreateHuntCustom(1);
    EXPECT_TRUE(pd.IsInstalledHuntCustom(1));
    EXPECT_FALSE(pd.IsInstalledHuntCustom(0));
}
}   // namespace

// Level and experience, currencies, objects in stock and the unlocks by level.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "tests/progress/RulesTestEnv.h"

namespace {
using Ints = std::vector<int>;
using LevelsTest = RulesTestEnv;

// The steps come from the rounded-up quarter of the level: level 8 gives ceil(8 / 4) = 2 and 100 +
// 10 * 8 * 2 = 260, level 9 gives 3 and 370. Level 1 would come to 110 by the same formula, so its
// 10 is a case of its own.
TEST_F(LevelsTest, ExperienceCurve) {
    // The listed values, and levels in between: 100 + 10 L ceil(L / 4), 10 at level 1.
    const std::map<int, int> needed{{1, 10},    {2, 120},   {3, 130},   {4, 140},   {5, 200},    {6, 220},
                                    {7, 240},   {8, 260},   {9, 370},   {10, 400},  {12, 460},   {13, 620},
                                    {16, 740},  {17, 950},  {20, 1100}, {21, 1360}, {24, 1540},  {25, 1850},
                                    {30, 2500}, {33, 3070}, {40, 4100}, {50, 6600}, {100, 25100}};
    PlayerData pd = Fresh();
    for (auto [lv, exp] : needed) {
        pd._lv = lv;
        EXPECT_EQ(pd.GetNextLvExp(), exp) << "level " << lv;
    }
}

TEST_F(LevelsTest, LvupDropsTheSurplusAndRaisesOneLevel) {
    PlayerData pd = Fresh();
    pd._lv = 2;
    pd.AddExp(130);
    EXPECT_TRUE(Log::CapturedContains("AddExp num=130"));
    ASSERT_TRUE(pd.CanLvup());
    pd.Lvup();
    EXPECT_EQ(pd.GetLevel(), 3);
    EXPECT_EQ(pd.GetExp(), 0);   // the 10 extra points are lost
    // The level went from 1 to 2 through the field, so the bonus of level 2 is still owed beside
    // that of level 3; GetReceiveBonusLv names the lowest one owed.
    EXPECT_TRUE(pd.CanReceiveLevelUpBonus());
    EXPECT_EQ(pd.GetReceiveBonusLv(), 2);

    pd.AddExp(1000);   // enough for several levels: one Lvup is one level
    // Level 3 takes 130 points, so the other 870 are dropped as well and CanLvup is false straight
    // after.
    pd.Lvup();
    EXPECT_EQ(pd.GetLevel(), 4);
    EXPECT_FALSE(pd.CanLvup());

    // Each call settles one level: 2, 3 and 4 are owed at level 4, hence three calls.
    pd.ReceiveLvUpBonus();
    pd.ReceiveLvUpBonus();
    pd.ReceiveLvUpBonus();
    EXPECT_FALSE(pd.CanReceiveLevelUpBonus());
}

TEST_F(LevelsTest, SilverRefusesAnOverdraftGoldAndMoonCoinsDoNot) {
    struct Case {
        int64_t start, add, silver, other;
    };
    // Silver that would fall below zero stays untouched (300 - 500 leaves 300), while spending
    // exactly all of it is allowed. The nine billion fits no 32-bit integer, so it also holds the
    // sums to 64 bits.
    for (Case c : {Case{300, -500, 300, -200}, Case{300, -300, 0, 0}, Case{0, 9'000'000'000, 9'000'000'000, 9'000'000'000},
                   Case{5, -6, 5, -1}}) {
        PlayerData pd = Fresh();
        pd._silver = pd._gold = pd._moonCoin = c.start;
        pd.AddSilver(c.add);
        pd.AddGold(c.add);
        pd.AddMoonCoin(c.add);
        EXPECT_EQ(pd.GetSilver(), c.silver) << c.start << " " << c.add;
        EXPECT_EQ(pd.GetGold(), c.other) << c.start << " " << c.add;
        EXPECT_EQ(pd.GetMoonCoin(), c.other) << c.start << " " << c.add;
    }
}

TEST_F(LevelsTest, ObjectsInStockFollowTheCacheOfPlacedObjects) {
    PlayerData pd = Fresh();
    const int kind = 4;
    for (int i = 0; i < 3; ++i) pd.AddObjNum(kind);
    pd.AddObjNum(0);
    EXPECT_EQ(pd.GetTotalObjNum(), 4);
    MapData tile;
    tile.objType = kind;
    pd.SetMapData(1, 1, tile);
    pd.SetMapData(2, 5, tile);
    tile.objType = -1;
    pd.SetMapData(3, 3, tile);   // a tile without an object
    // Three bought less two placed. This first query also fills the cache of placed objects that
    // the later queries read.
    EXPECT_EQ(pd.GetObjNum(kind), 1);
    EXPECT_TRUE(Log::CapturedContains("GetObjNum type 4 num 2"));

    tile.objType = kind;
    pd.SetMapData(7, 7, tile);   // the third one placed: the cache still says two
    EXPECT_EQ(pd.GetObjNum(kind), 1);
    // SetMapData does not refresh the cache, so code that places or removes an object has to clear
    // it before stock is asked for again; the recount gives 3 - 3 = 0.
    pd.ClearDeployObjNumCache();
    EXPECT_EQ(pd.GetObjNum(kind), 0);
    EXPECT_EQ(pd.GetDeployObjectNum(kind), 3);
    EXPECT_EQ(pd.GetDeployObjectNum(-1), 0);
    EXPECT_EQ(pd.GetObjNum(5), 0);   // none bought
}

TEST_F(LevelsTest, BunnyKindsInTheDraw) {
    EXPECT_EQ(PlayerData::GetUnlockRabbit(3), (Ints{0, 1, 2, 3, 4}));
    // The lists of levels 1, 2 and 3 are joined, so a kind unlocked earlier comes up more often in
    // the draw: kind 0 three times, kind 3 once.
    EXPECT_EQ(PlayerData::GetAllUnlockRabbit(3), (Ints{0, 1, 2, 0, 1, 2, 0, 1, 2, 3, 4}));
    EXPECT_TRUE(Log::CapturedContains("i *** 3 rabit 5"));
    EXPECT_TRUE(PlayerData::GetAllUnlockRabbit(0).empty());
    EXPECT_TRUE(PlayerData::GetAllUnlockRabbit(-4).empty());

    // From level 23 on the list no longer grows; a kind of unlock level u is listed 24 - u times.
    Ints at23 = PlayerData::GetAllUnlockRabbit(23);
    EXPECT_EQ(PlayerData::GetAllUnlockRabbit(80), at23);
    for (int kind = 0; kind < Config::CHARA_SIZE; ++kind)
        EXPECT_EQ(std::count(at23.begin(), at23.end(), kind), 24 - Config::RABIT_UNLOCK_LV[size_t(kind)]) << kind;
}

TEST_F(LevelsTest, FoodClearingAndGrazingUnlocks) {
    // GetUnlockFarm gives the food kinds that open at exactly this level, not all those open by
    // then, so level 5 gives none.
    EXPECT_EQ(PlayerData::GetUnlockFarm(4), (Ints{1}));
    EXPECT_TRUE(PlayerData::GetUnlockFarm(5).empty());
    EXPECT_EQ(PlayerData::GetUnlockFarm(1), (Ints{0}));
    EXPECT_FALSE(PlayerData::IsUnlockClearing(2));
    EXPECT_TRUE(PlayerData::IsUnlockClearing(3));

    struct Case {
        int lv, clearing, grazing, foods;
    };
    // From level 1 the grazing size follows 1 + lv / 2 in whole numbers up to a cap of 10: level 6
    // gives 4, level 20 would give 11. Clearing stops at 375 from level 50 and food at 19 kinds
    // from level 51.
    for (Case c : {Case{0, 0, 0, 0}, Case{1, 5, 1, 1}, Case{2, 5, 2, 1}, Case{3, 15, 2, 1}, Case{4, 15, 3, 2},
                   Case{5, 25, 3, 2}, Case{6, 35, 4, 2}, Case{20, 135, 10, 6}, Case{49, 365, 10, 18}, Case{50, 375, 10, 18},
                   Case{51, 375, 10, 19}, Case{200, 375, 10, 19}}) {
        EXPECT_EQ(PlayerData::GetMaxClearingSize(c.lv), c.clearing) << "level " << c.lv;
        EXPECT_EQ(PlayerData::GetMaxGrazingSize(c.lv), c.grazing) << "level " << c.lv;
        PlayerData pd = Fresh();
        // The two sizes are static and take the level as an argument; the food count reads it from
        // the record.
        pd._lv = c.lv;
        EXPECT_EQ(pd.GetUnlockFoodNum(), c.foods) << "level " << c.lv;
    }
}
}   // namespace

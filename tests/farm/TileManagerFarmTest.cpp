/*
 * Checks the farm rules of TileManager against a frozen clock: growth, levelling, reaping,
 * creating, moving, destroying and the reminder. A farm's stock is not counted up anywhere; it
 * follows from the time since reapTime, the minutes per unit of its kind and its level, so the
 * tests set a farm's age through reapTime. The fixture offers a cleared grid and the player's
 * record, and Reloaded reads the record back to prove that a change was saved.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/core/UnixTime.h"
#include "game/farm/TileManager.h"
#include "tests/progress/RulesTestEnv.h"

namespace {
constexpr int64_t T = 1'766'489'400'123;   // the fixture's frozen clock

// reapTime is the moment growth started, in milliseconds. It is held as a double, which keeps
// whole numbers of this size exactly, so the tests may compare it with ==.
MapData Farm(int foodType, int lv, int64_t reapTime) {
    MapData t;
    t.type = MapData::TYPE_FARM;
    t.foodType = foodType;
    t.lv = lv;
    t.reapTime = double(reapTime);
    return t;
}
}   // namespace

// Production counts in exact milliseconds: a unit is there at its minute, not a millisecond early.
TEST(TileManagerFarmProduction, UnitsAndSecondsFromTheClock) {
    // num is the stock, capped at the level; sec the wait for the first unit, 0 once there is one;
    // maxSec the wait until full; timer the uncapped count of units. Example for kind 2, level 3:
    // 1000.5 s / 420 s gives 2 units, and full at 1260 s leaves 259.5 s, rounded up to 260.
    const struct {
        MapData tile;
        int64_t now;
        int num, sec, maxSec;
        double timer;
        const char* what;
    } cases[] = {
        {Farm(0, 1, T), T + 59'999, 0, 1, 1, 59.999 / 60, "kind 0 just before its minute"},
        {Farm(0, 1, T), T + 60'000, 1, 0, 0, 1.0, "kind 0 at its minute: full"},
        {Farm(0, 1, T), T + 600'000, 1, 0, 0, 10.0, "the stock stops at the level, the timer does not"},
        {Farm(2, 3, T), T + 1'000'500, 2, 0, 260, 1000.5 / 420, "kind 2 (7 min) after 1000.5 s"},
        {Farm(0, 2, T), T - 5'000, 0, 60, 120, 0.0, "clock set back: nothing grown, nothing negative"},
        {MapData{}, T + 60'000, 0, 0, 0, 0.0, "not a farm"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TileManager::GetFarmFoodNum(c.tile, c.now), c.num) << c.what;
        EXPECT_EQ(TileManager::GetFarmFoodSec(c.tile, c.now), c.sec) << c.what;
        EXPECT_EQ(TileManager::GetFarmMaxFoodSec(c.tile, c.now), c.maxSec) << c.what;
        EXPECT_DOUBLE_EQ(TileManager::GetFarmFoodTimer(c.tile, c.now), c.timer) << c.what;
        // The fill is 1 minus the timer, so a negative timer, as from a clock set back, would
        // overfill it.
        EXPECT_LE(1 - TileManager::GetFarmFoodTimer(c.tile, c.now), 1.0) << c.what << ": the timer fill";
    }
}

class TileManagerFarmTest : public RulesTestEnv {
protected:
    // The base sets the clock and record up first, so record is fetched after it. Every tile
    // starts cleared, which lets each test block just the tiles it needs, and the floor types run
    // from 1 to 3 so that neighbours differ.
    void SetUp() override {
        RulesTestEnv::SetUp();
        record = PlayerData::Instance();
        record->_tutorialState = Config::TUTORIAL_END_NUM;
        for (int x = 0; x < TileManager::TILE_ROW_NUM; ++x)
            for (int z = 0; z < TileManager::TILE_ROW_NUM; ++z) {
                MapData* t = tiles.GetMapData(x, z);
                t->x = x, t->z = z;
                t->type = MapData::TYPE_CLEARED;
                t->floorType = 1 + (x + z) % 3;
            }
    }

    // A farm of that kind and level on (x, z), grown for the given milliseconds.
    void PutFarm(int x, int z, int foodType, int lv, int64_t grownMs) {
        *tiles.GetMapData(x, z) = Farm(foodType, lv, T - grownMs);
        // The assignment replaced the whole tile, its coordinates included, so they are put back.
        tiles.GetMapData(x, z)->x = x, tiles.GetMapData(x, z)->z = z;
    }

    // The record as the save file holds it.
    static PlayerData* Reloaded() {
        // Drops the instance in memory so that the next call loads the saved one. Use the returned
        // pointer from here on, not record, which was taken from the earlier instance.
        PlayerData::ResetInstanceForTests();
        return PlayerData::Instance();
    }

    TileManager tiles;   // the grid alone; no island is built
    PlayerData* record = nullptr;
};

// Growth beyond the old capacity must not turn into stock at the new level. Kind 1 at level 3 is
// full after 3 * 240 = 720 s, so an hour counts as 720 s: still 3 units at level 4, with 960 - 720
// = 240 s to go.
TEST_F(TileManagerFarmTest, LevellingKeepsTheGrownTimeUpToTheOldCapacity) {
    PutFarm(1, 1, 1, 3, 3'600'000);   // U = 4: full after 720 s, grown for an hour
    PutFarm(2, 2, 1, 3, 100'000);     // 100 s of growth
    PutFarm(3, 3, 0, 5, 0);
    ASSERT_TRUE(tiles.LvupFarm(1, 1));
    EXPECT_EQ(tiles.GetFarmLv(1, 1), 4);
    EXPECT_EQ(tiles.GetFarmFoodNum(1, 1), 3);
    EXPECT_EQ(tiles.GetFarmMaxFoodSec(1, 1), 240);
    ASSERT_TRUE(tiles.LvupFarm(2, 2));
    EXPECT_EQ(tiles.GetFarmMaxFoodSec(2, 2), 4 * 240 - 100);
    EXPECT_EQ(record->_farmLvupTotalNum, 2);

    // Plenty of silver, so the refusal can only come from the level.
    record->_silver = 1'000'000;
    EXPECT_FALSE(tiles.LvupFarm(3, 3)) << "level 5 is the last";
    EXPECT_FALSE(tiles.BuyLvupFarm(3, 3));
    EXPECT_EQ(tiles.GetFarmLv(3, 3), 5);
    EXPECT_EQ(record->GetSilver(), 1'000'000) << "nothing paid for a refused level";
    EXPECT_FALSE(tiles.LvupFarm(4, 4)) << "not a farm";

    ASSERT_TRUE(tiles.BuyLvupFarm(1, 1));   // from level 4 of U = 4: 500 * 4
    EXPECT_EQ(record->GetSilver(), 1'000'000 - 2'000);
    EXPECT_EQ(Reloaded()->GetMapData(1, 1)->lv, 5) << "the paid level is saved";
}

TEST_F(TileManagerFarmTest, ReapingCreditsTheWholeStockAndSavesItAtTheTap) {
    PutFarm(4, 4, 2, 3, 3 * 420'000 + 30'000);   // U = 7: full, and 30 s toward a fourth unit
    // Starting from amounts other than zero shows that reaping adds to them rather than
    // overwriting them. Three units bring 210 silver, 70 each.
    record->_silver = 5;
    record->_foodNum[2] = 1;
    EXPECT_EQ(tiles.Reaping(4, 4), 3);
    EXPECT_EQ(record->GetSilver(), 5 + 210);
    EXPECT_EQ(record->GetFoodNum(2), 1 + 3);
    EXPECT_EQ(record->GetDailyMissionValue(1), 3);
    EXPECT_EQ(tiles.GetFarmFoodNum(4, 4), 0);
    EXPECT_EQ(tiles.GetFarmFoodSec(4, 4), 420) << "progress toward the next unit is dropped";

    PlayerData* saved = Reloaded();
    EXPECT_EQ(saved->GetSilver(), 5 + 210);
    EXPECT_EQ(saved->GetFoodNum(2), 1 + 3);
    EXPECT_EQ(saved->GetMapData(4, 4)->reapTime, double(T));

    // One second short of the first unit. Had the empty reaping restarted growth, the wait would
    // be 60 s again instead of 1.
    PutFarm(5, 5, 0, 1, 59'000);
    EXPECT_EQ(tiles.Reaping(5, 5), 0);
    EXPECT_EQ(tiles.GetFarmFoodSec(5, 5), 1) << "a farm with nothing grown keeps its progress";
    EXPECT_EQ(tiles.Reaping(6, 6), 0) << "not a farm";
}

TEST_F(TileManagerFarmTest, AClockSetBackMoreThanADayLeavesNoFarmStandingStill) {
    // Reaped, then the clock set back: within a day the farm waits for the clock; past a day
    // it grows from now, like every other wait of the record, and the record keeps that.
    const int64_t ahead = int64_t(UnixTime::AHEAD_LIMIT) * 1000;
    // A negative grown time puts reapTime in the future. Exactly at the limit the farm is left
    // alone; the next one, a second beyond it, is the first to be mended.
    PutFarm(1, 1, 0, 2, -ahead);          // reaped a day ahead of the clock
    PutFarm(2, 2, 0, 2, -ahead - 1000);   // a second more
    EXPECT_EQ(tiles.GetFarmFoodSec(1, 1), 60) << "a day ahead: it waits";
    EXPECT_EQ(tiles.GetMapData(1, 1)->reapTime, double(T + ahead));
    // The reading itself does the mending, so it has to come before the checks of reapTime. Growth
    // restarts at T, which leaves the full 2 * 60 s.
    EXPECT_EQ(tiles.GetFarmMaxFoodSec(2, 2), 120) << "grows from now";
    EXPECT_EQ(tiles.GetMapData(2, 2)->reapTime, double(T));
    EXPECT_EQ(record->GetMapData(2, 2).value_or(MapData{}).reapTime, double(T)) << "and the record holds it";
    using Read = std::function<void(TileManager&)>;
    for (const Read& read :
         {Read([](TileManager& t) { t.GetFarmFoodNum(3, 3); }), Read([](TileManager& t) { t.GetFarmFoodTimer(3, 3); })}) {
        // Put back for each reading, since the one before has already mended the farm and would
        // hide a reading that does not.
        PutFarm(3, 3, 0, 1, -2 * ahead);
        read(tiles);
        EXPECT_EQ(tiles.GetMapData(3, 3)->reapTime, double(T)) << "every reading of the farm mends it";
    }
}

TEST_F(TileManagerFarmTest, CreatingBuildsOneFarmOnAFreeTileOrNothingAndTakesNoSilver) {
    PutFarm(2, 2, 0, 1, 0);
    tiles.GetMapData(3, 3)->type = MapData::TYPE_UNCLEARED;
    tiles.GetMapData(4, 4)->type = MapData::TYPE_OBJ;
    // The house tiles and the home block are still of type cleared here, so those rows are refused
    // for their position, not their type. Kind 19 is one past the last food.
    const struct {
        int x, z, foodType;
        const char* what;
    } refused[] = {
        {2, 2, 0, "a farm already"},
        {3, 3, 0, "uncleared"},
        {4, 4, 0, "an object"},
        {10, 10, 0, "the house"},
        {10, 9, 0, "in front of the house"},
        {11, 11, 5, "a tree on the home block"},
        {1, 1, 19, "no such food"},
        {20, 1, 0, "off the grid"},
    };
    // More silver than any price here needs, so none of the refusals below is for want of money.
    record->_silver = 1'000'000;
    record->_tutorialState = 37;
    // A copy, not a pointer into the grid, so that the later comparison can notice a changed
    // field.
    const MapData before = *tiles.GetMapData(1, 1);
    for (const auto& r : refused) {
        EXPECT_FALSE(tiles.BuyFarm(r.x, r.z, r.foodType)) << r.what;
        EXPECT_FALSE(tiles.CreateFarm(r.x, r.z, r.foodType)) << r.what;
    }
    EXPECT_EQ(record->GetSilver(), 1'000'000);
    EXPECT_EQ(record->GetTutorialState(), 37) << "no purchase, no tutorial step";
    EXPECT_EQ(record->_createFarmTotalNum, 0);
    EXPECT_EQ(tiles.GetMapData(2, 2)->foodType, 0) << "the farm there is untouched";
    EXPECT_EQ(*tiles.GetMapData(1, 1), before);

    // Kind 5 costs 1,800: with 1,799 the purchase fails and the tile stays cleared, and with 1,800
    // it goes through and leaves 0.
    record->_silver = 100 * 18 - 1;
    EXPECT_FALSE(tiles.BuyFarm(1, 1, 5)) << "short of silver";
    EXPECT_EQ(tiles.GetMapData(1, 1)->type, MapData::TYPE_CLEARED);

    record->_silver = 100 * 18;
    ASSERT_TRUE(tiles.BuyFarm(1, 1, 5)) << "a tree away from the home block";
    EXPECT_EQ(record->GetSilver(), 0);
    EXPECT_EQ(record->GetTutorialState(), 38);
    const MapData& made = *tiles.GetMapData(1, 1);
    EXPECT_EQ(made.type, MapData::TYPE_FARM);
    EXPECT_EQ(made.lv, 1);
    // createTime is in seconds, unlike reapTime, which is in milliseconds.
    EXPECT_EQ(made.createTime, NOW_S);
    EXPECT_EQ(tiles.GetFarmFoodNum(1, 1), 0) << "a new farm starts empty";
    int farms = 0;
    // Counts over the whole grid, so a farm built on a wrong tile would show up as well. The two
    // are the one placed at (2, 2) and the new one.
    for (int x = 0; x < TileManager::TILE_ROW_NUM; ++x)
        for (int z = 0; z < TileManager::TILE_ROW_NUM; ++z) farms += tiles.GetMapData(x, z)->type == MapData::TYPE_FARM;
    EXPECT_EQ(farms, 2) << "exactly one farm more";
    PlayerData* saved = Reloaded();
    EXPECT_EQ(saved->GetSilver(), 0);
    EXPECT_EQ(saved->GetMapData(1, 1)->foodType, 5);
    EXPECT_EQ(saved->GetTutorialState(), 38);
}

TEST_F(TileManagerFarmTest, MovingTakesTheFarmWholeOntoAFreeTileAndClearsTheOld) {
    PutFarm(1, 1, 1, 3, 500'000);
    // A time of its own, so that a farm built anew on the target rather than carried over would be
    // noticed.
    tiles.GetMapData(1, 1)->createTime = 1234;
    PutFarm(2, 2, 0, 1, 0);
    PutFarm(3, 3, 8, 2, 0);   // a tree farm
    // Copies taken before the refused moves, to prove that neither the farm nor the occupied
    // target lost anything.
    const MapData farm = *tiles.GetMapData(1, 1), taken = *tiles.GetMapData(2, 2);
    EXPECT_FALSE(tiles.MovingFarm(1, 1, 2, 2)) << "onto a farm";
    EXPECT_FALSE(tiles.MovingFarm(1, 1, 10, 10)) << "onto the house";
    EXPECT_FALSE(tiles.MovingFarm(5, 5, 6, 6)) << "no farm to move";
    EXPECT_FALSE(tiles.MovingFarm(3, 3, 9, 9)) << "a tree onto the home block";
    EXPECT_EQ(*tiles.GetMapData(1, 1), farm);
    EXPECT_EQ(*tiles.GetMapData(2, 2), taken);

    // Read before the move overwrites the target. The stock is 500 s / 240 s, so 2 units, and must
    // arrive unchanged.
    const int floorType = tiles.GetMapData(6, 7)->floorType;
    const int stock = tiles.GetFarmFoodNum(1, 1);
    ASSERT_TRUE(tiles.MovingFarm(1, 1, 6, 7));
    const MapData& moved = *tiles.GetMapData(6, 7);
    EXPECT_EQ(moved.x, 6);
    EXPECT_EQ(moved.z, 7);
    EXPECT_EQ(moved.floorType, floorType) << "the target keeps its own floor";
    EXPECT_EQ(moved.lv, 3);
    EXPECT_EQ(moved.createTime, 1234);
    EXPECT_EQ(tiles.GetFarmFoodNum(6, 7), stock);
    const MapData& old = *tiles.GetMapData(1, 1);
    EXPECT_EQ(old.type, MapData::TYPE_CLEARED);
    // An empty tile holds -1, because 0 is a food kind of its own.
    EXPECT_EQ(old.foodType, -1);
    EXPECT_EQ(old.reapTime, 0);
    EXPECT_EQ(old.createTime, 0);
    PlayerData* saved = Reloaded();
    EXPECT_EQ(saved->GetMapData(6, 7)->lv, 3);
    EXPECT_EQ(saved->GetMapData(1, 1)->type, MapData::TYPE_CLEARED);
}

// The reminder is for the moment when the last farm is full, so it is the longest of the waits:
// 60, 1340 and 1200 s give 1340. With that farm destroyed it falls to 1200.
TEST_F(TileManagerFarmTest, DestroyingAndTheReminder) {
    EXPECT_EQ(tiles.GetNotificationFoodSec(), 0) << "no farm, no reminder";
    PutFarm(1, 1, 0, 1, 0);         // 60 s to go
    PutFarm(2, 2, 3, 2, 100'000);   // U = 12: 1440 - 100 s to go
    PutFarm(3, 3, 1, 5, 0);         // full after 1200 s
    EXPECT_EQ(tiles.GetNotificationFoodSec(), 1340);
    ASSERT_TRUE(tiles.DestroyFarm(2, 2));
    // The tile is cleared by now, so a second call finds no farm and reports failure.
    EXPECT_FALSE(tiles.DestroyFarm(2, 2));
    EXPECT_EQ(tiles.GetNotificationFoodSec(), 1200);
    EXPECT_EQ(Reloaded()->GetMapData(2, 2)->type, MapData::TYPE_CLEARED);
}

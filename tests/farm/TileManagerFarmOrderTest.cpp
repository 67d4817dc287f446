/*
 * Checks how TileManager walks from one farm to its older or newer neighbour: by creation time
 * first, then by x, then by z. Each test fills a bare grid by hand and asks for neighbours from
 * known tiles, an empty result marking either end.
 */
#include <gtest/gtest.h>

#include "game/farm/TileManager.h"

// The farm detail dialog browses farms in the order they were made.
TEST(TileManagerFarmOrder, PrevIsTheNextOlderFarmAndNextTheNextNewer) {
    TileManager tiles;   // the grid alone; no island is built
    // Listed neither by age nor by tile: the order by time is (2, 5), (7, 3), (1, 1).
    const struct { int x, z, createTime; } farms[] = {{1, 1, 300}, {2, 5, 100}, {7, 3, 200}};
    for (auto f : farms) {
        MapData* t = tiles.GetMapData(f.x, f.z);
        t->type = MapData::TYPE_FARM;
        t->createTime = f.createTime;
        t->x = f.x, t->z = f.z;
    }
    EXPECT_FALSE(tiles.GetPrevFarmMapData(2, 5)) << "the oldest has none before it";
    EXPECT_EQ(tiles.GetPrevFarmMapData(7, 3)->createTime, 100);
    EXPECT_EQ(tiles.GetPrevFarmMapData(1, 1)->createTime, 200);
    EXPECT_FALSE(tiles.GetNextFarmMapData(1, 1)) << "the newest has none after it";
    EXPECT_EQ(tiles.GetNextFarmMapData(2, 5)->createTime, 200);
    EXPECT_FALSE(tiles.GetPrevFarmMapData(0, 0)) << "not a farm";
    EXPECT_TRUE(TileManager::IsTree(18));
    // Food kinds end at 18, so 19 and -1 must give false.
    EXPECT_FALSE(TileManager::IsTree(19));
    EXPECT_FALSE(TileManager::IsTree(-1));
    EXPECT_EQ(tiles.GetMapData(20, 0), nullptr);
}

// Farms made in the same second go by tile, so browsing either way meets each farm once.
TEST(TileManagerFarmOrder, FarmsOfTheSameSecondGoByTile) {
    TileManager tiles;
    // The three farms of second 100 must come out as (1, 3), (1, 9), (5, 2). Going by z first
    // would put (5, 2) ahead.
    const struct { int x, z, createTime; } farms[] = {{5, 2, 100}, {1, 9, 100}, {1, 3, 100}, {0, 0, 50}};
    for (auto f : farms) {
        MapData* t = tiles.GetMapData(f.x, f.z);
        t->type = MapData::TYPE_FARM;
        t->createTime = f.createTime;
        t->x = f.x, t->z = f.z;
    }
    // Turns a result into its coordinates, with (-1, -1), which is no tile, for an empty one, so a
    // missing neighbour fails the comparison readably.
    auto at = [](const std::optional<MapData>& m) { return m ? std::pair(m->x, m->z) : std::pair(-1, -1); };
    EXPECT_EQ(at(tiles.GetPrevFarmMapData(1, 3)), std::pair(0, 0));
    EXPECT_EQ(at(tiles.GetPrevFarmMapData(1, 9)), std::pair(1, 3));
    EXPECT_EQ(at(tiles.GetPrevFarmMapData(5, 2)), std::pair(1, 9));
    EXPECT_EQ(at(tiles.GetNextFarmMapData(0, 0)), std::pair(1, 3));
    EXPECT_EQ(at(tiles.GetNextFarmMapData(1, 3)), std::pair(1, 9));
    EXPECT_EQ(at(tiles.GetNextFarmMapData(1, 9)), std::pair(5, 2));
    EXPECT_FALSE(tiles.GetNextFarmMapData(5, 2));
}

// The quick look over a tile entry (MapData::PlainlyInRange) against reading it in full and
// mending it: wherever the quick look passes an entry, the full way changes nothing in it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "game/progress/MapData.h"

namespace {
bool FullWayKeepsIt(const std::string& entry) {
    std::optional<MapData> tile = MapData::FromEntry(entry);
    return !tile || tile->Mend().empty();
}

const std::vector<std::string>& PlainEntries() {
    static const std::vector<std::string> entries = {
        "0,0,-1.2,-1.8,0,0,Prefabs/SM_Env_Tree_01,0,0,-1,0,1,0,-1",
        "1,17,-1.2548,-1.578,224,2,,1766489401140,2,18,1766000037,1,1,-1",
        "7,8,-1.2685,-1.4115,359,3,,0,0,-1,2147397247,3,3,12",
        "19,19,-2.999999999,0,1,2,,2147397247000,5,0,0,2,2,-1",
        "3,4,-0,-0.5,007,1,name with spaces and UTF-8 \xE3\x81\x86,0,0,-1,0,1,0,-1",
        "-5,123456789,-2,-1.000000001,10,1,,12,0,-1,5,1,0,-1",
        "12,3,-2.123456789,-0.000001,359,0,Prefabs/SM_Env_Rock_Large_Moss_02,0,0,-1,0,3,3,-1",   // past 64 bytes
    };
    return entries;
}
}   // namespace

TEST(MapDataPlain, TheFormsToEntryWritesPassAndReadAsInRange) {
    for (const std::string& entry : PlainEntries()) {
        EXPECT_TRUE(MapData::PlainlyInRange(entry)) << entry;
        EXPECT_TRUE(FullWayKeepsIt(entry)) << entry;
        ASSERT_TRUE(MapData::FromEntry(entry).has_value()) << entry;
    }
    for (int x = 0; x < 20; ++x)
        for (int z = 0; z < 20; ++z) {
            MapData t;
            t.x = x;
            t.z = z;
            t.objx = -0.07f * float(x + z);
            t.objz = -3.0f + 0.13f * float(z);
            t.rotationy = (x * 37 + z * 11) % 360;
            t.type = (x + z) % 4;
            t.name = t.type == 0 ? "Prefabs/SM_Env_Tree_0" + std::to_string(x % 8) : "";
            t.foodType = t.type == 2 ? (x + z) % 19 : -1;
            t.objType = t.type == 3 ? (x * z) % 13 : -1;
            t.reapTime = t.type == 2 ? 1'766'489'400'123.0 + x : 0;
            t.lv = t.type == 2 ? 1 + x % 5 : 0;
            t.createTime = t.type >= 2 ? 1'766'000'000 + z : 0;
            t.floorType = 1 + z % 3;
            t.floorRotate = x % 4;
            EXPECT_TRUE(MapData::PlainlyInRange(t.ToEntry(x, z))) << t.ToEntry(x, z);
        }
}

TEST(MapDataPlain, EveryFieldOutOfRangeIsLeftToTheFullWay) {
    for (const char* entry : {
             "0,0,-3.1,-1.5,0,0,,0,0,-1,0,1,0,-1",     // offset below -3
             "0,0,0.5,-1.5,0,0,,0,0,-1,0,1,0,-1",      // offset above 0
             "0,0,-1.5,-1.5,360,0,,0,0,-1,0,1,0,-1",   // turn
             "0,0,-1.5,-1.5,-5,0,,0,0,-1,0,1,0,-1",
             "0,0,-1.5,-1,-5,0,,0,0,-1,0,1,0,-1",    // the same after a short offset
             "0,0,-1.5,-1.5,0,4,,0,0,-1,0,1,0,-1",   // state
             "0,0,-1.5,-1.5,0,2,,0,1,-1,0,1,0,-1",   // farm without a food kind
             "0,0,-1.5,-1.5,0,3,,0,0,-1,0,1,0,-1",   // object tile without a kind
             "0,0,-1.5,-1.5,0,2,,0,0,3,0,1,0,-1",    // farm at level 0
             "0,0,-1.5,-1.5,0,1,,0,6,-1,0,1,0,-1",   // level above the top
             "0,0,-1.5,-1.5,0,1,,0,0,19,0,1,0,-1",   // food kind
             "0,0,-1.5,-1.5,0,1,,0,0,-2,0,1,0,-1",
             "0,0,-1.5,-1.5,0,1,,0,0,-1,0,1,0,13",               // object kind
             "0,0,-1.5,-1.5,0,1,,2147397247001,0,-1,0,1,0,-1",   // reap time past the latest
             "0,0,-1.5,-1.5,0,1,,-1,0,-1,0,1,0,-1",
             "0,0,-1.5,-1.5,0,1,,0,0,-1,2147397248,1,0,-1",   // creation time past the latest
             "0,0,-1.5,-1.5,0,1,,0,0,-1,-1,1,0,-1",
             "0,0,-1.5,-1.5,0,1,,0,0,-1,0,0,0,-1",   // floor variant
             "0,0,-1.5,-1.5,0,1,,0,0,-1,0,1,4,-1",   // floor turn
         }) {
        EXPECT_FALSE(MapData::PlainlyInRange(entry)) << entry;
        EXPECT_FALSE(FullWayKeepsIt(entry)) << entry;
    }
    // Forms ToEntry does not write, and entries that do not read: the quick look leaves them
    // to the full way too.
    for (const char* entry : {"0,0,-1.5,-3.0000001,0,0,,0,0,-1,0,1,0,-1", "0,0,-1.5,-1e-05,0,0,,0,0,-1,0,1,0,-1",
                              "0,0,-1.5,-1.5,0,1,,1.5,0,-1,0,1,0,-1", "0,0,-1.5,-1.5,0,1,,0,0,x,0,1,0,-1",
                              "0,0,-1.5,-1.5,0,1,,0,0,-1,0,1,0,.5", "0,0,-1.5,-1.5,0,1,,0,0,-1,0,1,0",
                              "0,0,-1.5,-1.5,0,1,a,b,0,0,-1,0,1,0,-1", "0,0,-1.5,-1.5,0,1,,0,0,-1,0,1,0,-1,", "short"})
        EXPECT_FALSE(MapData::PlainlyInRange(entry)) << entry;
}

// Random edits of plain entries: one byte changed, put in or taken out. The quick look may send
// an entry the full way for nothing, but it never passes one the full way would change.
TEST(MapDataPlain, NoEditedEntryPassesThatTheFullWayWouldChange) {
    std::mt19937 random(20251225);
    const std::string alphabet = "0123456789,-.e+x 9,";
    int passed = 0;
    for (int round = 0; round < 200000; ++round) {
        std::string entry = PlainEntries()[size_t(round) % PlainEntries().size()];
        for (int edits = 1 + int(random() % 3); edits > 0; --edits) {
            size_t at = random() % (entry.size() + 1);
            char c = alphabet[random() % alphabet.size()];
            switch (random() % 3) {
                case 0:
                    if (at < entry.size()) entry[at] = c;
                    break;
                case 1: entry.insert(entry.begin() + std::ptrdiff_t(at), c); break;
                default:
                    if (at < entry.size()) entry.erase(at, 1);
                    break;
            }
        }
        if (!MapData::PlainlyInRange(entry)) continue;
        ++passed;
        ASSERT_TRUE(FullWayKeepsIt(entry)) << entry;
    }
    EXPECT_GT(passed, 1000);   // the edits reach the passing forms too
}

// The quick look walks an entry from both ends and takes the positions from its first eight
// bytes: entries where a walk runs up against the other end, positions that do not fit in those
// eight bytes, and names of any length.
TEST(MapDataPlain, EntriesAtTheEdgesOfTheWalk) {
    const std::string longName(100, 'n');
    const std::vector<std::pair<std::string, bool>> cases = {
        {"0,0,0,0,0,1,,0,0,-1,0,1,0,-1", true},   // the shortest ToEntry writes
        {"123456789,-5,-1.5,-1.5,0,1,,0,0,-1,0,1,0,-1", true},
        {"1,234567890,-1.5,-1.5,0,1,,0,0,-1,0,1,0,-1", true},
        {"0,0,-1.5,-1.5,0,1," + longName + ",0,0,-1,0,1,0,-1", true},
        {"1766489401140,1,0,1766000037,1,0,-1", false},   // the fields after the name only
        {"1,1766489401140,1,0,1766000037,1,0,-1", false},
        {"12345678901234567890", false},
        {"1234567890123,0,0,-1,0,1,0,-1", false},
        {",,,,,,,,,,,,,,,,", false},
        {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", false},    // one field too many
        {"-1.5,-1.5,0,1,,0,0,-1,0,1,0,-1", false},   // no positions
    };
    for (const auto& [entry, passes] : cases) {
        EXPECT_EQ(MapData::PlainlyInRange(entry), passes) << entry;
        if (passes) {
            EXPECT_TRUE(FullWayKeepsIt(entry)) << entry;
        }
    }
}

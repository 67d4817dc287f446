// Farms on the island, played headless from a returning player's save: the fields with their
// food, the taps on their overlays, the placement markers, moving a tree farm, and a restart.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/startup/HeadlessGame.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/nav/NavSurface.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/ScenarioScript.h"
#include "game/farm/FarmDetailModal.h"
#include "game/farm/FarmFollowUIController.h"
#include "game/farm/SelectFarm.h"
#include "game/farm/TileManager.h"
#include "game/ui/DialogKit.h"
#include "game/ui/TapNumText.h"
#include "tests/persistence/SaveTestEnv.h"
#include "tests/scenario/ScenarioSupport.h"

namespace {
// The same instant as CLOCK_MS, so the two change together: the game runs on this text, while
// WriteSave counts growth back from the number.
constexpr const char* CLOCK = "2026-12-23T20:30:00+09:00";
constexpr int64_t CLOCK_MS = 1'798'025'400'000;

// One farm for WriteSave to place: tile, food kind, level, and how long it has been growing when
// the clock starts.
struct Farm {
    int x, z, kind, lv;
    int64_t grownSec;   // before the clock
};

int CountTag(const char* tag) { return int(SceneObject::FindGameObjectsWithTag(tag).size()); }

// The field object standing on a tile, or null when none stands there. It looks at the scene and
// not at the record, so a farm whose dust still flies also gives null.
SelectFarm* FieldOn(int x, int z) {
    SceneObject* field = TileManager::FindFarmField(x, z);
    return field ? field->GetComponent<SelectFarm>() : nullptr;
}

// Tiles are 3 units wide, so a search of 1 unit around the centre stops short of the neighbours,
// whose edges are 1.5 away. A hit therefore means this tile itself can be walked on.
bool Walkable(int x, int z) {
    NavMeshHit hit;
    return NavSurface::SamplePosition(TileManager::TileCenter(x, z), hit, 1.0f);
}

int NaviLayer() { return Layers::NameToLayer("NaviMesh"); }
}   // namespace

// Each test with a returning player calls WriteSave first, then builds a HeadlessGame on the same
// directory and calls Start. The order matters because the game takes the island from the file
// while it loads.
class FarmSceneScenario : public SaveTestEnv {
protected:
    // A returning player past the tutorial: the home block and `cleared` are usable land, the
    // farms stand as given, and raw entries replace their tiles' entries as they are.
    void WriteSave(const std::vector<Farm>& farms, const std::vector<std::pair<int, int>>& cleared = {},
                   const std::vector<std::string>& raw = {}) {
        PlayerData r;
        r.Init();
        r._lang = 10;
        r._tutorialState = Config::TUTORIAL_END_NUM;
        r._showOpening = true;
        for (int x = 0; x < Config::MAX_TILE_X; ++x)
            for (int z = 0; z < Config::MAX_TILE_Z; ++z) {
                MapData tile;
                tile.objx = tile.objz = -1.5f;
                tile.floorType = 1 + (x + z) % 3;
                tile.floorRotate = (x == 10 && z == 10) ? 0 : (x * 7 + z) % 4;
                // Usable land is the home block plus the tiles listed in `cleared`. A farm off the
                // home block must be listed there too, or its tile keeps the bush's name under the
                // farm type.
                bool usable = TileManager::IsHome(x, z);
                for (auto [cx, cz] : cleared) usable |= cx == x && cz == z;
                tile.type = usable ? MapData::TYPE_CLEARED : MapData::TYPE_UNCLEARED;
                tile.name = usable ? "" : "Prefabs/SM_Env_Bush_01";
                // Farms come last so that their type replaces the cleared or uncleared one set
                // above.
                for (const Farm& f : farms)
                    if (f.x == x && f.z == z) {
                        tile.type = MapData::TYPE_FARM;
                        tile.foodType = f.kind;
                        tile.lv = f.lv;
                        // Milliseconds, with growth counted from this moment: 100 s grown before
                        // the clock gives 1798025300000.
                        tile.reapTime = double(CLOCK_MS - f.grownSec * 1000);
                        // Seconds this time, a day before the clock plus an offset that differs
                        // for each tile. Tile 9,11 gets 9 * 20 + 11 = 191 s, and the largest
                        // offset is 399.
                        tile.createTime = int32_t(CLOCK_MS / 1000 - 86400 + x * 20 + z);
                    }
                r.SetMapData(x, z, tile);
            }
        // The record goes through JSON text so that raw entries can be laid in as strings. Set
        // through MapData they would be written out anew, and a test could not tell whether the
        // game kept them as read.
        nlohmann::ordered_json save = nlohmann::ordered_json::parse(r.ToJsonText());
        for (const std::string& entry : raw) {
            int32_t x = 0, z = 0;
            // An ASSERT leaves only the function it stands in and needs that function to return
            // void, which is why WriteSave and Start return nothing.
            ASSERT_TRUE(MapData::EntryPosition(entry, x, z));
            // Entries lie column by column, x first: with 20 tiles a column, tile 9,11 is entry 9
            // * 20 + 11 = 191.
            save["_mapdataString"][size_t(x * Config::MAX_TILE_Z + z)] = entry;
        }
        WriteBytes(SaveFile(), DataBank::EncodeFile(save.dump()));
    }

    void Start(HeadlessGame& game) {
        // A fixed seed makes the random draws repeat from run to run.
        Random::Seed(5);
        game.SetClock(CLOCK);
        // Long enough for loading to end. These 5.5 s also count as growing time, so a change here
        // shifts the timer text and the fill that the tests expect.
        game.RunSeconds(5.5f);
        ASSERT_TRUE(GameManager::Instance()->IsDoneLoading());
    }

    // Plays script lines; the error when one fails.
    std::string Play(HeadlessGame& game, const std::string& text) {
        ScenarioScript script;
        std::string error;
        if (!ScenarioScript::Parse(text, script, error)) return error;
        script.Run(game.Loop(), error);
        return error;
    }
};

// Kind 2 takes 420 s a unit, so 1290 s give three whole units and 30 s over, and level 3 has room
// for all three.
TEST_F(FarmSceneScenario, ReapingThreeUnitsOfKindTwoPaysAndStoresThemInTheSameStep) {
    WriteSave({{9, 11, 2, 3, 3 * 420 + 30}});
    int64_t silver = 0;
    int food = 0;
    {
        HeadlessGame game(_dir.string());
        Start(game);
        SelectFarm* field = FieldOn(9, 11);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->_foods.size(), 3u) << "the stock stands on the field";
        EXPECT_TRUE(field->_kirakira) << "sparkling while food is ready";
        PlayerData* record = PlayerData::Instance();
        // The baseline is read after loading, so whatever the start itself changes in the record
        // is not counted as pay.
        silver = record->GetSilver();
        food = record->GetFoodNum(2);

        ASSERT_EQ(Play(game, "tap-tile 9 11\n"), "");
        // Three units at 70 silver each. The tutorial test below sees the same 70 for a single
        // unit.
        EXPECT_EQ(record->GetSilver(), silver + 210);
        EXPECT_EQ(record->GetFoodNum(2), food + 3) << "food is credited at the tap, not when the models land";
        EXPECT_TRUE(field->_foods.empty());
        EXPECT_FALSE(field->_kirakira);
        EXPECT_EQ(CountTag("Farm"), 1);
        EXPECT_NE(SceneObject::Find(TapNumText::NAME), nullptr) << "the silver pops up";
        // No frame runs between the tap and the quit, so the pay reaches the file only if the tap
        // itself has already put it in the record.
        game.Quit();   // right after the tap
    }
    // Drops the record in memory, so the next Instance() has to read what the quit wrote. The game
    // is gone by then, as its scope has closed.
    PlayerData::ResetInstanceForTests();
    PlayerData* again = PlayerData::Instance();
    EXPECT_EQ(again->GetSilver(), silver + 210);
    EXPECT_EQ(again->GetFoodNum(2), food + 3);
}

TEST_F(FarmSceneScenario, AFirstTapShowsTheTimerAndASecondOpensTheDetails) {
    WriteSave({{9, 11, 2, 1, 100}});
    HeadlessGame game(_dir.string());
    Start(game);
    auto* detail = DialogKit::Find<FarmDetailModal>(FarmDetailModal::NAME);
    // Built by hand when the game has not made it yet, so that IsShown can be asked before the
    // second tap as well as after it.
    if (!detail) detail = DialogKit::Attach<FarmDetailModal>(DialogKit::Build(FarmDetailModal::NAME, {660, 900}));
    SelectFarm* field = FieldOn(9, 11);
    ASSERT_NE(field, nullptr);
    SceneObject* timer = field->_timeBg.Get();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(field->_foods.empty());
    EXPECT_FALSE(timer->ActiveSelf());

    ASSERT_EQ(Play(game, "tap-tile 9 11\n"), "");
    EXPECT_TRUE(timer->ActiveSelf()) << "the first tap shows the timer";
    EXPECT_FALSE(detail->IsShown());
    // The fill is the share of time left: about 105.5 of 420 s have passed, which leaves 314.5 /
    // 420, or roughly 0.75. The text rounds the same 314.5 s up to 315, shown as 05:15.
    const float fill = field->_timer->fillAmount;
    EXPECT_GT(fill, 0.7f);
    EXPECT_LE(fill, 1.0f);
    EXPECT_EQ(field->_timerText->text, "05:15") << "420 s a unit, 100 s grown before and 5.5 s played";

    // One second keeps the second tap inside the 3 s in which the timer still shows; after that a
    // tap would only bring the timer back, as the last part of this test checks.
    ASSERT_EQ(Play(game, "wait 1\ntap-tile 9 11\n"), "");
    EXPECT_TRUE(detail->IsShown()) << "a second tap within 3 s opens the details";
    EXPECT_EQ(detail->_x, 9);
    EXPECT_EQ(detail->_z, 11);
    detail->Close(true);

    // After the timer went, a tap shows it again; a clock set back never overfills it.
    ASSERT_EQ(Play(game, "wait 3\nclock -3600\ntap-tile 9 11\n"), "");
    EXPECT_TRUE(timer->ActiveSelf());
    EXPECT_FALSE(detail->IsShown());
    // With the clock an hour back the time grown is negative, and the share left would come to
    // about 9.3 without a cap at 1.
    EXPECT_EQ(field->_timer->fillAmount, 1.0f);
    EXPECT_EQ(PlayerData::Instance()->GetFoodNum(2), 0) << "nothing was reaped";
}

// No save is written here, so the island is a freshly drawn one and the only usable land is the
// home block.
TEST_F(FarmSceneScenario, ANewGameOffersTwentyThreeMarkers) {
    HeadlessGame game(_dir.string());
    OpeningSeen();
    Random::Seed(5);
    game.SetClock(CLOCK);
    PlayerData::Instance()->_tutorialState = Config::TUTORIAL_END_NUM;   // past the tutorial from the start
    game.RunSeconds(6);
    // The failing tap shows that a bare tile has nothing to tap, so the overlays counted below
    // come from ShowSelectFarm.
    EXPECT_EQ(Play(game, "tap-tile 9 11\n"), "line 1: tile 9 11 has no farm, marker or object with an overlay");

    TileManager* tiles = TileManager::Instance();
    tiles->ShowSelectFarm();
    game.RunFrames(2);
    // The block is 5 by 5, and 25 less the house at 10,10 and its front at 10,9 leaves 23.
    EXPECT_EQ(CountTag("SelectFarm"), 23) << "the home block but the house and its front";
    EXPECT_EQ(CountTag("SelectFarmUI"), 23);
    EXPECT_EQ(tiles->FindTileOverlay(10, 9), nullptr);

    // Choosing one keeps that marker only, with its tile, and takes every overlay away.
    ASSERT_EQ(Play(game, "tap-tile 9 11\n"), "");
    std::vector<SceneObject*> left = SceneObject::FindGameObjectsWithTag("SelectFarm");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->GetComponent<SelectFarm>()->x, 9);
    EXPECT_EQ(left[0]->GetComponent<SelectFarm>()->z, 11);
    EXPECT_EQ(CountTag("SelectFarmUI"), 0);

    // The food choice buys the farm on it: the field stands after the dust.
    PlayerData::Instance()->_silver = 1000;
    ASSERT_TRUE(tiles->BuyFarm(9, 11, 0));
    tiles->DestroyAllSelectFarm();
    game.RunSeconds(1);
    EXPECT_EQ(FieldOn(9, 11), nullptr) << "the dust flies first";
    // The field is due between 1 s and 2.5 s after the purchase; both checks depend on that span.
    game.RunSeconds(1.5f);
    EXPECT_NE(FieldOn(9, 11), nullptr);
    EXPECT_EQ(CountTag("SelectFarm"), 0);
    EXPECT_NE(tiles->FindTileOverlay(9, 11), nullptr);

    // A farm moved while its dust still flies stands only where it went.
    ASSERT_TRUE(tiles->CreateFarm(8, 11, 0));
    game.RunSeconds(1);
    ASSERT_TRUE(tiles->MovingFarm(8, 11, 12, 11));
    // This makes 2.5 s since the farm was created, past the time its first field was due, so a
    // field left over from the old tile would be standing by now.
    game.RunSeconds(1.5f);
    EXPECT_EQ(FieldOn(8, 11), nullptr) << "no field for the tile it left";
    game.RunSeconds(1);
    EXPECT_NE(FieldOn(12, 11), nullptr);
    // The bought farm on 9,11 and the moved one on 12,11.
    EXPECT_EQ(CountTag("Farm"), 2);
}

TEST_F(FarmSceneScenario, MovingATreeFarmHandsWalkingBackToItsOldTile) {
    // Kind 5 is a tree that blocks walking. Its own tile and two free ones beside it are cleared,
    // all off the home block.
    WriteSave({{7, 10, 5, 2, 0}}, {{7, 10}, {7, 11}, {6, 10}});
    HeadlessGame game(_dir.string());
    Start(game);
    TileManager* tiles = TileManager::Instance();
    ASSERT_NE(FieldOn(7, 10), nullptr);
    EXPECT_NE(TileManager::FindFloor(7, 10)->GetLayer(), NaviLayer());
    EXPECT_FALSE(Walkable(7, 10)) << "a tree blocks its tile";
    EXPECT_TRUE(Walkable(7, 11));

    // A tree may only go to free tiles off the home block.
    GameManager::Instance()->SetPrevMovingPos(7, 10);
    tiles->ShowMovingSelectFarm();
    game.RunFrames(1);
    // Tiles 7,11 and 6,10. The farm's own tile is not offered, and neither are the free tiles of
    // the home block.
    EXPECT_EQ(CountTag("SelectFarm"), 2);
    tiles->DestroyAllSelectFarm();

    ASSERT_TRUE(tiles->MovingFarm(7, 10, 7, 11));
    // No frame has run since the move, so floor layers and walking must both have changed inside
    // MovingFarm. The same walking checks come again after the dust, when the new field stands.
    EXPECT_EQ(TileManager::FindFloor(7, 10)->GetLayer(), NaviLayer());
    EXPECT_NE(TileManager::FindFloor(7, 11)->GetLayer(), NaviLayer());
    EXPECT_TRUE(Walkable(7, 10)) << "the old tile is walkable at once";
    EXPECT_FALSE(Walkable(7, 11)) << "the new one blocks at once";
    game.RunSeconds(2.5f);
    EXPECT_EQ(FieldOn(7, 10), nullptr);
    ASSERT_NE(FieldOn(7, 11), nullptr);
    EXPECT_EQ(CountTag("Farm"), 1);
    EXPECT_TRUE(Walkable(7, 10));
    EXPECT_FALSE(Walkable(7, 11));

    // Removed, the tile is walkable again and the field goes with its overlay.
    ASSERT_TRUE(tiles->DestroyFarm(7, 11));
    game.RunFrames(2);
    EXPECT_EQ(FieldOn(7, 11), nullptr);
    EXPECT_EQ(tiles->FindTileOverlay(7, 11), nullptr);
    EXPECT_TRUE(Walkable(7, 11));
}

TEST_F(FarmSceneScenario, ARestartShowsEveryFarmWithItsLevelAndStock) {
    // Stock is the number of whole units grown, capped by the level. On 11,11 845 s give two units
    // of the three it can hold; on 8,8 99999 s still give only two at level 2.
    const std::vector<Farm> farms = {
        {9, 11, 0, 1, 3600},           // full
        {11, 11, 2, 3, 2 * 420 + 5},   // two of three
        {8, 8, 7, 2, 99999},           // a row of two trees, full
        {9, 8, 14, 4, 60},             // one tree, nothing grown yet
        {7, 10, 5, 5, 99999},          // a fruit tree off the home block, full
    };
    WriteSave(farms, {{7, 10}});
    HeadlessGame game(_dir.string());
    Start(game);
    EXPECT_EQ(CountTag("Farm"), int(farms.size()));
    // What each farm must show, in the order of the list above. rowTrees counts only trees planted
    // in a row, so the single trees on 9,8 and 7,10 have 0.
    const struct {
        int x, z;
        size_t foods, rowTrees;
        bool sparkle;
    } shown[] = {{9, 11, 1, 0, true}, {11, 11, 2, 0, true}, {8, 8, 2, 2, true}, {9, 8, 0, 0, false}, {7, 10, 5, 0, true}};
    for (const auto& s : shown) {
        SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.z));
        SelectFarm* field = FieldOn(s.x, s.z);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->_foods.size(), s.foods);
        EXPECT_EQ(field->_trees.size(), s.rowTrees);
        EXPECT_EQ(bool(field->_kirakira), s.sparkle);
        EXPECT_NE(TileManager::Instance()->FindTileOverlay(s.x, s.z), nullptr);
    }
    EXPECT_NE(TileManager::FindFloor(7, 10)->GetLayer(), NaviLayer()) << "a tree farm's floor stays off walking";
    EXPECT_EQ(TileManager::FindFloor(9, 8)->GetLayer(), NaviLayer()) << "a tree of kind 14 does not block";

    // Levelling a row of trees plants the next one.
    TileManager::Instance()->LvupFarm(8, 8);
    game.RunFrames(2);
    // From level 2 to 3, one tree for each level.
    EXPECT_EQ(FieldOn(8, 8)->_trees.size(), 3u);
}

TEST_F(FarmSceneScenario, AFarmOfUnknownKindOrLevelShowsAsClearedLandAndIsKeptAsRead) {
    // The first entry has the unknown kind 77 at level 1. The other two have kind 3, which is
    // known, but at levels 0 and 6.
    const std::vector<std::string> bad = {"9,11,-1.5,-1.5,0,2,,0,1,77,0,1,0,-1", "11,11,-1.5,-1.5,0,2,,0,0,3,0,2,1,-1",
                                          "8,9,-1.5,-1.5,0,2,,0,6,3,0,2,1,-1"};
    WriteSave({}, {}, bad);
    {
        HeadlessGame game(_dir.string());
        Start(game);
        EXPECT_TRUE(Log::CapturedContains("TileManager: tile 9,11 holds a farm of kind 77 at level 1"));
        TileManager* tiles = TileManager::Instance();
        for (const std::string& entry : bad) {
            int32_t x = 0, z = 0;
            MapData::EntryPosition(entry, x, z);
            SCOPED_TRACE(entry);
            // The tile manager and the record disagree on purpose: the manager's tile is cleared
            // land to play on, while the record still writes out the entry exactly as it was read.
            EXPECT_EQ(tiles->GetMapData(x, z)->type, MapData::TYPE_CLEARED);
            EXPECT_EQ(FieldOn(x, z), nullptr);
            EXPECT_EQ(TileManager::FindFloor(x, z)->GetLayer(), NaviLayer());
            EXPECT_EQ(PlayerData::Instance()->GetMapData(x, z)->ToEntry(x, z), entry) << "kept as read";
        }
        tiles->ShowSelectFarm();
        game.RunFrames(1);
        // All three tiles lie in the home block, so the count is the same as on an island without
        // farms.
        EXPECT_EQ(CountTag("SelectFarm"), 23) << "offered like any cleared tile";
        tiles->DestroyAllSelectFarm();
        game.Quit();
    }
    PlayerData::ResetInstanceForTests();
    for (const std::string& entry : bad) {
        int32_t x = 0, z = 0;
        MapData::EntryPosition(entry, x, z);
        EXPECT_EQ(PlayerData::Instance()->GetMapData(x, z)->ToEntry(x, z), entry) << "saved as read";
    }
    {
        // Building there writes the player's farm over it.
        HeadlessGame game(_dir.string());
        Start(game);
        // The kept entry lasts only until the player builds on its tile; then kind 0 at level 1
        // takes the place of kind 77.
        ASSERT_TRUE(TileManager::Instance()->CreateFarm(9, 11, 0));
        auto tile = PlayerData::Instance()->GetMapData(9, 11);
        EXPECT_EQ(tile->foodType, 0);
        EXPECT_EQ(tile->lv, 1);
    }
}

TEST_F(FarmSceneScenario, TheTutorialsEarlyUnitIsPaidLikeAGrownOne) {
    // About 15 s of the 420 have passed after Start, so any unit seen in this test comes from the
    // tutorial state and not from growth.
    WriteSave({{9, 11, 2, 1, 10}});
    HeadlessGame game(_dir.string());
    Start(game);
    PlayerData* record = PlayerData::Instance();
    SelectFarm* field = FieldOn(9, 11);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->_foods.empty());
    record->_tutorialState = 54;   // the tutorial shows a unit before it has grown
    game.RunFrames(2);
    EXPECT_EQ(field->_foods.size(), 1u);
    record->_tutorialState = 56;   // and asks for the reap
    const int64_t silver = record->GetSilver();
    ASSERT_EQ(Play(game, "tap-tile 9 11\n"), "");
    EXPECT_EQ(record->GetSilver(), silver + 70) << "the unit shown is the unit paid";
    EXPECT_EQ(record->GetFoodNum(2), 1);
    // The reap itself moves the tutorial on from 56 to 57.
    EXPECT_EQ(record->GetTutorialState(), 57);
    game.RunFrames(2);
    EXPECT_TRUE(field->_foods.empty()) << "nothing grows back before its time";
}

// Decorative objects played headless from a returning player's save: buying and placing one,
// the move and remove buttons, moving onto checked tiles, the markers offered, and a restart.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/startup/HeadlessGame.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/ScenarioScript.h"
#include "game/farm/ObjFollowUIController.h"
#include "game/farm/ObjList.h"
#include "game/farm/ObjListSnapModal.h"
#include "game/farm/ObjMovingConfirmModal.h"
#include "game/farm/ObjMovingSelectModal.h"
#include "game/farm/ObjSelectModal.h"
#include "game/farm/SelectObj.h"
#include "game/farm/TileManager.h"
#include "game/ui/DialogKit.h"
#include "tests/persistence/SaveTestEnv.h"

namespace {
constexpr const char* CLOCK = "2026-12-23T20:30:00+09:00";
// The same instant as CLOCK in whole seconds since the epoch: 20:30 at +09:00 is 11:30 UTC. Saved
// times and expected times are both worked out from it, so the two constants must change together.
constexpr int32_t CLOCK_S = 1'798'025'400;

// One object for WriteSave to put on tile (x, z). The kind counts from 0 and indexes _objNum.
struct Placed {
    int x, z, kind;
};

int CountTag(const char* tag) { return int(SceneObject::FindGameObjectsWithTag(tag).size()); }

// Null when the tile has no overlay, or when its overlay carries no controller, so callers can use
// it to test for either.
ObjFollowUIController* OverlayOn(int x, int z) {
    RectTransform* rect = TileManager::Instance()->FindTileOverlay(x, z);
    return rect ? rect->GetComponent<ObjFollowUIController>() : nullptr;
}

// A marker knows its tile through its SelectObj component. Tagged objects without that component
// are passed over.
bool MarkerOn(int x, int z) {
    for (SceneObject* m : SceneObject::FindGameObjectsWithTag("SelectFarm"))
        if (auto* s = m->GetComponent<SelectObj>(); s && s->x == x && s->z == z) return true;
    return false;
}
}   // namespace

class ObjectScenario : public SaveTestEnv {
protected:
    // A returning player past the tutorial at `lv` with `moon` moon coins: the home block and
    // (7, 10) cleared, a farm on (9, 8), the objects placed as given (owned as placed plus
    // `stock` of kind 0), and raw entries replacing their tiles' entries as they are.
    void WriteSave(int lv, int64_t moon, const std::vector<Placed>& objects = {}, int stock = 0,
                   const std::vector<std::string>& raw = {}) {
        // The record is built in a local object and reaches the game through the file alone, so
        // WriteSave has to run before the HeadlessGame that should load it.
        PlayerData r;
        r.Init();
        r._lang = 10;
        r._tutorialState = Config::TUTORIAL_END_NUM;
        r._showOpening = true;
        r._lv = lv;
        r._moonCoin = moon;
        // _objNum counts the objects owned, those standing on the island included. The stock that
        // GetObjNum reports is what is left after the placed ones: one owned and one placed gives
        // 0.
        r._objNum.assign(Config::OBJ_SIZE, 0);
        r._objNum[0] = stock;
        for (int x = 0; x < Config::MAX_TILE_X; ++x)
            for (int z = 0; z < Config::MAX_TILE_Z; ++z) {
                MapData tile;
                tile.objx = tile.objz = -1.5f;
                // Floor types run from 1 to 3 and rotations from 0 to 3, spread by position so
                // that neighbours differ. Tile (9, 8) gets type 1 + 17 % 3 = 3 and rotation 71 % 4
                // = 3. The house tile (10, 10) is held at rotation 0.
                tile.floorType = 1 + (x + z) % 3;
                tile.floorRotate = (x == 10 && z == 10) ? 0 : (x * 7 + z) % 4;
                const bool usable = TileManager::IsHome(x, z) || (x == 7 && z == 10);
                tile.type = usable ? MapData::TYPE_CLEARED : MapData::TYPE_UNCLEARED;
                tile.name = usable ? "" : "Prefabs/SM_Env_Bush_01";
                if (x == 9 && z == 8) {
                    tile.type = MapData::TYPE_FARM;
                    tile.foodType = 0;
                    tile.lv = 1;
                    // This field is in milliseconds, while createTime below is in seconds. The
                    // cast comes before the multiplication because the product is far beyond the
                    // range of int32_t.
                    tile.reapTime = double(CLOCK_S) * 1000.0;
                }
                for (const Placed& o : objects)
                    if (o.x == x && o.z == z) {
                        tile.type = MapData::TYPE_OBJ;
                        tile.objType = o.kind;
                        // A full day before the start, so a time kept from the save can be told
                        // from one stamped during the test.
                        tile.createTime = CLOCK_S - 86400;
                        // Placing an object also counts it as owned, which keeps its stock at 0
                        // unless `stock` adds more of kind 0.
                        r._objNum[size_t(o.kind)] += 1;
                    }
                r.SetMapData(x, z, tile);
            }
        // Raw entries go in after the record has been turned into JSON. They never pass through
        // MapData, so an entry that MapData would not write itself still reaches the file
        // character for character.
        nlohmann::ordered_json save = nlohmann::ordered_json::parse(r.ToJsonText());
        for (const std::string& entry : raw) {
            int32_t x = 0, z = 0;
            // The entry names its own tile. A failure here leaves WriteSave but not the test that
            // called it.
            ASSERT_TRUE(MapData::EntryPosition(entry, x, z));
            // The map is one flat list, x by x, with MAX_TILE_Z entries for each x; this index has
            // to match the order the record writes.
            save["_mapdataString"][size_t(x * Config::MAX_TILE_Z + z)] = entry;
        }
        WriteBytes(SaveFile(), DataBank::EncodeFile(save.dump()));
    }

    void Start(HeadlessGame& game) {
        // The seed and the clock are set before the first frame, so that loading already runs with
        // both.
        Random::Seed(5);
        game.SetClock(CLOCK);
        // Long enough for loading to finish, which the next line checks. These seconds also move
        // the game's clock on, and the createTime expected after a placement counts them.
        game.RunSeconds(5.5f);
        ASSERT_TRUE(GameManager::Instance()->IsDoneLoading());
    }

    // Returns an empty string on success, otherwise the error. A script that does not parse is
    // turned down before any of its steps run.
    std::string Play(HeadlessGame& game, const std::string& text) {
        ScenarioScript script;
        std::string error;
        if (!ScenarioScript::Parse(text, script, error)) return error;
        script.Run(game.Loop(), error);
        return error;
    }

    // Opens the dialog by a direct call instead of a tap, then gives it three frames to fill in
    // its texts and previews. Null if the dialog is not found.
    static ObjListSnapModal* OpenList(HeadlessGame& game) {
        auto* list = DialogKit::Find<ObjListSnapModal>(ObjListSnapModal::NAME);
        if (!list) return nullptr;
        list->Open();
        game.RunFrames(3);
        return list;
    }
};

TEST_F(ObjectScenario, TheBuyButtonsOpenAtLevelThirty) {
    // The levels on either side of the limit: 29 is still locked, 30 is open.
    const struct {
        int lv;
        bool open;
    } cases[] = {{29, false}, {30, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lv);
        WriteSave(c.lv, 1000);
        HeadlessGame game(_dir.string());
        Start(game);
        ObjListSnapModal* list = OpenList(game);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->CurrentObj(), 0);
        EXPECT_EQ(list->_nameText->text, GameManager::GetString("obj_0"));
        EXPECT_EQ(list->_priceText->text, "150");
        EXPECT_EQ(list->_buyButton->ActiveSelf(), c.open);
        EXPECT_EQ(list->_deployButton->ActiveSelf(), c.open);
        EXPECT_EQ(list->_lockText->gameObject()->ActiveSelf(), !c.open);
        if (!c.open) {
            EXPECT_NE(list->_lockText->text.find("30"), std::string::npos) << list->_lockText->text;
        }
        // The previews are filmed only while the dialog shows them.
        EXPECT_TRUE(ObjList::Instance()->GetSceneObject()->ActiveSelf());
        EXPECT_NE(ObjList::Instance()->GetTexture(12), 0);
        // The handler is called directly, so it runs at level 29 even though the button is hidden.
        // The level must therefore be checked in the purchase too: 1000 - 150 = 850 when open,
        // 1000 untouched when locked.
        list->OnClickBuy();
        EXPECT_EQ(PlayerData::Instance()->GetMoonCoin(), c.open ? 850 : 1000) << "a locked kind is never sold";
        if (!c.open) {
            list->Close(false);
            game.RunFrames(1);
            EXPECT_FALSE(ObjList::Instance()->GetSceneObject()->ActiveSelf());
        }
        // Both cases use the same folder. The first game has to quit and the shared record has to
        // be dropped before the next WriteSave, or the second case would go on with the first
        // one's level and coins.
        game.Quit();
        PlayerData::ResetInstanceForTests();
    }
}

TEST_F(ObjectScenario, BuyingPlacesOnTheChosenMarkerAndRemovingGivesItBackToStock) {
    // 200 coins pay for exactly one object at 150. The 50 left over make the second purchase below
    // fail.
    WriteSave(30, 200);
    HeadlessGame game(_dir.string());
    Start(game);
    PlayerData* record = PlayerData::Instance();
    ObjListSnapModal* list = OpenList(game);
    ASSERT_NE(list, nullptr);
    // At level 30 the deploy button is visible, but it cannot be pressed while the stock is 0.
    EXPECT_FALSE(list->_deployButton->GetComponent<Button>()->interactable) << "none in stock";

    // Buying leads straight on to choosing a tile: the list closes and the selection opens with
    // the new object in stock.
    list->OnClickBuy();
    EXPECT_EQ(record->GetMoonCoin(), 50);
    EXPECT_EQ(record->_objNum[0], 1);
    EXPECT_FALSE(list->IsShown());
    auto* select = DialogKit::Find<ObjSelectModal>(ObjSelectModal::NAME);
    ASSERT_TRUE(select->IsShown());
    game.RunFrames(2);
    EXPECT_EQ(CountTag("SelectFarm"), 23) << "the home block but the house, its front and the farm, and (7, 10)";
    EXPECT_EQ(CountTag("SelectFarmUI"), 23);

    ASSERT_EQ(Play(game, "tap-tile 11 11\n"), "");
    EXPECT_FALSE(select->IsShown());
    EXPECT_EQ(CountTag("SelectFarm"), 0);
    // The markers on the tiles are gone as soon as the tap has played; their UI counterparts are
    // looked for one frame later.
    game.RunFrames(1);
    EXPECT_EQ(CountTag("SelectFarmUI"), 0);
    // This pointer is read again after the removal further down, where it must show the tile's new
    // state. A copy would still show the placed object.
    const MapData* tile = TileManager::Instance()->GetMapData(11, 11);
    EXPECT_EQ(tile->type, MapData::TYPE_OBJ);
    EXPECT_EQ(tile->objType, 0);
    // Start ran 5.5 s and the dialogs took a few frames more, still under 6 s, so the whole
    // seconds come to 5. Longer waits before the tap would change this number.
    EXPECT_EQ(tile->createTime, CLOCK_S + 5);
    // The tile manager and the player record each hold the map. A change has to reach both, so the
    // tests look at the two separately.
    EXPECT_EQ(record->GetMapData(11, 11)->objType, 0) << "in the record at once";
    EXPECT_EQ(record->GetObjNum(0), 0);
    EXPECT_EQ(record->GetMoonCoin(), 50) << "paid once";
    EXPECT_EQ(TileManager::FindObj(11, 11), nullptr) << "the poof comes first";
    // The tile's data changes at once, but the model stands there only after the effect. Looking
    // for it sooner would find nothing.
    game.RunSeconds(2.1f);
    SceneObject* model = TileManager::FindObj(11, 11);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetParent(), TileManager::FindFloor(11, 11));

    // Too few coins for a second: the price shakes, nothing is bought.
    list = OpenList(game);
    list->OnClickBuy();
    EXPECT_EQ(record->GetMoonCoin(), 50);
    EXPECT_EQ(record->_objNum[0], 1);
    EXPECT_TRUE(list->IsShown());
    list->Close(false);

    // A tap shows move and remove for 3 s; a second tap within them keeps them 3 s from then.
    ObjFollowUIController* overlay = OverlayOn(11, 11);
    ASSERT_NE(overlay, nullptr);
    // After this script 4 s have passed since the first tap but only 2 s since the second, so the
    // buttons are still up only if the second tap restarted the time. The next 1.5 s bring it to
    // 3.5 s and they are gone.
    ASSERT_EQ(Play(game, "tap-tile 11 11\nwait 2\ntap-tile 11 11\nwait 2\n"), "");
    EXPECT_TRUE(overlay->_deleteButton->ActiveSelf());
    ASSERT_EQ(Play(game, "wait 1.5\n"), "");
    EXPECT_FALSE(overlay->_deleteButton->ActiveSelf());

    // Called directly, since the button has just been hidden again.
    overlay->OnClickDelete();
    game.RunFrames(1);
    EXPECT_EQ(TileManager::FindObj(11, 11), nullptr);
    EXPECT_EQ(*record->GetMapData(11, 11), *TileManager::Instance()->GetMapData(11, 11));
    EXPECT_EQ(tile->type, MapData::TYPE_CLEARED);
    // Removal has to clear the kind and the time as well as the type: -1 and 0 are the values of a
    // tile without an object.
    EXPECT_EQ(tile->objType, -1);
    EXPECT_EQ(tile->createTime, 0);
    EXPECT_EQ(record->GetObjNum(0), 1) << "back in stock";

    // Placed again from stock: no payment.
    list = OpenList(game);
    EXPECT_EQ(list->_numText->text, "x 1");
    EXPECT_TRUE(list->_deployButton->GetComponent<Button>()->interactable);
    // Deploying takes the object from stock and goes on to the same choice of tile as buying, with
    // the coins left at 50.
    list->OnClickDeploy();
    game.RunFrames(2);
    ASSERT_EQ(Play(game, "tap-tile 8 11\n"), "");
    EXPECT_EQ(TileManager::Instance()->GetMapData(8, 11)->objType, 0);
    EXPECT_EQ(record->GetMoonCoin(), 50);
    EXPECT_EQ(record->GetObjNum(0), 0);
}

TEST_F(ObjectScenario, PlacingAndMovingCheckTheTiles) {
    // No coins, one object of kind 3 on (11, 11) and one of kind 0 in stock, so neither placing
    // nor moving can depend on a payment.
    WriteSave(40, 0, {{11, 11, 3}}, 1);
    HeadlessGame game(_dir.string());
    Start(game);
    TileManager* tiles = TileManager::Instance();
    PlayerData* record = PlayerData::Instance();

    // Markers on every free tile: none on the farm, on the object, on the house or its front.
    tiles->ShowMovingSelectObj();
    game.RunFrames(1);
    // One fewer than the 23 of the purchase test, because the object on (11, 11) takes up a tile.
    EXPECT_EQ(CountTag("SelectFarm"), 22);
    for (auto [x, z] : {std::pair{9, 8}, {11, 11}, {10, 10}, {10, 9}}) EXPECT_FALSE(MarkerOn(x, z)) << x << "," << z;
    EXPECT_TRUE(MarkerOn(7, 10));
    // Cleared by hand, as no tile was chosen; markers left here would spoil the counts below.
    tiles->DestroyAllSelectFarm();

    const struct {
        int fromX, fromZ, toX, toZ;
    } refused[] = {{11, 11, 9, 8}, {11, 11, 11, 11}, {11, 11, 10, 9}, {11, 11, 5, 5}, {8, 8, 12, 12}, {9, 8, 12, 12}};
    for (const auto& m : refused) {
        SCOPED_TRACE(std::to_string(m.fromX) + "," + std::to_string(m.fromZ) + " to " + std::to_string(m.toX) + "," +
                     std::to_string(m.toZ));
        EXPECT_FALSE(tiles->MovingObj(m.fromX, m.fromZ, m.toX, m.toZ));
    }
    EXPECT_EQ(tiles->GetMapData(9, 8)->type, MapData::TYPE_FARM);
    EXPECT_EQ(tiles->GetMapData(11, 11)->objType, 3);
    // Each call breaks one rule. Kind 0 is in stock but the tile is a farm; (8, 8) is free but
    // kind 3 has its one object placed; and 13 is not a kind, though 12 is.
    EXPECT_FALSE(tiles->CreateObj(9, 8, 0)) << "not on a farm";
    EXPECT_FALSE(tiles->CreateObj(8, 8, 3)) << "none of kind 3 in stock";
    EXPECT_FALSE(tiles->CreateObj(8, 8, 13));
    EXPECT_EQ(tiles->GetMapData(8, 8)->type, MapData::TYPE_CLEARED);

    // The move through its buttons: move, the target marker, yes.
    ObjFollowUIController* overlay = OverlayOn(11, 11);
    ASSERT_NE(overlay, nullptr);
    overlay->ShowButton();
    overlay->OnClickMove();
    auto* banner = DialogKit::Find<ObjMovingSelectModal>(ObjMovingSelectModal::NAME);
    ASSERT_TRUE(banner->IsShown());
    game.RunFrames(2);
    ASSERT_EQ(Play(game, "tap-tile 8 11\n"), "");
    auto* confirm = DialogKit::Find<ObjMovingConfirmModal>(ObjMovingConfirmModal::NAME);
    ASSERT_TRUE(confirm->IsShown());
    EXPECT_FALSE(banner->IsShown());
    EXPECT_EQ(CountTag("SelectFarm"), 1) << "the chosen marker stays";
    // Meanwhile the object went: nothing moves, and the player is told.
    const MapData before = *tiles->GetMapData(11, 11);
    tiles->GetMapData(11, 11)->type = MapData::TYPE_CLEARED;
    confirm->ExecuteMoving();
    EXPECT_TRUE(Log::CapturedContains("ObjMovingConfirmModal: the object on 11,11 cannot move to 8,11"));
    EXPECT_EQ(tiles->GetMapData(8, 11)->type, MapData::TYPE_CLEARED);
    *tiles->GetMapData(11, 11) = before;

    // Only the target is given again. The dialog still holds (11, 11) as the source from the press
    // of the move button, and the object leaves that tile.
    confirm->SetNextPosition(8, 11);
    confirm->ExecuteMoving();
    const MapData* to = tiles->GetMapData(8, 11);
    EXPECT_EQ(to->type, MapData::TYPE_OBJ);
    EXPECT_EQ(to->objType, 3);
    EXPECT_EQ(to->createTime, CLOCK_S - 86400) << "kept from its first placement";
    const MapData* from = tiles->GetMapData(11, 11);
    EXPECT_EQ(from->type, MapData::TYPE_CLEARED);
    EXPECT_EQ(from->objType, -1);
    EXPECT_EQ(from->createTime, 0);
    EXPECT_EQ(*record->GetMapData(11, 11), *from);
    // A move leaves the stock alone: kind 3 still has its single object placed, and kind 0 keeps
    // its one in stock.
    EXPECT_EQ(record->GetObjNum(3), 0);
    EXPECT_EQ(record->GetObjNum(0), 1);
    game.RunSeconds(2.1f);
    EXPECT_EQ(TileManager::FindObj(11, 11), nullptr);
    ASSERT_NE(TileManager::FindObj(8, 11), nullptr);
    // Exactly one model on the whole island, so the move has not left a second one behind.
    EXPECT_EQ(CountTag("Obj"), 1);
    EXPECT_EQ(CountTag("SelectFarm"), 0);
}

TEST_F(ObjectScenario, ARestartShowsTheObjectsAndKeepsAnUnknownKindAsRead) {
    // An entry for tile (8, 9), its first two fields, whose last field is the kind 77. The game
    // has no such kind.
    const std::string bad = "8,9,-1.5,-1.5,0,3,,0,0,-1,1766489000,1,0,77";
    WriteSave(30, 0, {{11, 11, 12}, {9, 11, 0}}, 0, {bad});
    {
        HeadlessGame game(_dir.string());
        Start(game);
        EXPECT_TRUE(Log::CapturedContains("TileManager: tile 8,9 holds an object of kind 77, shown as cleared land"));
        for (Placed p : {Placed{11, 11, 12}, Placed{9, 11, 0}}) {
            SCOPED_TRACE(p.kind);
            SceneObject* model = TileManager::FindObj(p.x, p.z);
            ASSERT_NE(model, nullptr);
            EXPECT_EQ(model->GetParent(), TileManager::FindFloor(p.x, p.z));
            EXPECT_EQ(model->GetComponent<SelectObj>()->_objType, p.kind);
            EXPECT_NE(OverlayOn(p.x, p.z), nullptr);
            EXPECT_EQ(TileManager::FindFloor(p.x, p.z)->GetLayer(), Layers::NameToLayer("NaviMesh")) << "walkable";
        }
        TileManager* tiles = TileManager::Instance();
        // Here the two maps differ on purpose. The tile manager treats the tile as cleared land so
        // that play can go on, while the record keeps the entry it read, so saving does not lose
        // the unknown object.
        EXPECT_EQ(tiles->GetMapData(8, 9)->type, MapData::TYPE_CLEARED);
        EXPECT_EQ(TileManager::FindObj(8, 9), nullptr);
        EXPECT_EQ(PlayerData::Instance()->GetMapData(8, 9)->ToEntry(8, 9), bad) << "kept as read";
        EXPECT_EQ(PlayerData::Instance()->GetObjNum(12), 0);
        game.Quit();
    }
    // Dropping the record makes the next Instance() load from disk, so the last check reads what
    // the file holds after quitting and not what was in memory.
    PlayerData::ResetInstanceForTests();
    EXPECT_EQ(PlayerData::Instance()->GetMapData(8, 9)->ToEntry(8, 9), bad) << "saved as read";
}

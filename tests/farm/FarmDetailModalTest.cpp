/*
 * Builds farms on a headless island and works the detail dialog over them: browsing, levelling up,
 * removing, moving and highlighting. The tests call the dialogs' own handlers instead of tapping,
 * then compare the texts shown with the tile map and the player's record. Removing and moving pass
 * through further dialogs, which take over from the detail dialog and must check the tiles again
 * when confirmed.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/startup/HeadlessGame.h"
#include "engine/content/ModelSpawner.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraManager.h"
#include "game/core/AppUtil.h"
#include "game/core/GameManager.h"
#include "game/farm/DevelopSelectModal.h"
#include "game/farm/FarmDestroyConfirmModal.h"
#include "game/farm/FarmDetailModal.h"
#include "game/farm/FarmMovingConfirmModal.h"
#include "game/farm/FarmMovingSelectModal.h"
#include "game/farm/FarmSelectModal.h"
#include "game/farm/TileManager.h"
#include "game/progress/PlayerData.h"
#include "game/ui/DialogKit.h"
#include "game/ui/TextAnimation.h"
#include "tests/scenario/ScenarioSupport.h"

namespace {
// A missing object counts as hidden, so a check that something is shown also proves that it
// exists.
bool Shown(const SceneObject* o) { return o && o->ActiveSelf(); }
bool Shown(const Text* t) { return t && t->gameObject()->ActiveSelf(); }
bool Open(const char* name) { return DialogKit::Find(name) && DialogKit::Find(name)->IsShown(); }
}   // namespace

// A returning island after the tutorial, its home block cleared, with the farm dialogs built.
class FarmDetailScenario : public ScenarioTest {
protected:
    // Six seconds of play come before the managers and the dialog are looked up. The tutorial
    // state is set after them, so that the handlers act as they do in normal play.
    void SetUp() override {
        game = std::make_unique<HeadlessGame>(dataDir);
        OpeningSeen();
        game->SetClock("2026-12-23T20:30:00+09:00");
        game->RunSeconds(6);
        record = PlayerData::Instance();
        record->_tutorialState = 150;
        tiles = TileManager::Instance();
        detail = DialogKit::Find<FarmDetailModal>(FarmDetailModal::NAME);
        ASSERT_NE(detail, nullptr);
    }

    // Switches the dialog on and hands it the tile directly, as a tap on the field is not what is
    // tested here. One frame runs so that the dialog settles before it is read.
    void ShowDetail(int x, int z) {
        detail->gameObject()->SetActive(true);
        detail->Init(x, z);
        game->RunFrames(1);
    }

    std::unique_ptr<HeadlessGame> game;
    PlayerData* record = nullptr;
    TileManager* tiles = nullptr;
    FarmDetailModal* detail = nullptr;
};

TEST_F(FarmDetailScenario, BrowseButtonsVisitEveryFarmOnceEachWay) {
    // The last argument is the kind of food; a new farm starts at level 1.
    ASSERT_TRUE(tiles->CreateFarm(8, 8, 0));
    ShowDetail(8, 8);
    EXPECT_FALSE(Shown(detail->_buttonL)) << "one farm only";
    EXPECT_FALSE(Shown(detail->_buttonR)) << "one farm only";

    // Made in this order, a second apart: oldest first.
    game->RunSeconds(1.5f);
    // Time runs between the farms so that their creation times differ; made in the same instant
    // they would have no clear order.
    ASSERT_TRUE(tiles->CreateFarm(9, 8, 1));
    game->RunSeconds(1.5f);
    ASSERT_TRUE(tiles->CreateFarm(11, 11, 2));
    const std::vector<std::pair<int, int>> order{{8, 8}, {9, 8}, {11, 11}};
    ShowDetail(8, 8);
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(std::pair(detail->_x, detail->_z), order[i]) << "forward step " << i;
        // Browsing does not wrap round: the left button is missing on the oldest farm and the
        // right one on the newest.
        EXPECT_EQ(Shown(detail->_buttonL), i > 0) << "forward step " << i;
        EXPECT_EQ(Shown(detail->_buttonR), i + 1 < order.size()) << "forward step " << i;
        // The name goes by the kind of food, which here equals the step because the farms were
        // made with kinds 0, 1 and 2.
        EXPECT_EQ(detail->_titleText->text, GameManager::GetString("farm_name_" + std::to_string(i)));
        if (Shown(detail->_buttonR)) detail->OnclickR();
    }
    // The comparison comes before the decrement, so the body sees 2, 1, 0 and the unsigned index
    // ends the loop without wrapping into it. The dialog starts on the newest farm, where the way
    // forward left it.
    for (size_t i = order.size(); i-- > 0;) {
        EXPECT_EQ(std::pair(detail->_x, detail->_z), order[i]) << "backward step " << i;
        if (Shown(detail->_buttonL)) detail->OnclickL();
    }
}

TEST_F(FarmDetailScenario, LevelFourShowsLevelFiveThenTheTopLevel) {
    ASSERT_TRUE(tiles->CreateFarm(8, 8, 3));   // U = 12
    // Three steps up from level 1 make level 4.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(tiles->LvupFarm(8, 8));
    ShowDetail(8, 8);
    EXPECT_EQ(detail->_nextLvText->text, "Lv.5");
    EXPECT_EQ(detail->_nextNumText->text, "x5");
    // 12 minutes for each food and five foods at level 5: 12 × 5 × 60 = 3,600 seconds.
    EXPECT_EQ(detail->_nextTimeText->text, AppUtil::SecToMS(12 * 5 * 60));
    // The gains fit U × level × 10: 12 × 5 × 10 = 600 for the next level and 12 × 4 × 10 = 480 for
    // this one.
    EXPECT_EQ(detail->_nextGainPriceText->text, "600");
    EXPECT_EQ(detail->_currentGainPriceText->text, "480");
    // The price fits U × next level × 100: 12 × 5 × 100 = 6,000. The same rule gives the 800 for
    // level 2 with U = 4.
    EXPECT_EQ(detail->_priceText->text, "6,000");
    EXPECT_TRUE(Shown(detail->_lvupButton) && Shown(detail->_nextLvBg) && Shown(detail->_priceBg));
    EXPECT_FALSE(Shown(detail->_lvMaxText));

    // 500 more than the price, so the rest shows that exactly 6,000 was taken.
    record->_silver = 6'500;
    detail->Lvup();
    EXPECT_EQ(tiles->GetFarmLv(8, 8), 5);
    EXPECT_EQ(record->GetSilver(), 500);
    EXPECT_EQ(detail->_currentLvText->text, "Lv.5");
    EXPECT_EQ(detail->_nextLvText->text, "");
    EXPECT_TRUE(Shown(detail->_lvMaxText));
    // At the top level nothing about a next level may remain on show, as there is none to buy.
    for (SceneObject* hidden : {detail->_lvupButton, detail->_priceBg, detail->_nextLvBg, detail->_arrow})
        EXPECT_FALSE(Shown(hidden)) << hidden->GetName();
    EXPECT_FALSE(Shown(detail->_lvupText));

    detail->Lvup();
    EXPECT_EQ(record->GetSilver(), 500) << "nothing more at the top level";
}

TEST_F(FarmDetailScenario, LevelUpShortOfSilverSpendsNothing) {
    ASSERT_TRUE(tiles->CreateFarm(8, 8, 1));   // U = 4: 800 to level 2
    // One short of the price, the closest amount that must be refused.
    record->_silver = 799;
    ShowDetail(8, 8);
    detail->Lvup();
    EXPECT_EQ(tiles->GetFarmLv(8, 8), 1);
    EXPECT_EQ(record->GetSilver(), 799);
    EXPECT_EQ(detail->_priceText->color, TextAnimation::ERROR_COLOR) << "the price shakes";
}

TEST_F(FarmDetailScenario, FullFarmLevelledThroughTheDialogKeepsItsStock) {
    ASSERT_TRUE(tiles->CreateFarm(8, 8, 1));   // U = 4
    ASSERT_TRUE(tiles->LvupFarm(8, 8));
    ASSERT_TRUE(tiles->LvupFarm(8, 8));
    // Moving the start back makes the farm older without running the game. With U = 4 a food takes
    // four minutes, so three are ready after twelve, and the thirteenth minute is spent full.
    tiles->GetMapData(8, 8)->reapTime -= 13 * 60 * 1000;   // grown 13 minutes: full at level 3 after 12
    ASSERT_EQ(tiles->GetFarmFoodNum(8, 8), 3);
    record->_silver = 100'000;
    ShowDetail(8, 8);
    detail->Lvup();
    game->RunFrames(1);
    EXPECT_EQ(tiles->GetFarmLv(8, 8), 4);
    // The stock is kept, though the limit is now four.
    EXPECT_EQ(tiles->GetFarmFoodNum(8, 8), 3);
    // One food is still to grow, 4 × 60 = 240 seconds. The minute spent full does not count
    // towards it, or 180 would be left.
    EXPECT_EQ(tiles->GetFarmMaxFoodSec(8, 8), 240);
    EXPECT_EQ(detail->_numText->text, "3/4");
    EXPECT_EQ(detail->_timeText->text, "04:00");
}

TEST_F(FarmDetailScenario, RemoveThroughTheConfirmation) {
    ASSERT_TRUE(tiles->CreateFarm(8, 8, 0));
    // Read after the farm is made, so the last check sees only what the removal does to the
    // silver.
    const int64_t silver = record->GetSilver();
    ShowDetail(8, 8);

    detail->DeleteOnClick();
    EXPECT_FALSE(Open(FarmDetailModal::NAME));
    ASSERT_TRUE(Open(FarmDestroyConfirmModal::NAME));
    auto* confirm = DialogKit::Find<FarmDestroyConfirmModal>(FarmDestroyConfirmModal::NAME);
    EXPECT_EQ(confirm->_qselectText->text, GameManager::GetString("destroy_farm"));
    // Saying no must bring back the detail dialog with its tile unchanged, ready for the second
    // try below.
    confirm->Cancel();
    EXPECT_TRUE(Open(FarmDetailModal::NAME)) << "no: back to the same farm";
    EXPECT_EQ(std::pair(detail->_x, detail->_z), std::pair(8, 8));
    EXPECT_EQ(tiles->GetMapData(8, 8)->type, MapData::TYPE_FARM);

    detail->DeleteOnClick();
    confirm->ExecuteDestroy();
    EXPECT_FALSE(Open(FarmDestroyConfirmModal::NAME));
    EXPECT_FALSE(Open(FarmDetailModal::NAME));
    // The land stays cleared after the farm is gone, so it can be built on again without paying
    // for the clearing.
    EXPECT_EQ(tiles->GetMapData(8, 8)->type, MapData::TYPE_CLEARED);
    EXPECT_EQ(record->GetMapData(8, 8)->type, MapData::TYPE_CLEARED) << "saved";
    EXPECT_EQ(record->GetSilver(), silver) << "no refund";
}

TEST_F(FarmDetailScenario, MoveThroughTheConfirmation) {
    // The free target has to come first: a warning raised by the other case could still be showing
    // and spoil the check that there is none.
    const struct {
        bool targetTakenMeanwhile;
        const char* what;
    } cases[] = {{false, "the target still free: the farm moves"}, {true, "the target taken meanwhile: nothing changes"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(tiles->CreateFarm(8, 8, 2)) << c.what;
        ShowDetail(8, 8);
        detail->ShowMovingWindow();
        EXPECT_FALSE(Open(FarmDetailModal::NAME)) << c.what;
        ASSERT_TRUE(Open(FarmMovingSelectModal::NAME)) << c.what;
        EXPECT_FALSE(CameraManager::Instance()->_isShowModal) << c.what << ": the camera stays free";
        // The source tile is remembered in the game manager; the confirmation is given only the
        // target.
        EXPECT_EQ(GameManager::Instance()->GetPrevMovingPosX(), 8);

        // The player picks (12, 12).
        DialogKit::Find(FarmMovingSelectModal::NAME)->Close(true);
        auto* confirm = DialogKit::Find<FarmMovingConfirmModal>(FarmMovingConfirmModal::NAME);
        confirm->gameObject()->SetActive(true);
        confirm->SetNextPosition(12, 12);
        EXPECT_EQ(confirm->_qselectText->text, GameManager::GetString("qselect_moving"));
        // The target is taken after it was picked, so the move has to look at it again when
        // confirmed.
        if (c.targetTakenMeanwhile) {
            ASSERT_TRUE(tiles->CreateFarm(12, 12, 0));
        }
        // Copies, not pointers: the tiles may change in the move, and these keep how they were
        // before it.
        const MapData source = *tiles->GetMapData(8, 8), target = *tiles->GetMapData(12, 12);
        confirm->ExecuteMoving();
        EXPECT_FALSE(Open(FarmMovingConfirmModal::NAME)) << c.what;
        SceneObject* warning = GameManager::Instance()->_warningToast;
        // The toast may not exist when no warning was given, which counts as not shown.
        EXPECT_EQ(warning && warning->ActiveSelf(), c.targetTakenMeanwhile) << c.what << ": the player hears why";
        if (c.targetTakenMeanwhile) {
            EXPECT_EQ(*tiles->GetMapData(8, 8), source) << c.what;
            EXPECT_EQ(*tiles->GetMapData(12, 12), target) << c.what;
        } else {
            EXPECT_EQ(tiles->GetMapData(8, 8)->type, MapData::TYPE_CLEARED) << c.what;
            EXPECT_EQ(tiles->GetFarmFoodType(12, 12), 2) << c.what;
            EXPECT_EQ(record->GetMapData(12, 12)->foodType, 2) << c.what << ": saved";
        }
        // Empties both tiles, since the next case needs them free for farms of its own.
        for (auto [x, z] : {std::pair{8, 8}, {12, 12}}) tiles->DestroyFarm(x, z);
    }
}

TEST_F(FarmDetailScenario, DevelopDialogLeadsToThePlacementBanner) {
    // 150 is past the tutorial and stays as it is. At 28 the button only moves the tutorial on,
    // without opening the dialog; at 44 it does both.
    const struct {
        int tutorial;
        bool opens;
        int after;
    } cases[] = {{150, true, 150}, {28, false, 29}, {44, true, 45}};
    for (const auto& c : cases) {
        record->_tutorialState = c.tutorial;
        DevelopSelectModal::OpenFromButton();
        EXPECT_EQ(Open(DevelopSelectModal::NAME), c.opens) << c.tutorial;
        EXPECT_EQ(record->GetTutorialState(), c.after) << c.tutorial;
        if (c.opens) DialogKit::Find(DevelopSelectModal::NAME)->Close(false);
    }
    record->_tutorialState = 33;
    DevelopSelectModal::OpenFromButton();
    DialogKit::Find<DevelopSelectModal>(DevelopSelectModal::NAME)->SelectFarm();
    // Choosing the farm carries the tutorial from 33 to 34 and swaps this dialog for the banner.
    EXPECT_EQ(record->GetTutorialState(), 34);
    EXPECT_FALSE(Open(DevelopSelectModal::NAME));
    ASSERT_TRUE(Open(FarmSelectModal::NAME));
    EXPECT_FALSE(CameraManager::Instance()->_isShowModal) << "the island can be turned while choosing";
    EXPECT_EQ(DialogKit::Find<FarmSelectModal>(FarmSelectModal::NAME)->_selectText->text,
              GameManager::GetString("select_farm"));
}

// The field shown is lit up among the others, and every field is itself again once the dialog closes.
TEST_F(FarmDetailScenario, HighlightsTheShownField) {
    // Kept in the order of the tiles: index 0 is the field on (8, 8), index 1 the one on (9, 8).
    std::vector<MeshRenderer*> fields;
    for (auto [x, z] : {std::pair{8, 8}, {9, 8}}) {
        ASSERT_TRUE(tiles->CreateFarm(x, z, 0));
        SceneObject* field = ModelSpawner::Spawn("Farm/hatake", TileManager::FindFloor(x, z));
        ASSERT_TRUE(field && field->CompareTag("Farm"));
        fields.push_back(field->GetComponentInChildren<MeshRenderer>());
    }
    ShowDetail(8, 8);
    EXPECT_EQ(fields[0]->color, glm::vec4(1.0f, 240 / 255.0f, 0.0f, 1.0f)) << "the shown field, fully tinted";
    // White is moved 100/255 of the way towards 55/255: 1 - 0.784 × 0.392 gives a red of about
    // 0.692.
    EXPECT_NEAR(fields[1]->color.r, 1 - (1 - 55 / 255.0f) * 100 / 255.0f, 1e-5) << "the others dimmed";
    detail->OnclickR();
    EXPECT_EQ(fields[1]->color, glm::vec4(1.0f, 240 / 255.0f, 0.0f, 1.0f)) << "the highlight follows the browsing";
    // Closing has to undo both the tint and the dimming, leaving the fields plain white.
    detail->Close(false);
    for (SceneObject* field : SceneObject::FindGameObjectsWithTag("Farm"))   // a field may have been made afresh
        EXPECT_EQ(field->GetComponentInChildren<MeshRenderer>()->color, glm::vec4(1.0f));
}

/*
 * Plays the farm's food choice dialog headless and checks what it shows, what it costs and what it
 * films. Open loads the game and brings the dialog up for one tile, and Centre then turns the
 * carousel to the food under test. The tests write level, silver or language straight into the
 * PlayerData instance, run a frame or more so that the dialog catches up, and read the result from
 * the modal, the tile grid or the recorded draws.
 */
#include <set>

#include "app/startup/HeadlessGame.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RecordingRenderDevice.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/farm/FarmSelectListModal.h"
#include "game/farm/FoodDetailModal.h"
#include "game/farm/FoodList.h"
#include "game/farm/TileManager.h"
#include "game/progress/PlayerData.h"
#include "game/ui/DialogKit.h"
#include "game/ui/TextAnimation.h"
#include "game/ui/UiKit.h"
#include "tests/scenario/ScenarioSupport.h"

namespace {
// Null counts as not shown, so a missing object fails an expectation of visibility instead of
// crashing the test.
bool Shown(const SceneObject* o) { return o && o->ActiveInHierarchy(); }
bool Shown(const Text* t) { return t && t->gameObject()->ActiveInHierarchy(); }
// Climbs from the object through its parents, counting the object itself, because a raycast may
// hit a deep child of a dialog. A null object, such as a touch that hits nothing, gives false.
bool Within(const SceneObject* o, const SceneObject* root) {
    for (; o; o = o->GetParent())
        if (o == root) return true;
    return false;
}

// A loaded island with the food choice open on tile (x, z), as the placement marker leaves it.
class FarmSelectListTest : public ScenarioTest {
protected:
    // Leaves modal set and open on (x, z). The tutorial state goes in before the six seconds of
    // loading, and the level before the dialog opens, so that the rows are built for it.
    void Open(int lv, int x, int z) {
        OpeningSeen();
        game.SetClock("2026-12-23T20:30:00+09:00");
        PlayerData::Instance()->_tutorialState = Config::TUTORIAL_END_NUM;   // the tutorial's overlay stays away
        game.RunSeconds(6);
        PlayerData::Instance()->_lv = lv;
        ASSERT_TRUE(DialogKit::Open(FarmSelectListModal::NAME));
        modal = DialogKit::Find<FarmSelectListModal>(FarmSelectListModal::NAME);
        ASSERT_NE(modal, nullptr);
        modal->SetTile(x, z);
        // Comes after SetTile, since whether a tree may grow depends on the tile just set.
        modal->SetCanCreateTree();
        game.RunFrames(2);
    }
    // Moves the list and runs one frame, so that the buttons and texts follow the new food before
    // the caller reads them. The assertion makes sure the dialog agrees on which food is chosen.
    void Centre(int k) {
        modal->_loopListView->MovePanelToItemIndex(k);
        game.RunFrames(1);
        ASSERT_EQ(modal->CurrentFood(), k);
    }
    // Built with the fixture, so the game already exists when a test calls Open; modal stays null
    // until then.
    HeadlessGame game{dataDir};
    FarmSelectListModal* modal = nullptr;
};
}   // namespace

TEST_F(FarmSelectListTest, TreeFoodsCannotBeChosenOnTheHomeBlock) {
    // At level 60 no food is locked, so the tile (9, 9) on the home block is the one thing left
    // that can bar a choice.
    Open(60, 9, 9);
    for (int k = 0; k < Config::FOOD_SIZE; ++k) {
        Centre(k);
        const bool tree = k == 5 || k == 6 || k == 8 || k == 13 || k == 17 || k == 18;
        // A barred tree loses both buttons and gains the warning, but keeps its price; a food
        // locked by level loses the price as well and shows the lock text.
        EXPECT_EQ(Shown(modal->_choiceButton), !tree) << k;
        EXPECT_EQ(Shown(modal->_cancelButton), !tree) << k;
        EXPECT_EQ(Shown(modal->_warningText), tree) << k;
        EXPECT_TRUE(Shown(modal->_priceBg)) << k;
        EXPECT_FALSE(Shown(modal->_lockFarmText)) << k;
    }
    // Away from the house every food grows, decided at once when the next marker is chosen.
    modal->SetTile(3, 3);
    // The loop left the list on food 18, a tree, and the list is not moved here: the new tile
    // alone must bring the buttons back.
    modal->SetCanCreateTree();
    game.RunFrames(1);
    EXPECT_TRUE(Shown(modal->_choiceButton)) << "kind 18 off the home block";
    EXPECT_FALSE(Shown(modal->_warningText));
}

TEST_F(FarmSelectListTest, AtLevelOneOnlyTheCarrotIsChoosable) {
    Open(1, 9, 9);
    Centre(0);
    EXPECT_TRUE(Shown(modal->_choiceButton));
    EXPECT_EQ(modal->_text2->text, GameManager::GetString("farm_text"));
    for (int k = 1; k < Config::FOOD_SIZE; ++k) {
        Centre(k);
        const int lv = Config::FOOD_UNLOCK_LV[size_t(k)];
        EXPECT_FALSE(Shown(modal->_choiceButton)) << k;
        EXPECT_FALSE(Shown(modal->_cancelButton)) << k;
        EXPECT_FALSE(Shown(modal->_priceBg)) << k;
        EXPECT_TRUE(Shown(modal->_lockFarmText)) << k;
        // The text must name the level that unlocks this food, and the check after it makes sure
        // the placeholder was really filled in.
        EXPECT_NE(modal->_text2->text.find(std::to_string(lv)), std::string::npos) << k << ": " << modal->_text2->text;
        EXPECT_EQ(modal->_text2->text.find("%d"), std::string::npos) << k;
        auto* item = modal->_loopListView->GetShownItemByIndex(k);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(Shown(item->FindChild("Content/Lock"))) << k;
    }
    // Reaching level 4 opens the cabbage the next time the list shows.
    modal->Close(true);
    // Changed between closing and reopening, because the locks are worked out again when the list
    // shows. Food 2 must stay locked, which proves that level 4 opens no more than it should.
    PlayerData::Instance()->_lv = 4;
    ASSERT_TRUE(DialogKit::Open(FarmSelectListModal::NAME));
    game.RunFrames(1);
    Centre(1);
    EXPECT_TRUE(Shown(modal->_choiceButton));
    EXPECT_FALSE(Shown(modal->_loopListView->GetShownItemByIndex(1)->FindChild("Content/Lock")));
    EXPECT_TRUE(Shown(modal->_loopListView->GetShownItemByIndex(2)->FindChild("Content/Lock")));
}

TEST_F(FarmSelectListTest, AFarmCostsItsPriceAndNothingIsSpentWhenShort) {
    Open(12, 9, 9);
    Centre(3);
    EXPECT_EQ(modal->_textPrice->text, "1,200");
    PlayerData& record = *PlayerData::Instance();

    // One silver short of the price of 1,200, the nearest amount that must be refused.
    record._silver = 1199;
    modal->CreateFarm();
    game.RunFrames(1);
    EXPECT_EQ(record.GetSilver(), 1199) << "nothing spent";
    EXPECT_EQ(TileManager::Instance()->GetMapData(9, 9)->type, MapData::TYPE_CLEARED) << "nothing built";
    EXPECT_TRUE(modal->IsShown());
    EXPECT_EQ(modal->_textPrice->color, TextAnimation::ERROR_COLOR) << "the price shakes red";

    // 1500 - 1200 leaves 300, so the price is taken exactly once.
    record._silver = 1500;
    modal->CreateFarm();
    game.RunFrames(1);
    EXPECT_EQ(record.GetSilver(), 300);
    const MapData* tile = TileManager::Instance()->GetMapData(9, 9);
    EXPECT_EQ(tile->type, MapData::TYPE_FARM);
    EXPECT_EQ(tile->foodType, 3);
    EXPECT_FALSE(modal->IsShown());
}

TEST_F(FarmSelectListTest, OnlyThePreviewsOnScreenAreFilmedAndTheyTurn) {
    Open(60, 9, 9);
    Centre(4);
    FoodList& foods = *FoodList::Instance();
    // Collects the textures that recorded draws went to, each once; draws with target 0 are left
    // out. An empty set means that no preview was filmed.
    auto filmed = [&] {
        std::set<int> targets;
        for (const auto& d : game.Renderer().Draws())
            if (d.targetTexture) targets.insert(d.targetTexture);
        return targets;
    };
    std::set<int> onScreen;
    // The expected set comes from the rows the list holds now. Comparing whole sets catches a
    // visible food left unfilmed as well as a hidden one filmed for nothing.
    for (const auto& item : modal->_loopListView->ShownItems()) onScreen.insert(foods.GetTexture(item.index));
    EXPECT_TRUE(onScreen.count(foods.GetTexture(4)));
    EXPECT_LT(onScreen.size(), 6u) << "the carousel shows a few cards, not all nineteen";
    EXPECT_EQ(filmed(), onScreen);

    // A whole turn every 3 s: half of it turns the food to face away.
    SceneObject* carrot = foods.GetPlayer(4);
    const glm::vec3 before = carrot->Forward();
    // Half of a 3 s turn is 180 degrees, so the dot product of the two directions is cos 180 = -1.
    // The tolerance of 0.05 allows about 18 degrees, or 0.15 s of turning.
    game.RunSeconds(1.5f);
    EXPECT_NEAR(glm::dot(before, carrot->Forward()), -1.0f, 0.05f);

    modal->Close(false);
    game.RunFrames(2);
    EXPECT_TRUE(filmed().empty()) << "no picture on screen, nothing filmed";

    // The island's camera never sees the studios, and the studios see only them.
    EXPECT_FALSE(Camera::main()->DrawsLayer(Layers::UI));
    for (int k = 0; k < FoodList::FOOD_NUM; ++k) {
        ASSERT_NE(foods.GetCamera(k), nullptr) << k;
        // The mask must equal the one layer bit, not merely contain it, or a studio would film
        // parts of the island too.
        EXPECT_EQ(foods.GetCamera(k)->cullingMask, Layers::Bit(Layers::UI)) << k;
        EXPECT_EQ(foods.GetPlayer(k)->GetLayer(), Layers::UI) << k;
    }
}

TEST_F(FarmSelectListTest, TheFoodPageShowsOverTheListAndGivesItBack) {
    Open(60, 9, 9);
    Centre(10);
    modal->SbowDetail();
    game.RunFrames(1);
    auto* detail = DialogKit::Find<FoodDetailModal>(FoodDetailModal::NAME);
    ASSERT_TRUE(detail && detail->IsShown());
    // Only the inner window is hidden while the food page is up; closing the page must show it
    // again with food 10 still centred.
    EXPECT_FALSE(Shown(modal->_modal)) << "the list window steps aside";
    EXPECT_EQ(detail->_detailText->text, GameManager::GetString("food_detail_10"));
    EXPECT_EQ(detail->_nameText->text, GameManager::GetFoodName(10));
    EXPECT_TRUE(Within(UiSystem::Raycast({360, 640}), detail->gameObject())) << "the page takes the touches, not the list";
    detail->Close(false);
    game.RunFrames(1);
    EXPECT_TRUE(modal->IsShown());
    EXPECT_TRUE(Shown(modal->_modal));
    EXPECT_EQ(modal->CurrentFood(), 10);
}

// Every text of the dialog keeps its full size in its box, in all three languages.
TEST_F(FarmSelectListTest, TextsFitTheirBoxesInEveryLanguage) {
    Open(60, 9, 9);
    PlayerData& record = *PlayerData::Instance();
    for (int lang : {10, 22, 41}) {
        record.SetLang(lang);
        std::string unlock = GameManager::GetString("unlock_farm");
        // The longest case is a two-digit level, so 51 stands in the placeholder; the 2 is the
        // length of "%d".
        unlock.replace(unlock.find("%d"), 2, "51");
        const std::pair<Text*, std::string> texts[] = {
            {modal->_lockFarmText, GameManager::GetString("lock_farm")},
            {modal->_text2, unlock},
            {modal->_text2, GameManager::GetString("farm_text")},
            {modal->_warningText, GameManager::GetString("farm_tree_warning")},
            {UiKit::CaptionOf(modal->_choiceButton), GameManager::GetString("farm_select_choose")},
            {UiKit::CaptionOf(modal->_cancelButton), GameManager::GetString("farm_select_cancel")},
        };
        for (auto& [label, text] : texts) {
            // Some of these labels are hidden in the dialog's present state, so each is switched
            // on and given its text directly. The layout must then be updated before size and line
            // count are read.
            label->gameObject()->SetActive(true);
            label->text = text;
            UiSystem::UpdateLayout();
            // A text too long for its box would be shown smaller than its set size or wrap to a
            // second line.
            EXPECT_EQ(label->GetShownFontSize(), float(label->fontSize)) << lang << ": " << text;
            EXPECT_LE(label->LineCount(), 1) << lang << ": " << text;
        }
    }
}

// The food button and the food dialog on a loaded island, played headless: the limit of ten
// foods out, the foods the level has opened, the set-out amounts, the choice kept over a restart,
// and the script step that drops food.
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "app/startup/HeadlessGame.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavSurface.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/bunnies/Bait.h"
#include "game/bunnies/FoodButton.h"
#include "game/bunnies/FoodListSnapModal.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/ScenarioScript.h"
#include "game/core/UnixTime.h"
#include "game/farm/FoodList.h"
#include "game/farm/TileManager.h"
#include "game/progress/PlayerData.h"
#include "game/ui/DialogKit.h"
#include "game/ui/UiKit.h"
#include "game/ui/WarningToast.h"
#include "tests/scenario/ScenarioSupport.h"

namespace {
// The restart case sets this same instant for both runs, so no game time lies between them.
constexpr const char* CLOCK = "2026-12-25T10:00:00+09:00";

// A null object counts as hidden, and so does an active one under an inactive parent.
bool Shown(const SceneObject* o) { return o && o->ActiveInHierarchy(); }
bool Usable(const SceneObject* button) { return button->GetComponent<Button>()->interactable; }

class FeedingTest : public ScenarioTest {
protected:
    // A loaded island of a player past the tutorial at level lv.
    void Load(int lv) {
        OpeningSeen();
        game.SetClock(CLOCK);
        record = PlayerData::Instance();
        record->_tutorialState = Config::TUTORIAL_END_NUM;   // past the tutorial from the start
        game.RunSeconds(6);
        // The level is written after the six seconds have run, so whatever depends on it has to
        // read it later, as the dialog does when it opens.
        record->_lv = lv;
        manager = GameManager::Instance();
        modal = DialogKit::Find<FoodListSnapModal>(FoodListSnapModal::NAME);
        // ASSERT returns from the function it stands in, so a helper that uses it must return
        // void.
        ASSERT_NE(modal, nullptr);
        ASSERT_NE(FoodButton::InstanceOrNull(), nullptr);
    }
    void SetStock(int k, int num) { record->_foodNum[size_t(k)] = num; }
    void OpenDialog() {
        modal->Open();
        game.RunFrames(2);
        ASSERT_TRUE(modal->IsShown());
    }
    // Parses the text, runs it on this game's loop and gives back the message of whichever step
    // failed. An empty string means that no error was reported.
    std::string Play(const std::string& text) {
        ScenarioScript script;
        std::string error;
        if (!ScenarioScript::Parse(text, script, error)) return error;
        script.Run(game.Loop(), error);
        return error;
    }
    // The save folder belongs to the fixture, so a second HeadlessGame on the same dataDir finds
    // what this one saved.
    HeadlessGame game{dataDir};
    // Points at the PlayerData singleton, so it must not be used after ResetInstanceForTests; the
    // restart case asks Instance() again.
    PlayerData* record = nullptr;
    GameManager* manager = nullptr;
    FoodListSnapModal* modal = nullptr;
};
}   // namespace

TEST_F(FeedingTest, TenFoodsOutAndTheButtonWarnsInsteadOfDropping) {
    Load(30);
    SetStock(0, 5);
    // Spawn lays food without touching the stock. Nine go out this way, three on each of three
    // tiles; the first click makes ten and takes the stock from 5 to 4.
    for (int i = 0; i < 9; ++i)
        Bait::Spawn(0, TileManager::TileCenter(9, 11 - i % 3), glm::quat(1, 0, 0, 0), UnixTime::Now());
    FoodButton* button = FoodButton::Instance();
    EXPECT_TRUE(button->OnClick()) << "the tenth still drops";
    EXPECT_EQ(record->GetFoodNum(0), 4);
    ASSERT_EQ(manager->GetBaits().size(), 10u);
    // Hidden at this point, so the toast seen further down comes from the refused click.
    EXPECT_FALSE(Shown(manager->_warningToast));

    EXPECT_FALSE(button->OnClick());
    EXPECT_EQ(record->GetFoodNum(0), 4) << "no food is used";
    EXPECT_EQ(manager->GetBaits().size(), 10u);
    ASSERT_TRUE(Shown(manager->_warningToast));
    EXPECT_EQ(manager->_warningToast->GetComponent<WarningToast>()->_text->text, GameManager::GetString("food_warning"));
}

TEST_F(FeedingTest, TheDialogListsTheFoodsTheLevelHasOpened) {
    Load(1);
    OpenDialog();
    EXPECT_EQ(modal->_loopListView->ItemCount(), 1);
    modal->Close(false);
    // The level rises while the dialog is closed, so the second count comes from a fresh opening.
    // Food 1 opens at level 4.
    record->_lv = 4;
    OpenDialog();
    EXPECT_EQ(modal->_loopListView->ItemCount(), 2) << "foods 0 and 1";
    modal->_loopListView->MovePanelToItemIndex(1);
    game.RunFrames(1);
    EXPECT_EQ(modal->CurrentFood(), 1);
    EXPECT_EQ(modal->_text3->text, GameManager::GetFoodName(1));
}

TEST_F(FeedingTest, AmountsNeedTheirStockAndOnlyTheVisitorEventOffersThem) {
    Load(30);
    OpenDialog();
    EXPECT_TRUE(Shown(modal->_choiceButton));
    for (SceneObject* o : {modal->_1Button, modal->_10Button, modal->_50Button, modal->_helpButton}) EXPECT_FALSE(Shown(o));
    modal->Close(false);

    // Set before the dialog opens, because the state decides whether the choice button or the
    // amount buttons are shown.
    manager->cameraState = CameraState::HUNT;
    OpenDialog();
    EXPECT_FALSE(Shown(modal->_choiceButton)) << "no food is chosen during a visitor event";
    for (SceneObject* o : {modal->_1Button, modal->_10Button, modal->_50Button, modal->_helpButton}) EXPECT_TRUE(Shown(o));
    struct Case {
        int stock;
        bool one, ten, fifty;
    };
    // The stocks sit on both sides of each step: 0 and 1, 9 and 10, 49 and 50. A button is usable
    // once the stock covers its amount, so 49 allows 1 and 10 but not 50.
    for (Case c : {Case{0, false, false, false}, Case{1, true, false, false}, Case{9, true, false, false},
                   Case{10, true, true, false}, Case{49, true, true, false}, Case{50, true, true, true}}) {
        // The stock changes under the open dialog, and one frame must bring the number, its colour
        // and the buttons up to date.
        SetStock(0, c.stock);
        game.RunFrames(1);
        EXPECT_EQ(modal->_textNum->text, "x " + std::to_string(c.stock));
        EXPECT_EQ(modal->_textNum->color, c.stock < 1 ? glm::vec4(1, 0, 0, 1) : UiKit::TEXT_WHITE) << c.stock;
        EXPECT_EQ(Usable(modal->_1Button), c.one) << c.stock;
        EXPECT_EQ(Usable(modal->_10Button), c.ten) << c.stock;
        EXPECT_EQ(Usable(modal->_50Button), c.fifty) << c.stock;
        // An amount the stock cannot cover is faded to 100/255, about 0.39.
        EXPECT_FLOAT_EQ(modal->_50Up->GetAlpha(), c.fifty ? 1.0f : 100.0f / 255.0f) << c.stock;
        EXPECT_FLOAT_EQ(modal->_10Up->GetAlpha(), c.ten ? 1.0f : 100.0f / 255.0f) << c.stock;
    }
    // Setting out takes the food from the store and lays the pile on the stand.
    SetStock(0, 20);
    modal->OnClick10();
    EXPECT_EQ(record->GetFoodNum(0), 10);
    EXPECT_FALSE(modal->IsShown());
    EXPECT_EQ(SceneObject::FindGameObjectsWithTag("Food_0").size(), 11u);
    manager->cameraState = CameraState::ROTATE;
}

TEST_F(FeedingTest, AChosenFoodIsKeptAndTheButtonShowsIt) {
    {
        Load(30);
        OpenDialog();
        modal->_loopListView->MovePanelToItemIndex(3);
        game.RunFrames(1);
        // Takes the food the carousel stands on, writes it to the record and closes the dialog.
        modal->ChangeCurrentFood();
        game.RunFrames(1);
        EXPECT_FALSE(modal->IsShown());
        EXPECT_EQ(record->GetCurrentChoiceFood(), 3);
        EXPECT_EQ(FoodButton::Instance()->_icon->texture, FoodList::Instance()->GetTexture(3));
        // Food 0 must have another picture, or the check above could pass with an icon that had
        // not changed.
        EXPECT_NE(FoodButton::Instance()->_icon->texture, FoodList::Instance()->GetTexture(0));
        // Opened again, the carousel stands on the chosen food.
        OpenDialog();
        EXPECT_EQ(modal->CurrentFood(), 3);
        game.Quit();
    }
    // With the singleton dropped after the first run has quit, the 3 read at the end has to come
    // from the save folder and not from memory.
    PlayerData::ResetInstanceForTests();
    HeadlessGame again{dataDir};
    OpeningSeen();
    again.SetClock(CLOCK);
    again.RunSeconds(6);
    EXPECT_EQ(PlayerData::Instance()->GetCurrentChoiceFood(), 3);
    EXPECT_EQ(FoodButton::Instance()->_icon->texture, FoodList::Instance()->GetTexture(3));
}

TEST_F(FeedingTest, SetFoodDropsOneUnitOnAWalkableTile) {
    Load(30);
    SetStock(2, 3);
    ASSERT_EQ(Play("tap openCharaButton\nwait 0.5\nset-food 2\nwait 1\n"), "");
    EXPECT_EQ(record->GetCurrentChoiceFood(), 2);
    EXPECT_EQ(record->GetFoodNum(2), 2);
    ASSERT_EQ(manager->GetBaits().size(), 1u);
    SceneObject* food = manager->GetBaits()[0].Get();
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(food->GetComponent<Bait>()->GetType(), 2);
    const glm::vec3 at = food->GetPosition();
    // The food's own height is left out: the point is sampled at y 0, and walkable ground within
    // 1.0 of it is enough.
    NavMeshHit hit;
    EXPECT_TRUE(NavSurface::SamplePosition({at.x, 0.0f, at.z}, hit, 1.0f)) << at.x << "," << at.z;

    // Refused: a kind that is no food, one the level has not opened, one with no stock.
    std::string error;
    ScenarioScript script;
    // Kind 19 is turned down while parsing, so this script is not run at all.
    EXPECT_FALSE(ScenarioScript::Parse("set-food 19\n", script, error));
    EXPECT_NE(error.find("from 0 to 18"), std::string::npos) << error;
    // Level 3 is one short of food 1's level 4. Food 0 is open from level 1, so the refusal after
    // this one can only be about its stock.
    record->_lv = 3;
    EXPECT_NE(Play("set-food 1\n").find("still locked (it opens at level 4)"), std::string::npos);
    SetStock(0, 0);
    EXPECT_NE(Play("set-food 0\n").find("no food 0 is in store"), std::string::npos);
}

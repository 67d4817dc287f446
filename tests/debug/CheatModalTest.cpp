// The cheat dialog of debug builds, played headless: its grants land in the record, the talk
// browser walks the lines, and deleting the save makes the next start a first run. Release builds
// have no cheat dialog, so nothing here is built for them.
#ifdef HOPISLE_DEBUG_TOOLS
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/startup/HeadlessGame.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/debug/CheatModal.h"
#include "game/persistence/DataBank.h"
#include "game/progress/PlayerData.h"
#include "game/ui/DialogKit.h"
#include "tests/scenario/ScenarioSupport.h"

namespace {
class CheatScenario : public ScenarioTest {
protected:
    static void Start(HeadlessGame& game) {
        game.SetClock("2026-12-25T10:00:00+09:00");
        OpeningSeen();
        PlayerData::Instance()->_tutorialState = 150;
        PlayerData::Instance()->_lv = 12;
        game.RunSeconds(6);
        ASSERT_TRUE(GameManager::Instance()->IsDoneLoading());
    }
    static CheatModal* Cheat() { return DialogKit::Find<CheatModal>(CheatModal::NAME); }
};
}   // namespace

TEST_F(CheatScenario, GrantsLandInTheRecordAndTheTalkLinesWalkOnAndBack) {
    HeadlessGame game(dataDir);
    Start(game);
    ASSERT_EQ(PlayScript(game, "tap debugButton\n"), "");
    ASSERT_TRUE(Cheat()->IsShown());
    PlayerData* r = PlayerData::Instance();
    const int64_t silver = r->GetSilver(), gold = r->GetGold(), moon = r->GetMoonCoin();
    const int food = r->GetFoodNum(1), lv = r->GetLevel();
    ASSERT_EQ(
        PlayScript(game, "tap SilverButton\ntap GoldButton\ntap MoonButton\ntap Food1Button\ntap LvButton\nwait 1.5\n"), "");
    EXPECT_EQ(r->GetSilver(), silver + 100000);
    EXPECT_EQ(r->GetGold(), gold + 1000);
    EXPECT_EQ(r->GetMoonCoin(), moon + 1000);
    EXPECT_EQ(r->GetFoodNum(1), food + 10);
    EXPECT_EQ(r->GetLevel(), lv + 1) << "one level up";
    EXPECT_NE(Cheat()->_food1Text->text.find(std::to_string(food + 10)), std::string::npos);

    // The talk browser: back from the start wraps to the last line of the last kind.
    ASSERT_EQ(PlayScript(game, "tap TalkButton\n"), "");
    EXPECT_EQ(Cheat()->_type, 0);
    EXPECT_EQ(Cheat()->_no, 0);
    EXPECT_EQ(Cheat()->_talkText->text, GameManager::GetTalkString(0, 0).talk);
    ASSERT_EQ(PlayScript(game, "tap TalkReverseButton\ntap TalkReverseButton\n"), "");
    EXPECT_EQ(Cheat()->_type, 19);
    EXPECT_EQ(Cheat()->_no, 5);
}

TEST_F(CheatScenario, DeletingTheSaveQuitsAndTheNextStartIsAFirstRun) {
    {
        HeadlessGame game(dataDir);
        Start(game);
        const std::string save = DataBank::Open().SaveFilePath("player");
        ASSERT_TRUE(std::filesystem::exists(save));
        ASSERT_EQ(PlayScript(game, "tap debugButton\ntap DeleteButton\n"), "");
        EXPECT_TRUE(game.QuitRequested());
        game.Quit();
        EXPECT_FALSE(std::filesystem::exists(save)) << "quitting does not write it back";
    }
    HeadlessGame again(dataDir);
    again.RunFrames(2);
    EXPECT_EQ(PlayerData::Instance()->_tutorialState, 0);
}
#endif

#include "game/core/HeadlessGame.h"
#include "game/core/ScenarioScript.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "tests/scenario/ScenarioSupport.h"

TEST(ScenarioScriptParse, RejectsWhatItCannotDoNamingTheLine) {
    struct Case {
        const char* text;
        const char* error;  // empty: reads
    } cases[] = {
        {"# a comment\nwait 5\ntap menuButton\nclock +3600\nfocus lost\nback\nquit\n", ""},
        {"wait 5\njump 3\n", "line 2: unknown step \"jump\""},
        {"press 10 20\n", "line 1: \"press\" takes 3 values"},
        {"longpress-tile 10 13 2 9\n", "line 1: \"longpress-tile\" takes 2 to 3 values"},
    };
    for (const Case& c : cases) {
        ScenarioScript script;
        std::string error;
        EXPECT_EQ(ScenarioScript::Parse(c.text, script, error), std::string(c.error).empty()) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

using ScenarioScriptRun = ScenarioTest;

TEST_F(ScenarioScriptRun, PlaysStepsOnTheGameAndStopsAtOneItCannotDo) {
    HeadlessGame game(dataDir);
    game.SetClock("2026-12-23T12:00:00+09:00");
    ScenarioScript script;
    std::string error;
    ASSERT_TRUE(ScenarioScript::Parse("wait 6\ntap openCharaButton\nclock +3600\ntap noSuchButton\nwait 100\n", script,
                                      error));
    EXPECT_FALSE(script.Run(game, error));
    EXPECT_EQ(error, "line 4: no screen control named \"noSuchButton\" is shown");
    EXPECT_TRUE(GameManager::Instance()->IsDoneLoading());
}

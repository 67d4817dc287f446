/*
 * Checks scenario scripts in two stages. Parse reads the whole text without a game and refuses
 * unknown steps, wrong counts of values and numbers out of range; Run then plays the steps on a
 * HeadlessGame and stops at the first one the game cannot do. Both give false and an error that
 * begins with the line, counted from 1. Load is tried with a folder in place of a script.
 */
#include <filesystem>

#include "app/startup/HeadlessGame.h"
#include "engine/platform/DeviceClock.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/ScenarioScript.h"
#include "game/progress/PlayerData.h"
#include "tests/scenario/ScenarioSupport.h"

TEST(ScenarioScriptParse, RejectsWhatItCannotDoNamingTheLine) {
    // Limits are tried from both sides. 2038-01-19T03:14:07Z is the last second a signed 32-bit
    // count can hold and is accepted; one second later is refused. Tiles run from 0 to 19, so 19
    // reads and 20 does not.
    struct Case {
        const char* text;
        const char* error;   // empty: reads
    } cases[] = {
        {"# a comment\nwait 5\ntap menuButton\nclock +3600\nfocus lost\nback\nquit\n", ""},
        {"wait 5\njump 3\n", "line 2: unknown step \"jump\""},
        {"press 10 20\n", "line 1: \"press\" takes 3 values"},
        {"longpress-tile 10 13 2 9\n", "line 1: \"longpress-tile\" takes 2 to 3 values"},
        {"wait 0.5\npress 360 640 1.5\nlongpress-tile 0 19 2\nclock -60\nclock 2038-01-19T03:14:07Z\n", ""},
        // Numbers that cannot be played are refused before any play, naming the value.
        {"wait nan\n", "line 1: wait needs seconds from 0 to 86400, not \"nan\""},
        {"wait inf\n", "line 1: wait needs seconds from 0 to 86400, not \"inf\""},
        {"wait 5\nwait -1\n", "line 2: wait needs seconds from 0 to 86400, not \"-1\""},
        {"wait 1e30\n", "line 1: wait needs seconds from 0 to 86400, not \"1e30\""},
        {"press nan 640 1\n", "line 1: press needs X in screen pixels from 0 to 16384, not \"nan\""},
        {"press 360 -5 1\n", "line 1: press needs Y in screen pixels from 0 to 16384, not \"-5\""},
        {"press 360 640 inf\n", "line 1: press needs seconds from 0 to 86400, not \"inf\""},
        {"longpress-tile 20 3\n", "line 1: longpress-tile needs X from 0 to 19 (a tile of the island), not \"20\""},
        {"longpress-tile 3 -1\n", "line 1: longpress-tile needs Z from 0 to 19 (a tile of the island), not \"-1\""},
        {"longpress-tile 3 4 nan\n", "line 1: longpress-tile needs seconds from 0 to 86400, not \"nan\""},
        {"tap-tile 9 11\ntap-tile 0 19\n", ""},
        {"tap-tile 9 11 1\n", "line 1: \"tap-tile\" takes 2 values"},
        {"tap-tile 9 x\n", "line 1: tap-tile needs Z from 0 to 19 (a tile of the island), not \"x\""},
        {"clock +1e3\n",
         "line 1: clock needs +SECONDS, -SECONDS or a time such as 2026-12-24T09:00:00+09:00 from "
         "1901-12-14 to 2038-01-19, not \"+1e3\""},
        {"clock +99999999999\n",
         "line 1: clock needs +SECONDS, -SECONDS or a time such as 2026-12-24T09:00:00+09:00 "
         "from 1901-12-14 to 2038-01-19, not \"+99999999999\""},
        {"clock 2038-01-19T03:14:08Z\n",
         "line 1: clock needs +SECONDS, -SECONDS or a time such as "
         "2026-12-24T09:00:00+09:00 from 1901-12-14 to 2038-01-19, not "
         "\"2038-01-19T03:14:08Z\""},
        {"focus sideways\n", "line 1: focus needs lost or gained, not \"sideways\""},
        {"ad skip\n", "line 1: ad needs watch, close or fail, not \"skip\""},
        {"ad\n", "line 1: \"ad\" takes 1 values"},
    };
    // The script and the error are new for each case, so no message can carry over from the one
    // before.
    for (const Case& c : cases) {
        ScenarioScript script;
        std::string error;
        // Parse must return true exactly when no error is expected. The text is checked as well,
        // so a script refused for the wrong reason fails too.
        EXPECT_EQ(ScenarioScript::Parse(c.text, script, error), std::string(c.error).empty()) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

using ScenarioScriptRun = ScenarioTest;

TEST_F(ScenarioScriptRun, PlaysStepsOnTheGameAndStopsAtOneItCannotDo) {
    HeadlessGame game(dataDir);
    OpeningSeen();
    game.SetClock("2026-12-23T12:00:00+09:00");
    PlayerData::Instance()->_tutorialState = Config::TUTORIAL_END_NUM;   // the buttons free to tap
    ScenarioScript script;
    std::string error;
    // Parsing succeeds although there is no such button: what is on the screen is known only when
    // the step is played.
    ASSERT_TRUE(
        ScenarioScript::Parse("wait 6\ntap openCharaButton\nclock +3600\ntap noSuchButton\nwait 100\n", script, error));
    EXPECT_FALSE(script.Run(game.Loop(), error));
    EXPECT_EQ(error, "line 4: no screen control named \"noSuchButton\" is shown");
    EXPECT_TRUE(GameManager::Instance()->IsDoneLoading());
}

TEST_F(ScenarioScriptRun, RefusesToMoveTheClockPastWhatTheRecordHolds) {
    HeadlessGame game(dataDir);
    OpeningSeen();
    // The last second allowed is 03:14:07. The first step goes to 03:10:00, the second would go to
    // 03:20:00.
    game.SetClock("2038-01-19T03:00:00Z");
    ScenarioScript script;
    std::string error;
    // Either step is fine by itself, so Parse accepts both; only Run knows where the clock stands.
    ASSERT_TRUE(ScenarioScript::Parse("clock +600\nclock +600\n", script, error)) << error;
    EXPECT_FALSE(script.Run(game.Loop(), error));
    EXPECT_EQ(error, "line 2: clock +600 moves the clock past 1901-12-14 or 2038-01-19");
    // 2147483400 is 03:10:00, 247 s before the end of the range: a refused step leaves the clock
    // where it was.
    EXPECT_EQ(DeviceClock::NowUtcMs() / 1000, 2147483400) << "the first step moved it, the second did not";
}

TEST(ScenarioScriptLoad, RefusesAFolder) {
    ScenarioScript script;
    std::string error;
    // A folder that exists on the machine, so the refusal is about its kind and not about a
    // missing path.
    const std::string folder = std::filesystem::temp_directory_path().string();
    EXPECT_FALSE(ScenarioScript::Load(folder, script, error));
    // Load names the path alone; the program puts its own name and the option in front.
    EXPECT_EQ(error, folder + ": is a folder, not a script file");
}

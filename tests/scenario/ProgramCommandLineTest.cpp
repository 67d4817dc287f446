// The game program itself, run as a player or a script would run it.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileNotificationDevice.h"
#include "engine/platform/StoragePaths.h"
#include "game/progress/PlayerData.h"
#include "tests/scenario/ScenarioSupport.h"

namespace {
// The result of one run of a program: its exit code and the whole of what it wrote to stdout and
// stderr.
struct Outcome {
    // -1 marks a run with no exit code. A real exit code is 0 to 255, so the two cannot be
    // confused.
    int code = -1;
    std::string out, err;
};

// Makes one shell word of any text. Inside single quotes the shell expands nothing, so only a
// single quote needs care: it closes the quotes, adds an escaped quote and opens them again,
// turning it's into 'it'\''s'. Empty text becomes '', which still reaches the program as an
// argument; the case of an empty --data-dir needs that.
std::string Quoted(const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A file that cannot be opened reads as empty text, so a missing log shows up as a failed
// comparison in the test and not as an exception.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ProgramTest : public ScenarioTest {
protected:
    // Runs a program of the build with HOME and XDG_DATA_HOME in the test's folder, so that no
    // run can reach the real player's files. prefix goes before the program (xvfb-run).
    Outcome Program(const char* name, const std::vector<std::string>& args, const std::string& prefix = "") {
        // Both names are the same for every run, and the shell empties the files when the next one
        // starts, so the output is read back before returning.
        const std::string out = dataDir + "/stdout", err = dataDir + "/stderr";
        // The assignments hold for this one command. ASAN_OPTIONS keeps what the caller had and
        // adds detect_leaks=0, with a colon between only if there was something: a=1 becomes
        // a=1:detect_leaks=0. The prefix goes in unquoted because it may be several words, so its
        // caller quotes what must stay together.
        std::string command = "HOME=" + Quoted(dataDir + "/home") +
                              " XDG_DATA_HOME= ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" " + prefix +
                              " " + Quoted(std::string(HOPISLE_BIN_DIR) + "/" + name);
        for (const std::string& a : args) command += " " + Quoted(a);
        // With stdin at /dev/null a program that reads input gets end of file at once and cannot
        // hang the test.
        command += " >" + Quoted(out) + " 2>" + Quoted(err) + " </dev/null";
        const int status = std::system(command.c_str());
        Outcome run;
        // std::system returns a wait status, not the exit code, so it has to be unpacked. It
        // describes the shell: a program killed by a signal may therefore appear as 128 plus the
        // signal number instead of -1.
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadFile(out);
        run.err = ReadFile(err);
        return run;
    }

    // The island a fresh headless game draws: the tiles of its record.
    nlohmann::json Island(const std::vector<std::string>& seed) {
        // A new folder for each call (game1, game2 and so on) keeps one game from loading the
        // record of the one before.
        const std::string dir = dataDir + "/game" + std::to_string(++_games);
        // Past the opening's card: the farm then keeps the island it flew over.
        const std::string steps = dataDir + "/past-the-opening.txt";
        // The unnamed stream is closed at the end of this statement, so the script is complete on
        // disk before the program starts.
        std::ofstream(steps) << "wait 16\ntap openingButton\n";
        std::vector<std::string> args = {"--headless", "--data-dir", dir,         "--clock", "2026-12-23T12:00:00+09:00",
                                         "--script",   steps,        "--seconds", "4"};
        args.insert(args.end(), seed.begin(), seed.end());
        // The failures here are EXPECT, not ASSERT, because ASSERT returns without a value and
        // would not compile in a function that returns one.
        Outcome play = Program("hopisle", args);
        EXPECT_EQ(play.code, 0) << play.err;
        Outcome decode = Program("hopisle-save", {"decode", dir + "/SaveData/player.dat"});
        EXPECT_EQ(decode.code, 0) << decode.err;
        log = ReadFile(dir + "/hopisle.log");
        // Parsing with exceptions off gives a discarded value for bad output. That is not an
        // object, so the caller gets null, as it does when the key is missing; null has size 0.
        nlohmann::json record = nlohmann::json::parse(decode.out, nullptr, false);
        return record.is_object() ? record.value("_mapdataString", nlohmann::json()) : nlohmann::json();
    }

    // The game's log from the latest Island call; the next call replaces it.
    std::string log;

private:
    int _games = 0;
};

TEST_F(ProgramTest, AWrongCommandLineIsOneLineNamingTheArgumentAndExitCodeTwo) {
    const std::string script = dataDir + "/steps.txt";
    std::ofstream(script) << "wait 5\nwait nan\n";
    // The part about the value is added case by case, since an option with no value after it has
    // nothing to quote.
    const std::string seconds = "hopisle: --seconds needs a number of seconds from 0 to 86400";
    const std::string clock =
        "hopisle: --clock needs a time such as 2026-12-23T20:30:00+09:00 from 1901-12-14 to "
        "2038-01-19, not ";
    const std::string server = "hopisle: --server needs an address such as http://127.0.0.1:8470";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--seconds", "abc"}, seconds + ", not \"abc\""},
        {{"--seconds", "inf"}, seconds + ", not \"inf\""},
        {{"--seconds", "1e30"}, seconds + ", not \"1e30\""},
        {{"--seconds", "-1"}, seconds + ", not \"-1\""},
        {{"--seconds"}, seconds},
        {{"--screenshot"}, "hopisle: --screenshot needs a file"},
        {{"--screenshot", "--verbose"}, "hopisle: --screenshot needs a file"},
        {{"--data-dir", "--verbose"}, "hopisle: --data-dir needs a directory"},
        {{"--size", "0x640"}, "hopisle: --size needs a size such as 720x1280, not \"0x640\""},
        {{"--screenshot", "shot.png"},
         "hopisle: --screenshot needs a window; it cannot be used with --headless or --script"},
        {{"--script", dataDir}, "hopisle: --script " + dataDir + ": is a folder, not a script file"},
        {{"--script", script}, "hopisle: --script " + script + ": line 2: wait needs seconds from 0 to 86400, not \"nan\""},
        {{"--data-dir", ""}, "hopisle: --data-dir needs a directory, not \"\""},
        {{"--seed", "-1"}, "hopisle: --seed needs a number from 0 to 18446744073709551615, not \"-1\""},
        {{"--clock", "2038-01-19T03:14:08Z"}, clock + "\"2038-01-19T03:14:08Z\""},
        {{"--clock", "noon"}, clock + "\"noon\""},
        {{"--server", "ftp://127.0.0.1:8470"}, server + ", not \"ftp://127.0.0.1:8470\""},
        {{"--server", "http://host name"}, server + ", not \"http://host name\""},
        {{"--server", "http://127.0.0.1:99999"}, server + ", not \"http://127.0.0.1:99999\""},
        {{"--server"}, server},
    };
    for (const Case& c : cases) {
        // The case's arguments follow a valid command line, so the last ones are the only thing
        // wrong. In the --data-dir cases the option is thus given twice, and the second one must
        // still be refused.
        std::vector<std::string> args = {"--headless", "--data-dir", dataDir + "/data"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Outcome run = Program("hopisle", args);
        EXPECT_EQ(run.code, 2) << c.message;
        // Comparing all of stderr also catches a second message or a stray log line.
        EXPECT_EQ(run.err, c.message + "\n");
    }
    // Program only names this folder in HOME and does not create it, so if it exists a run has
    // written there.
    EXPECT_FALSE(std::filesystem::exists(dataDir + "/home")) << "nothing went to the home folder";
}

TEST_F(ProgramTest, TheServerComesFromTheCommandLineElseFromTheSettingsFile) {
    const std::string data = dataDir + "/data";
    std::filesystem::create_directories(data);
    // Finds the last server line, that of the latest run. Should the line have no newline yet,
    // substr simply stops at the end of the text.
    auto serverInLog = [&] {
        const std::string log = ReadFile(data + "/hopisle.log");
        const size_t at = log.rfind("game server: ");   // the log goes on from run to run
        return at == std::string::npos ? std::string() : log.substr(at, log.find('\n', at) - at);
    };
    const std::vector<std::string> play = {"--headless", "--data-dir", data, "--seconds", "0"};
    EXPECT_EQ(Program("hopisle", play).code, 0);
    EXPECT_EQ(serverInLog(), "game server: none, playing offline");

    std::ofstream(data + "/settings.json") << R"({"server":"http://127.0.0.1:1"})";
    EXPECT_EQ(Program("hopisle", play).code, 0);
    EXPECT_EQ(serverInLog(), "game server: http://127.0.0.1:1");

    std::vector<std::string> named = play;
    // settings.json from the step before is still in place, so this shows that the command line
    // wins over it. The slash at the end of the address is dropped in the log.
    named.insert(named.end(), {"--server", "http://127.0.0.1:2/"});
    EXPECT_EQ(Program("hopisle", named).code, 0);
    EXPECT_EQ(serverInLog(), "game server: http://127.0.0.1:2");

    // One text is valid JSON with an address of the wrong kind, the other is not JSON at all. Both
    // must end the program with code 2 and not fall back to offline play.
    for (const char* settings : {R"({"server":"gopher://x"})", "server = here"}) {
        SCOPED_TRACE(settings);
        std::ofstream(data + "/settings.json") << settings;
        const Outcome run = Program("hopisle", play);
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find("settings.json"), std::string::npos) << run.err;
    }
}

TEST_F(ProgramTest, EveryFreshGameHasItsOwnIslandAndASeedRepeatsOne) {
    nlohmann::json first = Island({});
    nlohmann::json second = Island({});
    // Checked first, because the null of a failed run would also count as different from the
    // second island.
    ASSERT_EQ(first.size(), 400u) << "every tile of the island";
    EXPECT_NE(first, second);

    nlohmann::json seeded = Island({"--seed", "20261223"});
    // Island has just replaced the log, so this is the log of the seeded run.
    EXPECT_NE(log.find("random seed 20261223"), std::string::npos) << "the log keeps the seed";
    EXPECT_EQ(Island({"--seed", "20261223"}), seeded);
}

TEST_F(ProgramTest, TheWindowedSecondsRunQuitsTheNormalWay) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    // A returning player, past the tutorial: quitting saves and schedules the reminders.
    Log::StartCapture();
    StoragePaths::SetDataDir(dataDir);
    // Drops any record held from before, so that Instance() starts from the folder just set.
    PlayerData::ResetInstanceForTests();
    PlayerData::Instance()->_tutorialState = 150;
    PlayerData::Instance()->SetShowOpening(true);
    ASSERT_TRUE(PlayerData::Instance()->Save());
    PlayerData::ResetInstanceForTests();
    Log::StopCapture();

    // Starts at 20:29, before the evening reminder, so 21:00 still counts for today. The inner
    // quotes in the prefix keep the screen's size as one argument of -s.
    Outcome run = Program(
        "hopisle", {"--data-dir", dataDir, "--clock", "2026-12-23T20:29:00+09:00", "--seconds", "2", "--size", "180x320"},
        "xvfb-run -a -s '-screen 0 640x640x24'");
    ASSERT_EQ(run.code, 0) << run.err;
    // The program has ended by now: the reminders are read from what it left in the shared data
    // folder.
    EXPECT_EQ(FileNotificationDevice().Pending().size(), 4u) << "21:00 twice and 12:30 twice";
}
}   // namespace

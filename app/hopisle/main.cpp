// Hop Isle: the game program.
//
//   hopisle                          play in a window
//   hopisle --headless --seconds N   play N simulated seconds with no window, then quit
//   hopisle --notifications          list the reminders the game has scheduled
// See PrintUsage for every option.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <string>
#include <string_view>

#include "app/startup/GameStartup.h"
#include "app/startup/SoakRun.h"
#include "engine/backend/sdl/SdlApp.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/StoragePaths.h"
#include "engine/platform/SystemLanguage.h"
#include "game/core/GameIdentity.h"
#include "game/core/Localize.h"
#include "game/core/ScenarioScript.h"
#include "game/core/ShowroomScene.h"
#include "game/core/TutorialBot.h"
#include "game/persistence/DataBank.h"
#include "game/persistence/SaveFileError.h"
#include "game/progress/PlayerData.h"
#include "game/services/GameServer.h"

namespace {
void PrintUsage() {
    std::puts(
        "usage: hopisle [options]\n"
        "  --data-dir DIR       keep the save file, the reminders and the log in DIR\n"
        "  --seed N             seed the random draws with N (the island, visitors, wandering),\n"
        "                       so a run can be repeated; without it each run draws a new seed\n"
        "                       (the log names it)\n"
        "  --clock TIME         start the device clock at TIME, e.g. 2026-12-23T20:30:00+09:00\n"
        "                       (the offset sets the local time zone; the clock runs on from there)\n"
        "  --headless           play with no window (a fixed step, no sound)\n"
        "  --seconds N          play N seconds (0 to 86400), then quit the normal way (saving)\n"
        "  --script FILE        play the steps of FILE (with --headless; see ScenarioScript.h)\n"
        "  --play-tutorial      play a new player's tutorial to its end with touches, printing each step\n"
        "  --play-tutorial-to N the same, stopping at step N (a later start resumes at its checkpoint)\n"
        "  --soak DAYS          play DAYS of simulated time as a restless player, checking the game's\n"
        "                       promises after every action (with --headless, --data-dir, --seed;\n"
        "                       --verbose prints each action)\n"
        "  --screenshot FILE    write the frame after --seconds N (default 3) of play as PNG (in a window)\n"
        "  --gallery FILE       write a contact sheet of every model and picture as PNG (in a window)\n"
        "  --size WxH           the window's size in pixels\n"
        "  --notifications      list the scheduled reminders and exit\n"
        "  --showroom           open the showroom: tiles, the house, bunnies, a dialog, coins\n"
        "  --server URL         talk to the game's web service at URL (time check, leaderboard,\n"
        "                       house ads), e.g. http://127.0.0.1:8470; without it the \"server\"\n"
        "                       of DIR/settings.json, else none (the game plays offline)\n"
        "  --verbose            the log goes to the terminal too");
}

// Simulated seconds the tutorial bot may take before it gives up (a played tutorial takes a few minutes).
constexpr float TUTORIAL_BOT_SECONDS = 3600.0f;

struct Options {
    std::string clock;
    std::optional<uint64_t> seed;
    bool headless = false;
    float seconds = -1;
    std::string script;
    bool playTutorial = false;
    int playTutorialTo = -1;
    int soakDays = 0;
    bool notifications = false;
    bool showroom = false;
    bool verbose = false;
    std::optional<std::string> server;
    WindowedOptions window;
};

// Every way of playing goes through the game's one start-up: the window (real time, or a fixed
// step for a screenshot), or no window (a fixed step, a script).
int Play(const Options& options, const GameStartup::Config& config) {
    // The whole script is read before play starts, so a wrong step stops nothing half done.
    ScenarioScript script;
    std::string error;
    if (!options.script.empty() && !ScenarioScript::Load(options.script, script, error)) {
        std::fprintf(stderr, "hopisle: --script %s\n", error.c_str());
        return 2;
    }
    GameStartup game(config);
    if (!game.Ready()) return 1;
    if (!options.script.empty()) {
        game.Loop().RunFrames(1);
        if (!script.Run(game.Loop(), error)) {
            std::fprintf(stderr, "hopisle: %s: %s\n", options.script.c_str(), error.c_str());
            game.Loop().Quit();
            return 1;
        }
    }
    if (options.playTutorial) {
        TutorialBot bot;
        if (!bot.Play(game.Loop(), TUTORIAL_BOT_SECONDS, stdout, error, options.playTutorialTo)) {
            std::fprintf(stderr, "hopisle: --play-tutorial: %s\n", error.c_str());
            game.Loop().Quit();
            return 1;
        }
    }
    float seconds = options.seconds;
    if (!options.window.screenshotPath.empty() && seconds < 0) seconds = 3;
    if (!config.window && seconds < 0) seconds = 0;   // no window: only the play asked for
    const int code = game.Play(seconds);
    if (config.window) return code;
    std::printf("Hop Isle save file: %s\n", DataBank::Open().SaveFilePath("player").c_str());
    if (const SaveFileError* failure = PlayerData::SaveFailure()) {
        std::fprintf(stderr, "hopisle: not saved: %s\n", failure->what());
        return 1;
    }
    return code;
}

// A second game on the same data folder: the terminal hears why, and in the window the player
// sees it too, in their language.
void RefuseSecondGame(const DataDirLock& lock, bool headless) {
    std::fprintf(stderr, "hopisle: %s; close the other game first (nothing was changed).\n", lock.Error().c_str());
    if (headless) return;
    std::string message = lock.Error();
    if (lock.HeldByAnother()) {
        try {
            message = Localize::LoadFromFile(StoragePaths::AssetPath("tables/Localize.csv"))
                          .GetString("data_dir_in_use", SystemLanguage::Code());
        } catch (const std::exception&) {
            // the tables are missing: the reason as the lock gives it
        }
    }
    ShowErrorBox(GameIdentity::TITLE, message);
}
}   // namespace

int main(int argc, char** argv) {
    GameIdentity::Apply();
    Log::SetProgramName("hopisle");
#ifdef __GLIBC__
    // Big scratch buffers (the tunes are made in tens of megabytes) go back to the system as
    // soon as they are freed, instead of staying with the process for the rest of the game.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    Options options;
    options.window.title = GameIdentity::TITLE;
    // A wrong command line stops here with one line naming the argument, and exit code 2.
    auto refuse = [](const std::string& message) {
        std::fprintf(stderr, "hopisle: %s\n", message.c_str());
        std::exit(2);
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char* what) -> std::string {
            // "--data-dir --headless" names no folder: the next option is not a value.
            if (i + 1 >= argc || std::string_view(argv[i + 1]).starts_with("--")) refuse(arg + " needs " + what);
            return argv[++i];
        };
        auto wrong = [&](const char* what, const std::string& given) {
            refuse(arg + " needs " + what + ", not \"" + given + "\"");
        };
        std::string error;
        if (arg == "--data-dir") {
            std::string dir = value("a directory");
            if (dir.empty()) wrong("a directory", dir);   // empty would mean the player's own
            StoragePaths::SetDataDir(dir);
        } else if (arg == "--seed") {
            std::string text = value("a number from 0 to 18446744073709551615");
            uint64_t seed = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
            if (ec != std::errc() || end != text.data() + text.size())
                wrong("a number from 0 to 18446744073709551615", text);
            options.seed = seed;
        } else if (arg == "--clock") {
            options.clock = value("a time such as 2026-12-23T20:30:00+09:00");
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--seconds") {
            std::string text = value("a number of seconds from 0 to 86400");
            if (!ScenarioScript::ReadSeconds(text, options.seconds)) wrong("a number of seconds from 0 to 86400", text);
        } else if (arg == "--script") {
            options.script = value("a file");
            if (options.script.empty()) wrong("a file", options.script);
        } else if (arg == "--play-tutorial") {
            options.playTutorial = true;
        } else if (arg == "--play-tutorial-to") {
            std::string text = value("a tutorial step from 0 to 150");
            char* end = nullptr;
            const long step = std::strtol(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0' || step < 0 || step > 150) wrong("a tutorial step from 0 to 150", text);
            options.playTutorial = true;
            options.playTutorialTo = int(step);
        } else if (arg == "--soak") {
            std::string text = value("a number of days from 1 to 3650");
            char* end = nullptr;
            const long days = std::strtol(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0' || days < 1 || days > 3650) wrong("a number of days from 1 to 3650", text);
            options.soakDays = int(days);
        } else if (arg == "--notifications") {
            options.notifications = true;
        } else if (arg == "--showroom") {
            options.showroom = true;
        } else if (arg == "--server") {
            std::string url = value("an address such as http://127.0.0.1:8470");
            if (!GameServer::IsValidBase(url)) wrong("an address such as http://127.0.0.1:8470", url);
            options.server = url;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return 0;
        } else if (!ParseWindowedOption(argc, argv, i, options.window, &error)) {
            std::fprintf(stderr, "hopisle: unknown option %s\n", arg.c_str());
            PrintUsage();
            return 2;
        } else if (!error.empty()) {
            refuse(error);
        }
    }
    if (options.soakDays > 0 && (!options.headless || !options.script.empty() || options.playTutorial))
        refuse("--soak plays on its own without a window: use it with --headless, not with --script or --play-tutorial");
    const bool headless = options.headless || !options.script.empty() || options.playTutorial;
    if (headless && !options.window.screenshotPath.empty())
        refuse("--screenshot needs a window; it cannot be used with --headless or --script");
    if (headless && !options.window.galleryPath.empty())
        refuse("--gallery needs a window; it cannot be used with --headless or --script");
    GameStartup::Config config;
    config.window = !headless;
    config.windowOptions = options.window;
    if (options.showroom) config.scene = ShowroomScene::NAME;
    if (!GameStartup::SetClock(options.clock, GameStartup::FixedStep(config)))
        refuse("--clock needs a time such as 2026-12-23T20:30:00+09:00 from 1901-12-14 to 2038-01-19, not \"" +
               options.clock + "\"");
    if (options.notifications) {
        GameStartup::UseNotificationFile();
        std::fputs(LocalNotifications::FormatSchedule(DeviceClock::UtcOffsetSeconds()).c_str(), stdout);
        return 0;
    }

    // The server named on the command line, else the one the player's settings name.
    if (options.server) {
        GameServer::SetBase(*options.server);
    } else {
        std::string settingsError;
        GameServer::SetBase(GameServer::FromSettings(StoragePaths::DataDir(), settingsError));
        if (!settingsError.empty()) refuse(settingsError);
    }

    std::error_code ec;
    std::filesystem::create_directories(StoragePaths::DataDir(), ec);
    // One game per data folder: two would write over each other's save.
    DataDirLock dataDirLock(StoragePaths::DataDir());
    if (!dataDirLock.Held()) {
        RefuseSecondGame(dataDirLock, headless);
        return 1;
    }
    Log::OpenFile(StoragePaths::DataDir() + "/hopisle.log");
    Log::SetEcho(options.verbose);
    Log::Line(GameServer::Base().empty() ? "game server: none, playing offline" : "game server: " + GameServer::Base());

    // Seeded once, before anything draws: every island, visitor and walk differs from run to run
    // unless --seed repeats one. The log keeps the seed, so a player's run can be replayed.
    const uint64_t seed = options.seed.value_or(Random::EntropySeed());
    Random::Seed(seed);
    Log::Line("random seed " + std::to_string(seed));

    if (options.soakDays > 0) {
        SoakRun soak({.days = options.soakDays,
                      .seed = seed,
                      .dataDir = StoragePaths::DataDir(),
                      .progress = stdout,
                      .trace = options.verbose ? stdout : nullptr});
        const bool ok = soak.Run();
        std::fputs(soak.Report().c_str(), ok ? stdout : stderr);
        return ok ? 0 : 1;
    }

    // An unreadable save file is never played over. The window asks the player what to do
    // (restore the backup, start over, quit); a run with no window says what is wrong and
    // leaves the file as it is.
    PlayerData::Instance();
    const SaveFileError* failure = PlayerData::LoadFailure();
    if (failure && headless) {
        std::fprintf(stderr, "hopisle: %s\nThe file was left as it is.\n", failure->what());
        if (PlayerData::ReadableBackup())
            std::fprintf(stderr, "Its backup reads back; \"hopisle-save restore-backup %s\" puts it in place.\n",
                         StoragePaths::DataDir().c_str());
        return 1;
    }
    return Play(options, config);
}

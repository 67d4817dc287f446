// Hop Isle: the game program.
//
//   hopisle                          play in a window
//   hopisle --headless --seconds N   play N simulated seconds with no window, then quit
//   hopisle --notifications          list the reminders the game has scheduled
// See PrintUsage for every option.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <string>

#include "assets/AssetCatalog.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/sdl/SdlApp.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/content/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/StoragePaths.h"
#include "engine/render/Renderer.h"
#include "game/core/FarmScene.h"
#include "game/core/GameIdentity.h"
#include "game/core/HeadlessGame.h"
#include "game/core/ScenarioScript.h"
#include "game/core/ShowroomScene.h"
#include "game/persistence/DataBank.h"
#include "game/persistence/SaveFileError.h"
#include "game/progress/PlayerData.h"

namespace {
void PrintUsage() {
    std::puts(
        "usage: hopisle [options]\n"
        "  --data-dir DIR       keep the save file, the reminders and the log in DIR\n"
        "  --clock TIME         start the device clock at TIME, e.g. 2026-12-23T20:30:00+09:00\n"
        "                       (the offset sets the local time zone; the clock runs on from there)\n"
        "  --headless           play with no window (a fixed step, no sound)\n"
        "  --seconds N          play N seconds, then quit the normal way (saving)\n"
        "  --script FILE        play the steps of FILE (with --headless; see ScenarioScript.h)\n"
        "  --screenshot FILE    write the frame after --seconds N (default 3) of play as PNG\n"
        "  --gallery FILE       write a contact sheet of every model and picture as PNG\n"
        "  --size WxH           the window's size in pixels\n"
        "  --notifications      list the scheduled reminders and exit\n"
        "  --showroom           open the showroom: tiles, the house, bunnies, a dialog, coins\n"
        "  --verbose            the log goes to the terminal too");
}

struct Options {
    std::string clock;
    bool headless = false;
    float seconds = -1;
    std::string script;
    bool notifications = false;
    bool showroom = false;
    bool verbose = false;
    WindowedOptions window;
};

int RunHeadless(const Options& options) {
    HeadlessGame game(StoragePaths::DataDir());
    if (options.showroom) game.SetScene(ShowroomScene::NAME);
    // --clock has frozen the clock already; otherwise it freezes now. Simulated time moves it.
    if (options.clock.empty()) DeviceClock::SetNow(DeviceClock::NowUtcMs());
    if (!options.script.empty()) {
        ScenarioScript script;
        std::string error;
        if (!ScenarioScript::Load(options.script, script, error)) {
            std::fprintf(stderr, "hopisle: %s\n", error.c_str());
            return 2;
        }
        game.RunFrames(1);
        if (!script.Run(game, error)) {
            std::fprintf(stderr, "hopisle: %s: %s\n", options.script.c_str(), error.c_str());
            game.Quit();
            return 1;
        }
    }
    if (options.seconds > 0) game.RunSeconds(options.seconds);
    game.Quit();
    std::printf("Hop Isle save file: %s\n", DataBank::Open().SaveFilePath("player").c_str());
    if (const SaveFileError* failure = PlayerData::SaveFailure()) {
        std::fprintf(stderr, "hopisle: not saved: %s\n", failure->what());
        return 1;
    }
    return 0;
}

int RunInWindow(Options options) {
    AudioSystem::SetDevice(SdlAudioDevice::OpenOrNull());
    RegisterGameAssets();
    FarmScene::Register();
    ShowroomScene::Register();
    const bool fixedStep = !options.window.screenshotPath.empty();
    if (fixedStep) {
        if (options.seconds < 0) options.seconds = 3;
        // The screenshot plays at the low quality's 30 frames a second.
        options.window.screenshotFrames = std::max(1, int(std::lround(options.seconds * 30.0f)));
    } else if (options.seconds > 0) {
        options.window.maxFrames = int(std::lround(options.seconds * 30.0f));
    }
    if (!options.clock.empty() && fixedStep) {
        // A fixed-step picture: the clock follows the simulated time, not the wall clock.
        Engine::AddHook(Engine::Phase::BeforeUpdate,
                        [] { DeviceClock::Advance(int64_t(std::lround(Time::unscaledDeltaTime * 1000.0f))); });
    }
    const char* scene = options.showroom ? ShowroomScene::NAME : FarmScene::NAME;
    int code = RunWindowed(options.window, [scene] { SceneManager::LoadSceneNow(scene); });
    Engine::Reset();       // the scenes go while the engine that tracks them still exists
    AudioSystem::Reset();  // the sound card closes while the clips still exist
    return code;
}
}  // namespace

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
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "hopisle: %s needs %s\n", arg.c_str(), what);
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--data-dir") StoragePaths::SetDataDir(value("a directory"));
        else if (arg == "--clock") options.clock = value("a time such as 2026-12-23T20:30:00+09:00");
        else if (arg == "--headless") options.headless = true;
        else if (arg == "--seconds") options.seconds = std::strtof(value("a number of seconds").c_str(), nullptr);
        else if (arg == "--script") options.script = value("a file");
        else if (arg == "--notifications") options.notifications = true;
        else if (arg == "--showroom") options.showroom = true;
        else if (arg == "--verbose") options.verbose = true;
        else if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return 0;
        } else if (!ParseWindowedOption(argc, argv, i, options.window)) {
            std::fprintf(stderr, "hopisle: unknown option %s\n", arg.c_str());
            PrintUsage();
            return 2;
        }
    }
    if (!options.clock.empty() && !DeviceClock::SetFromIso8601(options.clock, options.headless)) {
        std::fprintf(stderr, "hopisle: --clock %s is not a time such as 2026-12-23T20:30:00+09:00\n",
                     options.clock.c_str());
        return 2;
    }
    if (options.notifications) {
        std::fputs(LocalNotifications::FormatSchedule(DeviceClock::UtcOffsetSeconds()).c_str(), stdout);
        return 0;
    }

    std::error_code ec;
    std::filesystem::create_directories(StoragePaths::DataDir(), ec);
    // One game per data folder: two would write over each other's save.
    DataDirLock dataDirLock(StoragePaths::DataDir());
    if (!dataDirLock.Held()) {
        std::fprintf(stderr, "hopisle: %s; close the other game first (nothing was changed).\n", dataDirLock.Error().c_str());
        return 1;
    }
    Log::OpenFile(StoragePaths::DataDir() + "/hopisle.log");
    Log::SetEcho(options.verbose);

    // An unreadable save file is never played over. The window asks the player what to do
    // (restore the backup, start over, quit); a run with no window says what is wrong and
    // leaves the file as it is.
    PlayerData::Instance();
    const SaveFileError* failure = PlayerData::LoadFailure();
    if (failure && (options.headless || !options.script.empty())) {
        std::fprintf(stderr, "hopisle: %s\nThe file was left as it is.\n", failure->what());
        if (PlayerData::ReadableBackup())
            std::fprintf(stderr, "Its backup reads back; \"hopisle-save restore-backup %s\" puts it in place.\n",
                         StoragePaths::DataDir().c_str());
        return 1;
    }
    if (options.headless || !options.script.empty()) return RunHeadless(options);
    return RunInWindow(options);
}

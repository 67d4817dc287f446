#pragma once
// The game's start-up, written once: the windowed game, --headless, --screenshot, --script, the
// tests' HeadlessGame and the benchmarks all come through here. It installs the devices (the
// window's GL renderer, sound card and test ad, or the recording twins; the notification file
// for both), registers every model, picture, sound and scene, and builds the main loop that
// loads the first scene on its first frame.
#include <memory>
#include <string>

#include "engine/app/MainLoop.h"
#include "engine/backend/sdl/SdlApp.h"

class GameStartup {
public:
    // With no window the game plays at quality 0's 30 frames a second.
    static constexpr float HEADLESS_STEP = 1.0f / 30.0f;
    // The screen of a run with no window: the window's default, portrait.
    static constexpr int HEADLESS_WIDTH = 720;
    static constexpr int HEADLESS_HEIGHT = 1280;

    struct Config {
        bool window = false;
        WindowedOptions windowOptions;   // with a window: its size, a screenshot, a contact sheet
        std::string scene;               // the first scene; the farm when empty
    };

    // Fixed-step play (no window, or a screenshot) freezes the device clock at `iso` (now when
    // empty) so that it moves with the simulated time; real-time play lets it run on from `iso`
    // (the system clock when empty). False when the text is not such a time.
    static bool SetClock(const std::string& iso, bool fixedStep);
    static bool FixedStep(const Config& config);
    // The desktop's notifications: the file in the data folder that the game schedules into and
    // --notifications lists.
    static void UseNotificationFile();

    // Starts the game; Ready() is false when the window or its renderer could not start.
    explicit GameStartup(const Config& config);
    // The scenes go while the engine that tracks them still exists, then the devices go back to
    // their twins (the sound card closes while the clips it plays still exist).
    ~GameStartup();
    GameStartup(const GameStartup&) = delete;
    GameStartup& operator=(const GameStartup&) = delete;

    bool Ready() const { return bool(_loop); }
    MainLoop& Loop() { return *_loop; }
    // The play the window's options ask for (a screenshot, a contact sheet, maxFrames), or
    // `seconds` of play when given (0 or more), then the normal quit. Returns the exit code.
    int Play(float seconds = -1.0f);

private:
    Config _config;
    std::unique_ptr<MainLoop> _loop;
};

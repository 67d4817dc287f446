#pragma once
// The whole game with no window, the tests' and the tools' handle on it: the game's own
// start-up (GameStartup) with the headless twin, a fixed step, recorded drawing and silent sound.
//
//   HeadlessGame game(dir);
//   game.SetClock("2026-12-23T20:30:00+09:00");
//   game.RunSeconds(5);     // loading takes about 4.6 s
#include <functional>
#include <memory>
#include <string>

#include "app/startup/GameStartup.h"

class RecordingRenderDevice;

class HeadlessGame {
public:
    static constexpr float STEP = GameStartup::HEADLESS_STEP;

    // dataDir: where the save file lives (the default data directory when empty). The record and
    // the reminders start afresh from it.
    explicit HeadlessGame(const std::string& dataDir);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Freezes the device clock at an ISO time ("2026-12-23T20:30:00+09:00"); the local time
    // zone follows its offset. The clock then moves with the simulated time. False when the
    // text is not a time.
    bool SetClock(const std::string& iso);

    // The scene played (the farm unless set before the first frame).
    void SetScene(const std::string& name);

    // Loads the scene on first use, then plays.
    void RunFrames(int frames) { Loop().RunFrames(frames); }
    void RunSeconds(float seconds) { Loop().RunSeconds(seconds); }
    bool RunUntil(const std::function<bool()>& condition, float maxSeconds) {
        return Loop().RunUntil(condition, maxSeconds);
    }

    void LoseFocus();
    void GainFocus();
    // The normal quit path: every component hears it (the record is saved).
    void Quit() { Loop().Quit(); }
    bool QuitRequested() const;

    MainLoop& Loop() { return _startup->Loop(); }
    RecordingRenderDevice& Renderer();

private:
    std::unique_ptr<GameStartup> _startup;
};

#pragma once
// The whole game with no window: the same scenes and code, a fixed time step, recorded drawing
// and silent sound. Scenarios, tests and the support tools drive it.
//
//   HeadlessGame game(dir);
//   game.SetClock("2026-12-23T20:30:00+09:00");
//   game.RunSeconds(5);     // loading takes about 4.6 s
#include <memory>
#include <string>

#include "engine/backend/headless/HeadlessRunner.h"

class HeadlessRenderDevice;

class HeadlessGame {
public:
    static constexpr float STEP = 1.0f / 30.0f;   // quality 0 plays at 30 frames a second

    // dataDir: where the save file lives (the default data directory when empty).
    explicit HeadlessGame(const std::string& dataDir);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Freezes the device clock at an ISO time ("2026-12-23T20:30:00+09:00"); the local time
    // zone follows its offset. The clock then moves with the simulated time. False when the
    // text is not a time.
    bool SetClock(const std::string& iso);

    // The scene played (the farm unless set before the first frame).
    void SetScene(std::string name) { _scene = std::move(name); }

    // Loads the scene on first use, then plays.
    void RunFrames(int frames);
    void RunSeconds(float seconds);
    bool RunUntil(const std::function<bool()>& condition, float maxSeconds);

    void LoseFocus();
    void GainFocus();
    // The normal quit path: every component hears it (the record is saved).
    void Quit();
    bool QuitRequested() const;

    HeadlessRenderDevice& Renderer() { return *_device; }

private:
    void StartIfNeeded();
    std::unique_ptr<HeadlessRenderDevice> _device;
    HeadlessRunner _runner;
    std::string _scene;
    bool _started = false;
    bool _quit = false;
};

#pragma once
// The frame loop every program runs: a host (the window and its events, or the headless twin)
// and a step rule, frame after frame until the play asked for is over.
//
// The clock rule: while the device clock is frozen (headless play, a screenshot, tests) it moves
// with the simulated time, carrying the part of a millisecond a frame leaves over, so N seconds
// of fixed-step play move it by N seconds whatever the frame rate. A running clock keeps the
// wall time.
//
//   MainLoop loop(MainLoop::Step::Fixed(1.0f / 30.0f));   // headless
//   loop.OnStart([] { SceneManager::LoadSceneNow("Main"); });
//   loop.RunSeconds(5);
//   loop.Quit();
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/PlatformHost.h"

class MainLoop {
public:
    struct Step {
        // A fixed step of `seconds`; 0 takes one frame at Screen::targetFrameRate, frame by frame,
        // so the step follows the quality setting.
        static Step Fixed(float seconds = 0.0f) { return {false, seconds}; }
        // The wall time since the last frame (at most 0.1 s), frames paced to Screen::targetFrameRate.
        static Step RealTime() { return {true, 0.0f}; }
        bool realTime = false;
        float seconds = 0.0f;
    };

    // How a play ends (Play): after so many frames or seconds of play (0 / negative: no limit),
    // with a screenshot or a contact sheet written at the end when a path is given.
    struct Ending {
        int frames = 0;
        float seconds = -1.0f;
        std::string screenshotPath;
        std::string galleryPath;   // written after two frames, then the loop returns
    };

    // A null host plays with the headless twin.
    explicit MainLoop(Step step, std::unique_ptr<PlatformHost> host = nullptr);
    ~MainLoop();
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;

    PlatformHost& Host() { return *_host; }
    // Runs once, before the first frame (the first scene loads here).
    void OnStart(std::function<void()> start) { _start = std::move(start); }

    // One frame: the host's events, the engine's tick, the clock, presenting, pacing. False when
    // the window closed (the normal quit has then been sent).
    bool RunFrame();
    // Frames or seconds of play; they stop early once the game asked to quit or the window closed.
    void RunFrames(int frames);
    void RunSeconds(float seconds);
    // Runs until the condition holds or the time is up; true when it held.
    bool RunUntil(const std::function<bool()>& condition, float maxSeconds);
    // Plays until the ending (or the window closes, or the game asks to quit), writes the
    // picture asked for, then ends the normal way (Quit), except after a contact sheet. Returns
    // the exit code: 0, or 1 when the picture could not be written. Nothing plays once the
    // normal quit has been sent.
    int Play(const Ending& ending);

    // The normal quit path, once: every component hears it (the record is saved).
    void Quit();
    bool QuitSent() const { return _quitSent; }

    // The step the next frame takes.
    float NextStep() const;
    int Frames() const { return _frames; }
    // The main thread's CPU time of the last frame's update and drawing, in seconds (waiting for
    // the frame's pace not counted).
    double LastFrameCpuSeconds() const { return _lastFrameCpu; }
    double CpuSecondsTotal() const { return _cpuTotal; }
    double SlowestFrameCpuSeconds() const { return _slowestCpu; }
    double PlayedSeconds() const { return _played; }

private:
    bool Over() const;
    int FramesFor(double seconds) const;
    std::unique_ptr<PlatformHost> _host;
    Step _step;
    std::function<void()> _start;
    bool _started = false;
    bool _closed = false;
    bool _quitSent = false;
    int _frames = 0;
    double _played = 0;
    double _lastFrameAt = 0;
    double _clockRemainderMs = 0;
    double _lastFrameCpu = 0;
    double _cpuTotal = 0;
    double _slowestCpu = 0;
};

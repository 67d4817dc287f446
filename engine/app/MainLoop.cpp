/*
 * Plays the program frame by frame: RunFrame takes the host's events, picks the time step, moves a
 * frozen device clock, hands over web and leaderboard answers, ticks the engine and presents.
 * RunFrames, RunSeconds, RunUntil and Play loop around it and differ in when they stop, and each
 * also ends on Over. Lengths in seconds are measured against _played, the sum of the steps, not
 * against the wall clock. Several paths lead to Quit, but the engine is told once.
 */
#include "engine/app/MainLoop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/Engine.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/platform/Leaderboard.h"
#include "engine/platform/Screen.h"
#include "engine/platform/WebRequests.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Gallery.h"

MainLoop::MainLoop(Step step, std::unique_ptr<PlatformHost> host)
    : _host(host ? std::move(host) : std::make_unique<HeadlessHost>()), _step(step) {}

MainLoop::~MainLoop() = default;

float MainLoop::NextStep() const {
    // In real time this is only the expected step: it serves the first frame and the frame
    // counting in FramesFor. A target rate of 0 or less counts as 60, which avoids dividing by
    // zero.
    if (_step.seconds > 0.0f) return _step.seconds;
    return 1.0f / float(Screen::targetFrameRate > 0 ? Screen::targetFrameRate : 60);
}

namespace {
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
}   // namespace

bool MainLoop::RunFrame() {
    if (_closed) return false;
    if (!_started) {
        // Set before the call, so a start function that itself runs frames does not start again.
        _started = true;
        if (_start) _start();
    }
    const double start = _host->Seconds();
    if (!_host->BeginFrame()) {
        _closed = true;
        Quit();
        return false;
    }
    float dt = NextStep();
    // The first frame has no earlier one to measure from and keeps NextStep. After that a stall of
    // 2 s plays as 0.1 s, and a host clock that steps back gives 0.
    if (_step.realTime && _frames > 0) dt = std::clamp(float(start - _lastFrameAt), 0.0f, 0.1f);
    _lastFrameAt = start;
    if (DeviceClock::IsFrozen()) {
        // At 60 frames a second a step is 16.667 ms: the clock moves 16, 17 and 17 ms, which is 50
        // ms over three frames. The tolerance can leave the remainder slightly below zero, and the
        // next frame evens that out.
        _clockRemainderMs += double(dt) * 1000.0;
        double whole = std::floor(_clockRemainderMs + 1e-3);   // float steps are a hair short
        _clockRemainderMs -= whole;
        DeviceClock::Advance(static_cast<int64_t>(whole));
    }
    const double cpuStart = ThreadCpuSeconds();
    WebRequests::Poll();   // answers that arrived are seen by this frame's updates
    Leaderboard::Device().Poll();
    Engine::Tick(dt);
    _played += dt;
    ++_frames;
    _host->Present();
    _lastFrameCpu = ThreadCpuSeconds() - cpuStart;
    _cpuTotal += _lastFrameCpu;
    if (_frames > 1) _slowestCpu = std::max(_slowestCpu, _lastFrameCpu);   // the first builds the scene
    // Waiting is measured from the frame's start, so work is included: at 60 a second, 5 ms of
    // work leaves about 11.7 ms to wait.
    if (_step.realTime && Screen::targetFrameRate > 0) _host->WaitUntil(start + 1.0 / double(Screen::targetFrameRate));
    return true;
}

bool MainLoop::Over() const { return _closed || Engine::QuitRequested(); }

// Rounding to the nearest frame keeps small errors in the summed steps from adding or losing one;
// less than half a step left counts as none.
int MainLoop::FramesFor(double seconds) const { return static_cast<int>(std::lround(seconds / double(NextStep()))); }

void MainLoop::RunFrames(int frames) {
    for (int i = 0; i < frames && !Over(); ++i) RunFrame();
}

// The step may change on the way (the quality setting loads), so what is left is counted again
// before each frame.
void MainLoop::RunSeconds(float seconds) {
    const double end = _played + double(seconds);
    while (!Over() && FramesFor(end - _played) >= 1) RunFrame();
}

bool MainLoop::RunUntil(const std::function<bool()>& condition, float maxSeconds) {
    const double end = _played + double(maxSeconds);
    while (FramesFor(end - _played) >= 1) {
        // Tested before each frame and once more after the last, so a condition that already holds
        // plays nothing, and one met by the final frame still counts.
        if (condition()) return true;
        if (Over()) return false;
        RunFrame();
    }
    return condition();
}

int MainLoop::Play(const Ending& ending) {
    if (_quitSent) return 0;   // the play has ended already (a script's quit)
    const bool gallery = !ending.galleryPath.empty();
    const int frames = gallery ? 2 : ending.frames;
    const double end = _played + double(ending.seconds);
    int exitCode = 0;
    while (!Over()) {
        // A frame limit takes precedence over seconds. It compares with _frames, which includes
        // frames run before Play, while the seconds count from this call.
        if (frames > 0 && _frames >= frames) break;
        if (frames <= 0 && ending.seconds >= 0.0f && FramesFor(end - _played) < 1) break;
        RunFrame();
    }
    if (gallery && !_closed) {
        exitCode = Gallery::Render(ending.galleryPath) ? 0 : 1;
        if (exitCode) std::fprintf(stderr, "could not write %s\n", ending.galleryPath.c_str());
        return exitCode;
    }
    if (!ending.screenshotPath.empty() && !_closed) {
        // The picture is taken after the play asked for; it ends as any play does.
        exitCode = Renderer::SaveScreenshot(ending.screenshotPath) ? 0 : 1;
        if (exitCode) std::fprintf(stderr, "could not write %s\n", ending.screenshotPath.c_str());
    }
    Quit();
    return exitCode;
}

void MainLoop::Quit() {
    if (_quitSent) return;
    // Set before sending, so a component that calls Quit while handling the quit returns at once.
    _quitSent = true;
    Engine::SendQuit();
}

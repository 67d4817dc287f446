/*
 * Turns a tool's window options into a step rule and an ending, and returns the exit code of the
 * main loop that plays them.
 */
#include "engine/app/WindowedRun.h"

MainLoop::Step WindowedStep(const WindowedOptions& options) {
    return options.screenshotPath.empty() ? MainLoop::Step::RealTime() : MainLoop::Step::Fixed();
}

MainLoop::Ending WindowedEnding(const WindowedOptions& options) {
    MainLoop::Ending ending;
    ending.screenshotPath = options.screenshotPath;
    ending.galleryPath = options.galleryPath;
    // ending.seconds keeps its negative default, so the play has no time limit, only this frame
    // limit.
    ending.frames = options.screenshotPath.empty() ? options.maxFrames : options.screenshotFrames;
    return ending;
}

int RunWindowed(const WindowedOptions& options, std::function<void()> setupScene) {
    std::unique_ptr<PlatformHost> window = OpenWindow(options);
    if (!window) return 1;
    MainLoop loop(WindowedStep(options), std::move(window));
    loop.OnStart(std::move(setupScene));
    return loop.Play(WindowedEnding(options));
}

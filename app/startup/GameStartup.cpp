/*
 * Turns a Config into a playable game and undoes it again. The constructor sets devices shared by
 * the whole process, registers assets and scenes, then hands the host to a MainLoop, which Play
 * runs and the destructor drops first. Two of these objects alive at once would replace each
 * other's devices.
 */
#include "app/startup/GameStartup.h"

#include "assets/AssetCatalog.h"
#include "engine/app/WindowedRun.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/FileNotificationDevice.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/platform/Leaderboard.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/RewardedAds.h"
#include "engine/platform/Store.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Renderer.h"
#include "engine/ui/TestAdService.h"
#include "game/core/FarmScene.h"
#include "game/core/ShowroomScene.h"
#include "game/services/GameLeaderboard.h"
#include "game/services/PlatformInfo.h"

bool GameStartup::FixedStep(const Config& config) { return !config.window || !config.windowOptions.screenshotPath.empty(); }

bool GameStartup::SetClock(const std::string& iso, bool fixedStep) {
    if (iso.empty()) {
        // Setting the clock to its own present reading looks idle, but it is what pins the time
        // for fixed-step play.
        if (fixedStep) DeviceClock::SetNow(DeviceClock::NowUtcMs());
        return true;
    }
    return DeviceClock::SetFromIso8601(iso, fixedStep);
}

void GameStartup::UseNotificationFile() { LocalNotifications::SetDevice(std::make_unique<FileNotificationDevice>()); }

GameStartup::GameStartup(const Config& config) : _config(config) {
    Engine::Reset();
    UseNotificationFile();
    PlatformInfo::SetWindowed(config.window);
    Store::Reset();   // the sandbox, its ledger read from the data folder when the game starts it
    std::unique_ptr<PlatformHost> host;
    if (config.window) {
        host = OpenWindow(config.windowOptions);
        // _loop stays null here, which is what Ready() reports; Play and Loop dereference it
        // unchecked, so callers must ask Ready() first.
        if (!host) return;
        AudioSystem::SetDevice(SdlAudioDevice::Open());   // null (no sound card): the twin stays
        RewardedAds::SetDevice(std::make_unique<TestAdService>());
        UrlOpener::SetDevice(std::make_unique<DesktopUrlOpener>());
    } else {
        host = std::make_unique<HeadlessHost>(HEADLESS_WIDTH, HEADLESS_HEIGHT);
        AudioSystem::Reset();
        RewardedAds::Reset();
        Renderer::SetDevice(nullptr);
        Renderer::Install();
        UrlOpener::SetDevice(nullptr);
    }
    GameLeaderboard::Install();
    RegisterGameAssets();
    FarmScene::Register();
    ShowroomScene::Register();
    const MainLoop::Step step = config.window ? WindowedStep(config.windowOptions) : MainLoop::Step::Fixed(HEADLESS_STEP);
    _loop = std::make_unique<MainLoop>(step, std::move(host));
    std::string scene = config.scene.empty() ? FarmScene::NAME : config.scene;
    // The name is captured by copy because the callback runs on the loop's first frame, when this
    // constructor's local is gone.
    _loop->OnStart([scene] { SceneManager::LoadSceneNow(scene); });
}

GameStartup::~GameStartup() {
    _loop.reset();   // the window closes and its renderer with it
    Engine::Reset();
    Renderer::Uninstall();
    Renderer::SetDevice(nullptr);
    AudioSystem::Reset();
    LocalNotifications::SetDevice(nullptr);
    RewardedAds::Reset();
    Store::Reset();
    Leaderboard::SetDevice(nullptr);
    UrlOpener::SetDevice(nullptr);
}

int GameStartup::Play(float seconds) {
    MainLoop::Ending ending;
    if (_config.window) ending = WindowedEnding(_config.windowOptions);
    // Zero counts as a given length; only a negative value keeps the ending the window options
    // chose. Play(3) sets seconds to 3 and clears frames, so a frame count from those options does
    // not compete with the time.
    if (seconds >= 0.0f) {
        ending.seconds = seconds;
        ending.frames = 0;
    }
    return _loop->Play(ending);
}

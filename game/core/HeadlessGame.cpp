/*
 * Sets up and tears down the engine's shared state around one game played without a window. The
 * constructor resets that state and plugs in the recording device, the first run call loads the
 * scene, and later calls just advance the runner. Because the state is global, two of these
 * objects alive at once would disturb each other.
 */
#include "game/core/HeadlessGame.h"

#include "assets/AssetCatalog.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/headless/HeadlessRenderDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Screen.h"
#include "engine/platform/StoragePaths.h"
#include "engine/render/Renderer.h"
#include "game/core/FarmScene.h"
#include "game/core/ShowroomScene.h"
#include "game/persistence/DataBank.h"
#include "game/progress/PlayerData.h"

HeadlessGame::HeadlessGame(const std::string& dataDir)
    : _device(std::make_unique<HeadlessRenderDevice>()), _runner(STEP), _scene(FarmScene::NAME) {
    Engine::Reset();
    if (!dataDir.empty()) StoragePaths::SetDataDir(dataDir);
    PlayerData::ResetInstanceForTests();
    LocalNotifications::ResetForTests();
    Screen::SetSize(720, 1280);
    AudioSystem::Reset();  // the silent device
    Renderer::SetDevice(_device.get());
    Renderer::Install();
    RegisterGameAssets();
    FarmScene::Register();
    ShowroomScene::Register();
}

HeadlessGame::~HeadlessGame() {
    // The renderer holds a plain pointer to _device, so it is detached here, before the members
    // are destroyed.
    Engine::Reset();
    Renderer::Uninstall();
    Renderer::SetDevice(nullptr);
    PlayerData::ResetInstanceForTests();
    LocalNotifications::ResetForTests();
}

bool HeadlessGame::SetClock(const std::string& iso) { return DeviceClock::SetFromIso8601(iso, true); }

void HeadlessGame::StartIfNeeded() {
    // Loading waits for the first run call, so the clock and scene can still be chosen after
    // construction; a later SetScene has no effect.
    if (_started) return;
    _started = true;
    SceneManager::LoadSceneNow(_scene);
}

void HeadlessGame::RunFrames(int frames) {
    StartIfNeeded();
    _runner.RunFrames(frames);
}

void HeadlessGame::RunSeconds(float seconds) {
    StartIfNeeded();
    _runner.RunSeconds(seconds);
}

bool HeadlessGame::RunUntil(const std::function<bool()>& condition, float maxSeconds) {
    StartIfNeeded();
    return _runner.RunUntil(condition, maxSeconds);
}

void HeadlessGame::LoseFocus() { Engine::SendFocus(false); }
void HeadlessGame::GainFocus() { Engine::SendFocus(true); }

void HeadlessGame::Quit() {
    // A second call sends nothing, so components hear the quit once from here.
    if (_quit) return;
    _quit = true;
    Engine::SendQuit();
}

bool HeadlessGame::QuitRequested() const { return Engine::QuitRequested(); }

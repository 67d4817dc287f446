/*
 * Runs the game through GameStartup with a default Config, whose window flag is false. The player
 * record is shared by the process, so it is reset before each start and after each teardown.
 */
#include "app/startup/HeadlessGame.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/StoragePaths.h"
#include "engine/render/RecordingRenderDevice.h"
#include "engine/render/Renderer.h"
#include "game/progress/PlayerData.h"

namespace {
void StartAfresh(const std::string& dataDir) {
    Engine::Reset();
    // An empty name keeps whichever folder the process already uses.
    if (!dataDir.empty()) StoragePaths::SetDataDir(dataDir);
    PlayerData::ResetInstanceForTests();
}
}   // namespace

HeadlessGame::HeadlessGame(const std::string& dataDir) {
    StartAfresh(dataDir);
    _startup = std::make_unique<GameStartup>(GameStartup::Config{});
}

HeadlessGame::~HeadlessGame() {
    _startup.reset();
    PlayerData::ResetInstanceForTests();
}

bool HeadlessGame::SetClock(const std::string& iso) { return GameStartup::SetClock(iso, true); }

void HeadlessGame::SetScene(const std::string& name) {
    Loop().OnStart([name] { SceneManager::LoadSceneNow(name); });
}

void HeadlessGame::LoseFocus() { Engine::SendFocus(false); }
void HeadlessGame::GainFocus() { Engine::SendFocus(true); }
bool HeadlessGame::QuitRequested() const { return Engine::QuitRequested(); }

// The leading :: reaches the global Renderer, since the plain name here means this method.
RecordingRenderDevice& HeadlessGame::Renderer() { return *::Renderer::Recording(); }

// GameManager: the farm scene's start-up, its per-frame loop, focus and quit, and saving with
// the local notifications.
#include <glm/gtc/quaternion.hpp>

#include "engine/content/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Screen.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/bunnies/Bait.h"
#include "game/camera/CameraManager.h"
#include "game/core/AppUtil.h"
#include "game/core/Config.h"
#include "game/core/DeviceTimeChecker.h"
#include "game/core/GameManager.h"
#include "game/core/UnixTime.h"
#include "game/farm/TileManager.h"
#include "game/menu/ScreenLockButton.h"
#include "game/progress/PlayerData.h"
#include "game/services/AudioManager.h"
#include "game/ui/Modal.h"
#include "game/ui/PhotoFinder.h"
#include "game/ui/StatusBarController.h"
#include "game/visitors/HuntButton.h"

void GameManager::Awake() {
    // The record is read when the manager is created; on a first run the opening comes first
    // and replaces this scene at the end of the frame.
    playerData = PlayerData::Instance();
    // A save that cannot be written (full disk, read-only folder) is said on screen; the next
    // save point tries again.
    PlayerData::SaveFailed = [this](const SaveFileError&) { ShowWarning(GetString("save_failed")); };
    // Every save writes down the food lying on the island, where it lies.
    PlayerData::BaitSource = [this] {
        // Food that has been destroyed leaves a handle that yields null, and such entries are
        // skipped rather than saved. The creation time goes along with the place and rotation.
        std::vector<PlayerData::BaitEntry> out;
        out.reserve(m_BaitStack.size());
        for (const Handle<SceneObject>& food : m_BaitStack) {
            const SceneObject* object = food.Get();
            const Bait* bait = object ? object->GetComponent<Bait>() : nullptr;
            if (!bait) continue;
            const glm::vec3 p = object->GetPosition();
            const glm::quat q = object->GetRotation();
            out.push_back({bait->GetType(), p.x, p.y, p.z, q.x, q.y, q.z, q.w, bait->CreatedAt()});
        }
        return out;
    };
    if (!playerData->ShowOpening() && SceneManager::IsRegistered("Opening")) SceneManager::LoadScene("Opening");
    // The screen's picture page is painted while the loading screen shows.
    AssetRegistry::BuildAtlasInBackground("SpriteAtlas");
}

void GameManager::OnEnable() {
    if (_loadingCanvas) _loadingCanvas->SetActive(true);
    // Starts a chain of timers: Load, LoadUI, LoadTile, LoadPlayerGenerator, LoadComplete. Each
    // step schedules the next, so the screen, the island and the bunnies are switched on one after
    // another, with the loading canvas up until the end.
    Schedule("Load", 0.1f, &GameManager::Load);
}

void GameManager::Start() {
    StatusBarController::Show();
    if (playerData->GetQualityLevel() != 0) {
        Screen::qualityLevel = 1;
        Screen::targetFrameRate = 60;
    } else {
        Screen::qualityLevel = 0;
        Screen::targetFrameRate = 30;
    }
    // The menu's rotation lock holds across a restart.
    if (playerData->IsTutorialEnd()) ScreenLockButton::ApplySaved();
    LocalNotifications::RegisterChannel({m_channelId, "Default", "Default", 3, true});
    AudioManager::SetBGM(playerData->GetBgmVol());
    AudioManager::SetSE(playerData->GetSeVol());
    AudioManager::SetVOICE(playerData->GetVoiceVol());
    // The loop below walks the catalogue, so it has to be loaded first.
    AudioManager::LoadCatalog();
    // The tunes take a while to make; they are ready by the end of loading.
    for (const auto& entry : AudioManager::Catalog())
        if (entry.type == AudioManager::eType::Bgm)
            AssetRegistry::BuildSoundInBackground(AudioManager::RESOURCE_FOLDER + entry.resName);
}

void GameManager::Load() {
    playerData = PlayerData::Instance();
    Schedule("LoadUI", Config::LOAD_WAIT, &GameManager::LoadUI);
}

void GameManager::LoadUI() {
    // The builder runs only when no screen is set yet, so enabling the manager a second time
    // reuses the existing one.
    if (!_uiManager && _uiManagerBuilder) _uiManager = _uiManagerBuilder();
    if (_uiManager) _uiManager->SetActive(true);
    ShowLoadedBalances();
    // The level is written plainly before ShowExp, which may raise it at once; the spin then
    // starts from the old number instead of an empty label.
    ShowLv(false);
    ShowExp();
    ShowFoodNum();
    Schedule("LoadTile", Config::LOAD_WAIT, &GameManager::LoadTile);
}

void GameManager::LoadTile() {
    if (_tileManager) _tileManager->SetActive(true);
    if (auto* camera = CameraManager::InstanceOrNull()) camera->ChangeSky();
    Schedule("LoadPlayerGenerator", Config::LOAD_WAIT, &GameManager::LoadPlayerGenerator);
}

void GameManager::LoadPlayerGenerator() {
    if (_playerGenerator) _playerGenerator->SetActive(true);
    Schedule("LoadComplete", Config::LOAD_WAIT, &GameManager::LoadComplete);
}

void GameManager::LoadComplete() {
    AudioManager::PlayBgm("main", true);
    CanvasGroup* group = _loadingCanvas ? _loadingCanvas->GetComponent<CanvasGroup>() : nullptr;
    // Shared by both ways out: at once when the canvas has no group to fade, otherwise after the
    // half-second fade. The flag is set only here, so the game's loop stays idle while the loading
    // screen is still fading.
    auto finish = [this] {
        _isDoneLoading = true;
        if (_loadingCanvas) _loadingCanvas->SetActive(false);
    };
    if (!group) {
        finish();
        return;
    }
    Tweens::Fade(group, 0.0f, 0.5f).OnComplete(finish);
}

// Until loading is done this does nothing: no visitors, no balloons, no reminders, and the back
// key is ignored.
void GameManager::Update() {
    if (!_isDoneLoading) return;
    // A reminder that falls due while the game is open shows as a toast instead.
    _notificationPoll += Time::unscaledDeltaTime;
    // Looks about once a second in unscaled time, so slowing or stopping the game clock does not
    // delay reminders. The counter restarts from 0, so a long frame leads to one look, not
    // several.
    if (_notificationPoll >= 1.0f) {
        _notificationPoll = 0;
        LocalNotifications::DeliverDue(DeviceClock::NowUtcMs(), [this](const LocalNotification& n) { ShowWarning(n.text); });
    }
    ExecHunt();
    if (playerData->CanSpawnBalloon()) playerData->SpawnBalloon();
    if (Input::GetKeyDown(Key::Escape)) OnClickAndroidBackKey();
    DeviceTimeCheck();
}

void GameManager::DeviceTimeCheck() {
    if (_deviceTimeCheck) return;
    // Set before the check starts, because Update calls this on every frame and the answer comes
    // later. Only regaining focus clears it.
    _deviceTimeCheck = true;
    // The answer may arrive after the scene has gone, so the callback holds a handle and drops the
    // result when the manager no longer exists.
    Handle<GameManager> self = GetHandle<GameManager>();
    DeviceTimeChecker::Check(
        [self](DeviceTimeCheckerResult res) {
            if (GameManager* gm = self.Get()) gm->EndDeviceTimeCheck(res);
        },
        false);
}

void GameManager::EndDeviceTimeCheck(DeviceTimeCheckerResult res) {
    if (res == DeviceTimeCheckerResult::NG && _deviceTimeWarningButton) _deviceTimeWarningButton->SetActive(true);
}

// Both hooks capture this manager as a raw pointer. Left in place, a later save would call into a
// destroyed object.
void GameManager::OnDestroy() {
    PlayerData::BaitSource = nullptr;
    PlayerData::SaveFailed = nullptr;
}

// Coming back cancels the reminders and allows a new clock check; leaving turns the music down and
// saves, which schedules the reminders again. The record can still be null if focus arrives before
// Awake, hence the test.
void GameManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        AudioManager::SetBGM(playerData ? playerData->GetBgmVol() : 0.0f);
        _deviceTimeCheck = false;
        LocalNotifications::CancelAllDisplayed();
        LocalNotifications::CancelAllScheduled();
    } else {
        AudioManager::SetBGM(-80.0f);
        Save();
    }
}

void GameManager::OnApplicationQuit() { Save(); }

// Losing focus and then quitting saves twice, so the old reminders are cancelled before the seven
// are scheduled again; otherwise they would pile up. The leave time must be set before the record
// is saved, or the file would hold the previous one.
void GameManager::Save() {
    if (_skipSave || !playerData || !playerData->IsTutorialEnd()) return;
    LocalNotifications::CancelAllDisplayed();
    LocalNotifications::CancelAllScheduled();
    for (int no = 0; no <= 6; ++no) DoNotification(no);
    playerData->_leaveTime = UnixTime::Now();   // the card of what happened meanwhile counts from it
    playerData->Save();
}

// Works out a delay in seconds and a text key for one reminder. Numbers 0, 5 and 6 follow the
// state of the game and are dropped when their delay is not positive; 1 to 4 are always scheduled.
// The key's number is not the reminder's number.
void GameManager::DoNotification(int no) {
    const int T = AppUtil::GetTomorrowLocalSec();
    int delay = 0;
    std::string key;
    switch (no) {
        case 0:
            delay = playerData->GetSpawnSec(0);
            key = "notification_0";
            if (delay <= 0) return;
            break;
        // Numbers 1 and 2 are one reminder on two successive days, 10800 s (3 hours) before T runs
        // out. With T = 20000 the delays are 9200 and 95600. With T = 5000 that moment has passed,
        // so both move on a day, to 80600 and 167000.
        case 1: delay = T - 10800 >= 1 ? T - 10800 : T + 75600, key = "notification_2"; break;
        case 2: delay = T - 10800 >= 1 ? T + 75600 : T + 162000, key = "notification_2"; break;
        // The same pairing, 41400 s (11.5 hours) before T runs out: T = 50000 gives 8600 and
        // 95000, T = 20000 gives 65000 and 151400.
        case 3: delay = T - 41400 >= 1 ? T - 41400 : T + 45000, key = "notification_3"; break;
        case 4: delay = T - 41400 >= 1 ? T + 45000 : T + 131400, key = "notification_3"; break;
        case 5:
            // With no island there is nothing to measure, and the delay of 0 drops the reminder.
            delay = TileManager::InstanceOrNull() ? TileManager::InstanceOrNull()->GetNotificationFoodSec() : 0;
            key = "notification_1";
            if (delay <= 0) return;   // full already: a reminder in the past would fire at once
            break;
        case 6:
            delay = playerData->GetNotificationHugrySec();
            key = "notification_4";
            if (delay <= 0) return;   // hungry already (fullness 50 gives -72 s)
            break;
        // Save asks only for 0 to 6. Any other number leaves the key empty and fires after 30 s
        // with the fixed text below.
        default: delay = 30; break;
    }
    LocalNotification n;
    n.text = key.empty() ? "ここText" : GetString(key);
    // Widened before multiplying: in a plain int the milliseconds would overflow for delays beyond
    // 2147483 s, about 24 days.
    n.fireTimeUtcMs = DeviceClock::NowUtcMs() + int64_t(delay) * 1000;
    n.channel = m_channelId;
    n.smallIcon = "icon_0";
    n.largeIcon = "icon_1";
    // Red sits in the top byte and alpha in the lowest, giving 0x6CC9B9FF. The unsigned literals
    // keep the shift by 24 valid for red values of 128 and above too.
    n.accentRgba = (108u << 24) | (201u << 16) | (185u << 8) | 255u;
    n.badge = 1;
    LocalNotifications::Schedule(n);
}

// Each step returns once it has acted, so one press undoes one layer, from the topmost dialog down
// to quitting.
void GameManager::OnClickAndroidBackKey() {
    // The tutorial leads through its dialogs itself; the back key would skip or strand them.
    if (playerData && !playerData->IsTutorialEnd()) return;
    if (Modal::CloseFirstShown()) return;
    // Photo mode is left as its close button leaves it.
    if (Finder* finder = Finder::InstanceOrNull(); finder && finder->IsOpen()) {
        finder->CloseOnClick();
        return;
    }
    // Returns even when no hunt button exists, so a press in this view never quits the game.
    if (cameraState == CameraState::HUNT) {
        if (HuntButton* hunt = HuntButton::InstanceOrNull()) hunt->OnClick();
        return;
    }
    Engine::RequestQuit();
}

// Stores a handle, not the pointer, so food destroyed elsewhere does not leave a dangling entry.
// Null is ignored.
void GameManager::AddBait(SceneObject* bait) {
    if (bait) m_BaitStack.push_back(bait->GetHandle());
}

void GameManager::EnableTouchScreen(bool enable) {
    if (_touchScreenImage) _touchScreenImage->SetActive(enable);
}

namespace {
// Switches the camera's whole scene object, not just the component. A camera that is not set is
// skipped, so the rules also run in a scene built without one.
void Enable(VirtualCamera* camera, bool enable) {
    if (camera) camera->GetSceneObject()->SetActive(enable);
}
}   // namespace

void GameManager::EnableMainVCamera(bool enable) { Enable(_mainVCamera, enable); }
void GameManager::EnableSubVCamera(bool enable) { Enable(_subVCamera, enable); }
void GameManager::EnableHuntSubVCamera(bool enable) { Enable(_huntSubVCamera, enable); }
void GameManager::EnableOneShotVCamera(bool enable) { Enable(_oneShotVCamera, enable); }
// This setter and those below do nothing while their camera is not set, and the value is not kept
// for later; a camera assigned afterwards has to be set up again.
void GameManager::SetPriorityMainVCamera(int priority) {
    if (_mainVCamera) _mainVCamera->priority = priority;
}
// Place and rotation belong to the scene object, while priority, field of view and look-at target
// belong to the camera component.
void GameManager::SetRotationMainVCamera(glm::quat rotation) {
    if (_mainVCamera) _mainVCamera->GetSceneObject()->SetRotation(rotation);
}
void GameManager::SetPositionMainVCamera(glm::vec3 position) {
    if (_mainVCamera) _mainVCamera->GetSceneObject()->SetPosition(position);
}
void GameManager::SetFovMainVCamera(float fov) {
    if (_mainVCamera) _mainVCamera->fieldOfView = fov;
}
void GameManager::SetTargetMainVCamera(SceneObject* target) {
    if (_mainVCamera) _mainVCamera->SetLookAt(target);
}
void GameManager::SetTargetOneShotCamera(SceneObject* target) {
    if (_oneShotVCamera) _oneShotVCamera->SetLookAt(target);
}
void GameManager::SetHuntSubCameraPosition(glm::vec3 position) {
    if (_huntSubVCamera) _huntSubVCamera->GetSceneObject()->SetPosition(position);
}
void GameManager::SetOneShotVCameraPosition(glm::vec3 position) {
    if (_oneShotVCamera) _oneShotVCamera->GetSceneObject()->SetPosition(position);
}
// Turns the object towards a fixed point, whereas SetTargetOneShotCamera hands the camera an
// object to look at.
void GameManager::LookAtOneShotVCamera(glm::vec3 position) {
    if (_oneShotVCamera) _oneShotVCamera->GetSceneObject()->LookAt(position);
}

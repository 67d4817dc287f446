/*
 * Connects the cloud save dialog to one CloudSaveTask at a time. Each public operation goes
 * through Begin, which starts a task; Update moves it on once a frame, and Finished turns its
 * outcome into a new backup time, a warning and a callback. The time kept here is what the dialog
 * shows, with 0 standing for no backup.
 */
#include "game/services/CloudSave.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/StoragePaths.h"
#include "engine/platform/WebRequests.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/CloudAccount.h"

CloudSave* CloudSave::Build() { return SceneObject::Create("CloudSave")->AddComponent<CloudSave>(); }

void CloudSave::ConfirmCloud() { Begin(CloudSaveTask::Kind::Check); }

std::string CloudSave::GetSaveDateTime() const {
    if (!HaveSaveData()) return GameManager::GetString("no_data");
    return CloudSaveWire::FormatSaveDateTime(_saveDateTime, DeviceClock::UtcOffsetSeconds(),
                                             PlayerData::Instance()->GetLang());
}

void CloudSave::CloudDataSave() { Begin(CloudSaveTask::Kind::Backup); }

void CloudSave::CloudDataLoad() {
    if (HaveSaveData())
        Log::Line("cloud savedata local savedate " +
                  CloudSaveWire::FormatSaveDateTime(_saveDateTime, DeviceClock::UtcOffsetSeconds(), 0));
    Begin(CloudSaveTask::Kind::Restore);
}

void CloudSave::UseTransferCode(const std::string& code) { Begin(CloudSaveTask::Kind::UseCode, code); }

std::string CloudSave::TransferCode() const {
    const std::string token = CloudAccount::Token(StoragePaths::DataDir());
    return CloudSaveWire::IsToken(token) ? CloudSaveWire::TransferCode(token) : "";
}

bool CloudSave::Begin(CloudSaveTask::Kind kind, const std::string& code) {
    // The public operations drop this answer, so a refused one calls no callback; Busy() tells
    // beforehand.
    if (_task) {
        Log::Line("cloud: one operation at a time; this one is refused");
        return false;
    }
    _task = CloudSaveTask::Start(kind, StoragePaths::DataDir(), code);
    // A task that needed no request is told on the next frame, as any other.
    return true;
}

void CloudSave::Update() {
    if (!_task) return;
    // Advance may send a follow-up request, as when a first backup has to make an account; the
    // task is then unfinished and waits for later frames.
    if (_task->Pending() && _task->Pending()->IsDone()) _task->Advance();
    if (!_task->Finished()) return;
    // Moved out before the callbacks run, so Busy() is already false there and a callback may
    // start the next operation.
    std::unique_ptr<CloudSaveTask> task = std::move(_task);
    Finished(*task);
}

void CloudSave::Finished(CloudSaveTask& task) {
    const CloudSaveTask::Outcome outcome = task.GetOutcome();
    const bool ok = outcome != CloudSaveTask::Outcome::Failed;
    switch (task.GetKind()) {
        case CloudSaveTask::Kind::Check:
        case CloudSaveTask::Kind::UseCode:
            // No backup sets the time to 0, while a failure keeps the last known time.
            if (ok) _saveDateTime = outcome == CloudSaveTask::Outcome::Done ? task.SavedAtMs() : 0;
            if (!ok) Warn(task.CodeRefused() ? "cloud_code_wrong" : "network_warning");
            if (onCloudLoadComplete) onCloudLoadComplete(ok);
            break;
        case CloudSaveTask::Kind::Backup:
            if (ok) _saveDateTime = task.SavedAtMs();
            else if (task.CloudIsNewer()) _saveDateTime = task.SavedAtMs();
            // Another device backed up later: its copy stays, and the player hears why.
            if (!ok) Warn(task.CloudIsNewer() ? "cloud_newer" : "network_warning");
            if (onCloudSaveComplete) onCloudSaveComplete(ok);
            break;
        case CloudSaveTask::Kind::Restore:
            if (outcome == CloudSaveTask::Outcome::Done) {
                Log::Line("cloud: restored; the island starts again from the restored save");
                // The scene is loaded again, so a successful restore calls no callback.
                SceneManager::LoadScene(SceneManager::GetActiveScene().GetName());
                return;
            }
            if (outcome == CloudSaveTask::Outcome::NoData) _saveDateTime = 0;
            Warn(outcome == CloudSaveTask::Outcome::NoData ? "no_data" : "network_warning");
            if (onCloudLoadComplete) onCloudLoadComplete(false);
            break;
    }
}

void CloudSave::Warn(const std::string& key) {
    Log::Line("cloud: told the player " + key);
    // The dialog gets the first chance to show the text; the toast follows only when there is no
    // handler or it answers false.
    if (onWarning && onWarning(key)) return;
    if (GameManager* gm = GameManager::InstanceOrNull()) gm->ShowWarning(GameManager::GetString(key));
}

// Dropping the task aborts its request in flight, through the task's destructor.
void CloudSave::OnDestroy() { _task.reset(); }

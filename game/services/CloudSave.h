#pragma once
// The cloud backup of the save file on the game server, for the cloud save dialog: when the
// last backup was made, backing up, restoring (then the scene starts again from the restored
// record) and taking up another device's account by its transfer code. One operation at a time;
// each runs over web requests moved on once a frame, so the game never waits.
//
// A failure tells the player "network_warning" (a code no account has: "cloud_code_wrong"; a
// backup older than the cloud's copy: "cloud_newer");
// the log says what failed, and of the save only its length and a hash.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/SingletonComponent.h"
#include "game/services/CloudSaveTask.h"

class CloudSave : public SingletonComponent<CloudSave> {
public:
    // The time of the cloud copy (UTC ms; 0: no backup), as last heard from the server.
    int64_t SaveDateTime() const { return _saveDateTime; }
    void SetSaveDateTime(int64_t utcMs) { _saveDateTime = utcMs; }

    // Asks the server when the cloud copy was saved; onCloudLoadComplete tells when it is known.
    void ConfirmCloud();
    bool HaveSaveData() const { return _saveDateTime != 0; }
    // "no_data" without a backup, else its time in local time (CloudSaveWire::FormatSaveDateTime).
    std::string GetSaveDateTime() const;
    // Saves the game, then backs the file up; onCloudSaveComplete tells how it went.
    void CloudDataSave();
    // Restores the cloud copy over the save file, then loads the scene again. A copy that does
    // not read leaves the save file as it is and tells onCloudLoadComplete(false).
    void CloudDataLoad();
    // Uses the account of a code typed from another device; onCloudLoadComplete tells.
    void UseTransferCode(const std::string& code);
    // This folder's code ("" before the first backup makes the account).
    std::string TransferCode() const;

    bool Busy() const { return _task != nullptr; }
    CloudSaveTask::Kind BusyWith() const { return _task ? _task->GetKind() : CloudSaveTask::Kind::Check; }

    std::function<void(bool)> onCloudLoadComplete;
    std::function<void(bool)> onCloudSaveComplete;
    // Shows the warning of this text key where the player looks (the open dialog); false when
    // it did not, and the screen's warning toast tells instead.
    std::function<bool(const std::string&)> onWarning;

    // The scene's cloud save, on an object of its own.
    static CloudSave* Build();

    void Update() override;
    void OnDestroy() override;

private:
    bool Begin(CloudSaveTask::Kind kind, const std::string& code = "");
    void Finished(CloudSaveTask& task);
    void Warn(const std::string& key);

    int64_t _saveDateTime = 0;
    std::unique_ptr<CloudSaveTask> _task;
};

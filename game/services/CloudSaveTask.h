#pragma once
// One cloud save operation with the game server, a short chain of requests: look up the
// backup, back up, restore, or take up the account of a transfer code. The dialog moves it on
// once a frame (never waiting) and hopisle-save waits it out; both run this same code.
//
//   auto task = CloudSaveTask::Start(CloudSaveTask::Kind::Backup, dataDir);
//   each frame: if (task->Pending() && task->Pending()->IsDone()) task->Advance();
//   once task->Finished(): read Outcome(), Problem(), SavedAtMs()
//
// The server is GameServer::Base(); the account token is kept by CloudAccount in the data folder.
#include <cstdint>
#include <memory>
#include <string>

#include "game/services/CloudSaveWire.h"

class WebRequest;

class CloudSaveTask {
public:
    enum class Kind {
        Check,     // when the cloud copy was saved, if there is one
        Backup,    // the save (just written and read back whole) becomes the cloud copy
        Restore,   // the cloud copy, once it reads, becomes the save file (the old one the backup)
        UseCode,   // a typed transfer code becomes this folder's account
    };
    enum class Outcome {
        Running,
        Done,     // what was asked happened
        NoData,   // there is no cloud copy (or no account yet)
        Failed,   // see Problem(); nothing local changed
    };

    static constexpr double TIMEOUT_SECONDS = 20.0;
    // A cloud copy of the largest save the server takes (1 MiB) in Base64, with room.
    static constexpr size_t MAX_ANSWER_BYTES = 2u * 1024u * 1024u;

    // Starts at once; a task that needs no request (no account to ask about, a save that could
    // not be written) is finished when it comes back.
    static std::unique_ptr<CloudSaveTask> Start(Kind kind, std::string dataDir, std::string code = "");
    ~CloudSaveTask();

    Kind GetKind() const { return _kind; }
    // The request in flight; null once finished.
    WebRequest* Pending() const { return _request.get(); }
    // Reads the answer of the finished request, then starts the next one or finishes.
    void Advance();
    // Waits out every request (tools).
    void RunToEnd();
    bool Finished() const { return _outcome != Outcome::Running; }
    Outcome GetOutcome() const { return _outcome; }
    // For a person: what went wrong.
    const std::string& Problem() const { return _problem; }
    // When the cloud copy was saved (UTC ms); 0 when there is none or it is not known.
    int64_t SavedAtMs() const { return _savedAtMs; }
    // A backup refused because the cloud holds a newer copy (its time is SavedAtMs()).
    bool CloudIsNewer() const { return _cloudIsNewer; }
    // A transfer code that is not one, or that no account has.
    bool CodeRefused() const { return _codeRefused; }
    // Stops the request in flight; the task ends Failed.
    void Abort();

private:
    enum class Step { None, Account, Put, Get, Probe };

    CloudSaveTask(Kind kind, std::string dataDir, std::string code);
    void Begin();
    void BeginUpload();
    void SendAccount();
    void SendPut();
    void SendGet(const std::string& token, Step step);
    void ReadAccount(const WebRequest& request);
    void ReadPut(const WebRequest& request);
    void ReadGet(const WebRequest& request);
    void ReadProbe(const WebRequest& request);
    void PutInPlace(const CloudSaveWire::CloudCopy& copy);
    void Finish(Outcome outcome);
    void Fail(const std::string& problem);
    std::string FailureOf(const WebRequest& request) const;

    Kind _kind;
    std::string _dataDir;
    std::string _code;
    std::string _token;
    std::string _body;   // the backup's PUT body
    Step _step = Step::None;
    std::shared_ptr<WebRequest> _request;
    Outcome _outcome = Outcome::Running;
    std::string _problem;
    int64_t _savedAtMs = 0;
    bool _cloudIsNewer = false;
    bool _codeRefused = false;
};

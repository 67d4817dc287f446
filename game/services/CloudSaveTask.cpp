/*
 * Runs one cloud operation as a chain of web requests. Begin picks the first request or finishes
 * at once; after that Advance takes each finished answer and passes it to the reader for the
 * current step, which sends the next request or ends the task. A first backup goes Account then
 * Put, a later one only Put; a check or restore uses Get, and a transfer code uses Probe. Every
 * ending goes through Finish, failures by way of Fail, and by then no request is left, so
 * Pending() is null on a finished task.
 */
#include "game/services/CloudSaveTask.h"

#include <nlohmann/json.hpp>

#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/WebRequests.h"
#include "game/persistence/DataBank.h"
#include "game/persistence/SaveFileError.h"
#include "game/progress/PlayerData.h"
#include "game/services/CloudAccount.h"
#include "game/services/GameServer.h"

namespace {
constexpr const char* SAVE_PATH = "/api/v1/save";
constexpr const char* ACCOUNTS_PATH = "/api/v1/accounts";
constexpr const char* KEY = "player";

// An empty token leaves the Authorization header out, as the request that makes an account needs.
std::vector<std::pair<std::string, std::string>> Headers(const std::string& token, bool withBody) {
    std::vector<std::pair<std::string, std::string>> headers;
    if (!token.empty()) headers.emplace_back("Authorization", "Bearer " + token);
    if (withBody) headers.emplace_back("Content-Type", "application/json");
    return headers;
}

std::string ServerMessage(const std::string& body) {
    // Parsing is told not to throw: a body that is not JSON, such as an HTML error page, gives a
    // value that is no object and so an empty message.
    auto json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_object()) return "";
    auto it = json.find("message");
    return it != json.end() && it->is_string() ? it->get<std::string>() : "";
}
}   // namespace

std::unique_ptr<CloudSaveTask> CloudSaveTask::Start(Kind kind, std::string dataDir, std::string code) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<CloudSaveTask> task(new CloudSaveTask(kind, std::move(dataDir), std::move(code)));
    task->Begin();
    return task;
}

CloudSaveTask::CloudSaveTask(Kind kind, std::string dataDir, std::string code)
    : _kind(kind), _dataDir(std::move(dataDir)), _code(std::move(code)) {}

CloudSaveTask::~CloudSaveTask() {
    // The request is shared and could outlive the task, so it is stopped explicitly.
    if (_request) _request->Abort();
}

void CloudSaveTask::Begin() {
    if (GameServer::Base().empty()) return Fail("no game server is set");
    switch (_kind) {
        case Kind::Check:
        case Kind::Restore:
            _token = CloudAccount::Token(_dataDir);
            if (_token.empty()) {
                Log::Line("cloud: no account yet, so no backup");
                // Having no account is an ordinary answer, not a failure, and needs no request.
                return Finish(Outcome::NoData);
            }
            return SendGet(_token, Step::Get);
        case Kind::Backup: return BeginUpload();
        case Kind::UseCode: {
            auto token = CloudSaveWire::ReadTransferCode(_code);
            if (!token) {
                _codeRefused = true;
                return Fail("that is not a transfer code");
            }
            // Held in memory only; ReadProbe writes it to the folder once the server has accepted
            // it.
            _token = *token;
            return SendGet(_token, Step::Probe);
        }
    }
}

// Only a file that reads back whole goes up: never the one of a save that failed.
void CloudSaveTask::BeginUpload() {
    // Saving first makes the file on disk hold the current state of the game before it is read.
    if (!PlayerData::Instance()->Save()) return Fail("the game could not be saved, so there is no whole save to back up");
    const std::string path = DataBank::Open().SaveFilePath(KEY);
    std::vector<uint8_t> bytes;
    try {
        bytes = AtomicFile::ReadAll(path);
        // The parsed record is thrown away; the call is here for its exceptions, which stop a file
        // that does not read from replacing a good cloud copy.
        DataBank::ParseObject<PlayerData>(DataBank::DecodeFile(bytes, path), path);
    } catch (const std::system_error& e) {
        return Fail("the save file cannot be read: " + e.code().message());
    } catch (const SaveFileError& e) {
        return Fail(std::string("the save file does not read back: ") + e.what());
    }
    // The device's time goes into the body and is kept as the backup time until ReadPut hears the
    // server's own.
    _savedAtMs = DeviceClock::NowUtcMs();
    _body = CloudSaveWire::SaveBody(bytes, _savedAtMs);
    Log::Line("cloud path " + path + ", backing up " + CloudSaveWire::Fingerprint(bytes));
    _token = CloudAccount::Token(_dataDir);
    // The body is ready by now and waits in _body while the account is made; ReadAccount then
    // sends it.
    if (_token.empty()) return SendAccount();
    SendPut();
}

void CloudSaveTask::SendAccount() {
    _step = Step::Account;
    _request = WebRequests::Send({.method = "POST",
                                  .url = GameServer::Url(ACCOUNTS_PATH),
                                  .headers = Headers("", false),
                                  .timeoutSeconds = TIMEOUT_SECONDS,
                                  .maxResponseBytes = 4096});
}

void CloudSaveTask::SendPut() {
    _step = Step::Put;
    _request = WebRequests::Send({.method = "PUT",
                                  .url = GameServer::Url(SAVE_PATH),
                                  .headers = Headers(_token, true),
                                  .body = _body,
                                  .timeoutSeconds = TIMEOUT_SECONDS,
                                  .maxResponseBytes = 4096});
}

void CloudSaveTask::SendGet(const std::string& token, Step step) {
    // The step decides which reader gets the answer, so it is set together with each request.
    _step = step;
    _request = WebRequests::Send({.url = GameServer::Url(SAVE_PATH),
                                  .headers = Headers(token, false),
                                  .timeoutSeconds = TIMEOUT_SECONDS,
                                  .maxResponseBytes = MAX_ANSWER_BYTES});
}

void CloudSaveTask::Advance() {
    if (!_request || !_request->IsDone()) return;
    // Moved out first because a reader may put the next request into _request. The local pointer
    // keeps the finished one alive while its answer is read.
    std::shared_ptr<WebRequest> request = std::move(_request);
    switch (_step) {
        case Step::Account: ReadAccount(*request); break;
        case Step::Put: ReadPut(*request); break;
        case Step::Get: ReadGet(*request); break;
        case Step::Probe: ReadProbe(*request); break;
        case Step::None: break;
    }
}

void CloudSaveTask::RunToEnd() {
    while (!Finished()) {
        // An unfinished task without a request could never move on, so the loop ends it as Failed.
        if (!_request) return Fail("nothing to wait for");
        WebRequests::Wait(*_request);
        Advance();
    }
}

void CloudSaveTask::Abort() {
    // A task that has already ended keeps its outcome.
    if (Finished()) return;
    if (_request) _request->Abort();
    _request.reset();
    Fail("stopped");
}

void CloudSaveTask::ReadAccount(const WebRequest& request) {
    if (!request.Succeeded()) return Fail("no account could be made: " + FailureOf(request));
    auto token = CloudSaveWire::ReadToken(request.Body());
    if (!token) return Fail("the server's new account does not read");
    // The token is written before the upload: a backup sent under a token this folder had lost
    // could not be fetched again from here.
    if (!CloudAccount::Save(_dataDir, *token)) return Fail("the new account could not be kept in " + _dataDir);
    Log::Line("cloud: a new account was made");
    _token = *token;
    SendPut();
}

void CloudSaveTask::ReadPut(const WebRequest& request) {
    // A conflict is told apart from other failures, and the time of the newer copy is kept so that
    // the dialog can show it. It is 0 when the answer gives no time.
    if (request.GetState() == WebRequest::State::Done && request.Status() == 409) {
        _cloudIsNewer = true;
        _savedAtMs = CloudSaveWire::ReadSavedAt(request.Body()).value_or(0);
        return Fail("the cloud holds a newer backup (from " + CloudSaveWire::IsoUtc(_savedAtMs) + ")");
    }
    if (!request.Succeeded()) {
        // Takes back the time set in BeginUpload, since no backup was stored at that time.
        _savedAtMs = 0;
        return Fail("the backup was not stored: " + FailureOf(request));
    }
    // The server's time wins; the device's own stays when the answer carries none.
    _savedAtMs = CloudSaveWire::ReadSavedAt(request.Body()).value_or(_savedAtMs);
    Log::Line("cloud savedata save complete, savedAt " + CloudSaveWire::IsoUtc(_savedAtMs));
    Finish(Outcome::Done);
}

void CloudSaveTask::ReadGet(const WebRequest& request) {
    // The account exists but has no backup, which is NoData and not a failure.
    if (request.GetState() == WebRequest::State::Done && request.Status() == 404) {
        Log::Line("cloud: no backup in the cloud");
        return Finish(Outcome::NoData);
    }
    if (!request.Succeeded()) return Fail("the backup could not be fetched: " + FailureOf(request));
    auto copy = CloudSaveWire::ReadCloudAnswer(request.Body());
    if (!copy) return Fail("the server's answer does not read (" + std::to_string(request.Body().size()) + " bytes)");
    _savedAtMs = copy->savedAtMs;
    Log::Line("cloud: the backup is from " + copy->savedAt);
    // Check and Restore send the same request and part only here: a check needs just the time.
    if (_kind == Kind::Restore) return PutInPlace(*copy);
    Finish(Outcome::Done);
}

// The copy is decoded, decrypted, unpacked and read into a record of its own before the local
// file is touched: a damaged copy leaves the save as it was.
void CloudSaveTask::PutInPlace(const CloudSaveWire::CloudCopy& copy) {
    CloudSaveWire::RestoredSave restored;
    try {
        restored = CloudSaveWire::DecodeCopy(copy);
    } catch (const CloudCopyError& e) {
        return Fail(e.what());
    }
    Log::Line("cloud savedata load " + CloudSaveWire::Fingerprint(restored.bytes));
    try {
        DataBank::Open().ReplaceFile<PlayerData>(KEY, restored.bytes, "the cloud copy");
    } catch (const SaveFileError& e) {
        return Fail(std::string("the save file could not be replaced: ") + e.what());
    }
    // Runs after the file was replaced, because it is the restored file that has to be loaded;
    // Done is reported only when that succeeds.
    if (!PlayerData::CloudLoad()) return Fail("the restored save file does not read");
    Finish(Outcome::Done);
}

void CloudSaveTask::ReadProbe(const WebRequest& request) {
    const bool answered = request.GetState() == WebRequest::State::Done;
    // 401 means the server knows no such account, so the player is told the code is wrong and not
    // that the network failed.
    if (answered && request.Status() == 401) {
        _codeRefused = true;
        return Fail("no account has this transfer code");
    }
    // 404 still proves that the account exists, only without a backup, so the code is accepted.
    const bool none = answered && request.Status() == 404;
    if (!none && !request.Succeeded()) return Fail("the transfer code could not be checked: " + FailureOf(request));
    // Saved only after the server's answer, so a mistyped code or a lost connection leaves the
    // folder's present account in place.
    if (!CloudAccount::Save(_dataDir, _token)) return Fail("the account could not be kept in " + _dataDir);
    Log::Line("cloud: this folder now uses the account of a transfer code");
    if (none) return Finish(Outcome::NoData);
    auto copy = CloudSaveWire::ReadCloudAnswer(request.Body());
    // The account is already taken over here; an answer that does not read only leaves the time
    // unknown, reported as 0 with NoData.
    _savedAtMs = copy ? copy->savedAtMs : 0;
    Finish(copy ? Outcome::Done : Outcome::NoData);
}

void CloudSaveTask::Finish(Outcome outcome) {
    _step = Step::None;
    _outcome = outcome;
}

// The problem is stored before the outcome changes, so a task seen as Failed has its reason ready.
void CloudSaveTask::Fail(const std::string& problem) {
    _problem = problem;
    Log::Line("cloud: " + problem);
    Finish(Outcome::Failed);
}

std::string CloudSaveTask::FailureOf(const WebRequest& request) const {
    switch (request.GetState()) {
        case WebRequest::State::TimedOut: return "the server did not answer in time";
        case WebRequest::State::Aborted: return "stopped";
        case WebRequest::State::Failed: return "the server cannot be reached (" + request.Error() + ")";
        default: break;
    }
    // Reached when an HTTP answer came back. Status 413 with code "too_large" and message "Save
    // too big" would give "HTTP 413 too_large: Save too big"; the parts the body lacks are left
    // out.
    std::string text = "HTTP " + std::to_string(request.Status());
    const std::string code = CloudSaveWire::ReadErrorCode(request.Body());
    if (!code.empty()) text += " " + code;
    const std::string message = ServerMessage(request.Body());
    if (!message.empty()) text += ": " + message;
    return text;
}

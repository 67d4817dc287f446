// hopisle-save: reads and writes Hop Isle save files with the game's own code.
//
//   hopisle-save decode FILE [--raw]        print the record's JSON (--raw: the text as stored)
//   hopisle-save encode JSON_FILE OUT_FILE  write a save file from a record's JSON
//   hopisle-save new OUT_FILE               write the file the first save of a new record writes
//   hopisle-save restore-backup DIR         put the backup of the data folder DIR's save back
//                                           (the file it replaces is kept aside, dated)
//   hopisle-save cloud-code DIR             print the data folder's transfer code
//   hopisle-save cloud-backup DIR --server URL
//                                           save the game of DIR and back it up to the server
//   hopisle-save cloud-restore DIR --server URL [--code CODE]
//                                           put the cloud backup in place of DIR's save (the
//                                           old one becomes the backup); --code first takes up
//                                           the account of another device's transfer code
//   --key TEXT, --iv TEXT                   cipher texts other than the build's
//
// On any failure: exit status 1, one line on stderr naming the file and the step that failed,
// and no file changed. Only regular files are written over, never the input itself. Bad
// arguments: exit status 2.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/StoragePaths.h"
#include "game/core/GameIdentity.h"
#include "game/persistence/Cryptor.h"
#include "game/persistence/DataBank.h"
#include "game/persistence/SafeFile.h"
#include "game/persistence/SaveFileError.h"
#include "game/progress/PlayerData.h"
#include "game/services/CloudAccount.h"
#include "game/services/CloudSaveTask.h"
#include "game/services/CloudSaveWire.h"
#include "game/services/GameServer.h"

namespace {
constexpr const char* USAGE =
    "usage: hopisle-save [--key TEXT] [--iv TEXT] decode FILE [--raw]\n"
    "       hopisle-save [--key TEXT] [--iv TEXT] encode JSON_FILE OUT_FILE\n"
    "       hopisle-save [--key TEXT] [--iv TEXT] new OUT_FILE\n"
    "       hopisle-save [--key TEXT] [--iv TEXT] restore-backup DATA_DIR\n"
    "       hopisle-save cloud-code DATA_DIR\n"
    "       hopisle-save cloud-backup DATA_DIR --server URL\n"
    "       hopisle-save cloud-restore DATA_DIR --server URL [--code CODE]\n";

int Usage(const std::string& problem) {
    std::cerr << "hopisle-save: " << problem << "\n" << USAGE;
    return 2;
}

std::vector<uint8_t> Read(const std::string& path) {
    try {
        return SafeFile::ReadAll(path);
    } catch (const std::system_error& e) {
        throw SaveFileError(SaveFileError::Step::Read, path, e.code().message());
    }
}

void Write(const std::string& path, const PlayerData& record) {
    std::vector<uint8_t> bytes = DataBank::EncodeFile(record.ToJsonText());
    try {
        SafeFile::Write(path, bytes, false);
    } catch (const std::system_error& e) {
        throw SaveFileError(SaveFileError::Step::Write, path, e.code().message());
    }
}

int Decode(const std::string& path, bool raw) {
    std::string json = DataBank::DecodeFile(Read(path), path);
    std::shared_ptr<PlayerData> record = DataBank::ParseObject<PlayerData>(json, path);
    std::cout << (raw ? json : record->ToJsonText(2)) << "\n";
    return 0;
}

int Encode(const std::string& jsonPath, const std::string& outPath) {
    std::error_code ec;
    if (std::filesystem::equivalent(jsonPath, outPath, ec))
        throw SaveFileError(SaveFileError::Step::Write, outPath, "it is the input file; it is left as it is");
    std::vector<uint8_t> text = Read(jsonPath);
    std::shared_ptr<PlayerData> record = DataBank::ParseObject<PlayerData>(
        std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), jsonPath);
    record->Init();
    Write(outPath, *record);
    return 0;
}

int New(const std::string& outPath) {
    PlayerData record;
    record.initFlg = false;
    record.CreateData();
    record.Init();
    record.CreateSaveData();
    Write(outPath, record);
    return 0;
}

int RestoreBackup(const std::string& dataDir) {
    if (!std::filesystem::is_directory(dataDir)) throw std::runtime_error(dataDir + " is not a data folder");
    StoragePaths::SetDataDir(dataDir);
    DataDirLock lock(dataDir);
    if (!lock.Held()) throw std::runtime_error(lock.Error() + "; close the game first (nothing was changed)");
    const std::string moved = PlayerData::RestoreBackup();
    const std::string file = DataBank::Open().SaveFilePath("player");
    std::cout << "restored " << file << " from its backup (level " << PlayerData::Instance()->_lv << ")\n";
    if (!moved.empty()) std::cout << "the file it replaced is kept as " << moved << "\n";
    return 0;
}
// The data folder of a cloud command, locked against a running game.
std::unique_ptr<DataDirLock> OpenDataDir(const std::string& dataDir) {
    if (!std::filesystem::is_directory(dataDir)) throw std::runtime_error(dataDir + " is not a data folder");
    StoragePaths::SetDataDir(dataDir);
    auto lock = std::make_unique<DataDirLock>(dataDir);
    if (!lock->Held()) throw std::runtime_error(lock->Error() + "; close the game first (nothing was changed)");
    return lock;
}

int CloudCode(const std::string& dataDir) {
    if (!std::filesystem::is_directory(dataDir)) throw std::runtime_error(dataDir + " is not a data folder");
    const std::string token = CloudAccount::Token(dataDir);
    if (token.empty()) throw std::runtime_error(dataDir + " has no cloud account yet; back it up once to make one");
    if (!CloudSaveWire::IsToken(token))
        throw std::runtime_error(CloudAccount::TokenPath(dataDir) + " does not hold a token");
    std::cout << CloudSaveWire::TransferCode(token) << "\n";
    return 0;
}

// Runs one cloud operation to its end; false (the reason on stderr) when it failed.
bool RunCloud(CloudSaveTask::Kind kind, const std::string& dataDir, const std::string& code,
              std::unique_ptr<CloudSaveTask>& task) {
    task = CloudSaveTask::Start(kind, dataDir, code);
    task->RunToEnd();
    if (task->GetOutcome() != CloudSaveTask::Outcome::Failed) return true;
    std::cerr << "hopisle-save: " << task->Problem() << " (nothing local was changed)\n";
    return false;
}

int CloudBackup(const std::string& dataDir) {
    auto lock = OpenDataDir(dataDir);
    std::unique_ptr<CloudSaveTask> task;
    if (!RunCloud(CloudSaveTask::Kind::Backup, dataDir, "", task)) return 1;
    std::cout << "backed up " << DataBank::Open().SaveFilePath("player") << " (level " << PlayerData::Instance()->_lv
              << ") at " << CloudSaveWire::IsoUtc(task->SavedAtMs()) << "\n";
    std::cout << "transfer code " << CloudSaveWire::TransferCode(CloudAccount::Token(dataDir)) << "\n";
    return 0;
}

int CloudRestore(const std::string& dataDir, const std::string& code) {
    auto lock = OpenDataDir(dataDir);
    std::unique_ptr<CloudSaveTask> task;
    if (!code.empty()) {
        if (!RunCloud(CloudSaveTask::Kind::UseCode, dataDir, code, task)) return 1;
        std::cout << "this folder now uses the account of " << CloudSaveWire::TransferCode(CloudAccount::Token(dataDir))
                  << "\n";
    }
    if (!RunCloud(CloudSaveTask::Kind::Restore, dataDir, "", task)) return 1;
    if (task->GetOutcome() == CloudSaveTask::Outcome::NoData) {
        std::cerr << "hopisle-save: there is no cloud backup to restore (nothing local was changed)\n";
        return 1;
    }
    std::cout << "restored " << DataBank::Open().SaveFilePath("player") << " from the cloud backup of "
              << CloudSaveWire::IsoUtc(task->SavedAtMs()) << " (level " << PlayerData::Instance()->_lv << ")\n";
    std::cout << "the file it replaced is kept as " << DataBank::Open().BackupFilePath("player") << "\n";
    return 0;
}
}   // namespace

int main(int argc, char** argv) {
    GameIdentity::Apply();
    std::vector<std::string> words;
    bool raw = false;
    std::string server, code;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--key" || arg == "--iv") {
            if (i + 1 >= argc) return Usage(arg + " needs a text");
            (arg == "--key" ? Cryptor::EncryptionKey : Cryptor::EncryptionIV) = argv[++i];
        } else if (arg == "--server" || arg == "--code") {
            if (i + 1 >= argc) return Usage(arg + " needs a value");
            (arg == "--server" ? server : code) = argv[++i];
        } else if (arg == "--raw") {
            raw = true;
        } else if (arg == "-h" || arg == "--help") {
            std::cout << USAGE;
            return 0;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage("unknown option " + arg);
        } else {
            words.push_back(arg);
        }
    }
    if (words.empty()) return Usage("no command");

    // The output of the tool is its result; the game's diagnostic lines are not wanted here.
    Log::OpenFile("/dev/null");
    try {
        const std::string& command = words[0];
        if (command == "decode" && words.size() == 2) return Decode(words[1], raw);
        if (command == "encode" && words.size() == 3) return Encode(words[1], words[2]);
        if (command == "new" && words.size() == 2) return New(words[1]);
        if (command == "restore-backup" && words.size() == 2) return RestoreBackup(words[1]);
        if (command == "cloud-code" && words.size() == 2) return CloudCode(words[1]);
        if ((command == "cloud-backup" || command == "cloud-restore") && words.size() == 2) {
            if (server.empty()) return Usage(command + " needs --server URL");
            if (server.rfind("http://", 0) != 0 && server.rfind("https://", 0) != 0)
                return Usage("--server takes an http:// or https:// address");
            if (command == "cloud-backup" && !code.empty()) return Usage("--code goes with cloud-restore");
            GameServer::SetBase(server);
            return command == "cloud-backup" ? CloudBackup(words[1]) : CloudRestore(words[1], code);
        }
        return Usage("bad command or arguments");
    } catch (const SaveFileError& e) {
        std::cerr << e.what() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "hopisle-save: " << e.what() << "\n";
    }
    return 1;
}

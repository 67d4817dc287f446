/*
 * Moves objects between memory and their files. Going out, JSON text is compressed and then
 * encrypted; coming in, the steps run in reverse, and a failing one becomes a SaveFileError that
 * names the step and the file. _bank holds the objects, _unreadable the keys that Save must
 * refuse, and _goodBytes the file contents known to read back. Loading fills all three, and saving
 * consults them before the current file may become the backup. A file that must make way goes
 * through MoveAside before the new one is written.
 */
#include "game/persistence/DataBank.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/CivilTime.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/StoragePaths.h"
#include "game/persistence/Compressor.h"
#include "game/persistence/Cryptor.h"
#include "game/persistence/SafeFile.h"

namespace {
std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }
}   // namespace

DataBank& DataBank::Open() {
    static DataBank instance;
    return instance;
}

std::string DataBank::SavePath() const { return StoragePaths::DataDir() + "/" + path; }

// The key goes into the name unchanged: "player" gives "<data dir>/SaveData/player.dat".
std::string DataBank::SaveFilePath(const std::string& key) const { return SavePath() + "/" + key + "." + extension; }

std::string DataBank::BackupFilePath(const std::string& key) const { return SafeFile::BackupPath(SaveFilePath(key)); }

// The pointer leads into _bank, so it holds only until an entry is added or removed.
const DataBank::Entry* DataBank::Find(const std::string& key) const {
    for (const Entry& entry : _bank)
        if (entry.key == key) return &entry;
    return nullptr;
}

// A known key is replaced in its old position, which keeps the order SaveAll relies on. The type
// and the function pointers are replaced along with the object.
void DataBank::StoreEntry(Entry entry) {
    for (Entry& existing : _bank)
        if (existing.key == entry.key) {
            existing = std::move(entry);
            return;
        }
    _bank.push_back(std::move(entry));
}

// Only the object goes. An unreadable mark stays, so storing the key again does not let Save write
// over the file.
void DataBank::Remove(const std::string& key) {
    std::erase_if(_bank, [&](const Entry& entry) { return entry.key == key; });
}

void DataBank::Clear() { _bank.clear(); }

void DataBank::ResetForTests() {
    _bank.clear();
    _unreadable.clear();
    _goodBytes.clear();
}

void DataBank::LogPath(const std::string& filePath) { Log::Line("filepath " + filePath); }

bool DataBank::PathPresent(const std::string& filePath) {
    std::error_code ec;
    bool exists = std::filesystem::exists(filePath, ec);
    // A path that cannot even be looked at is treated as present, so it is reported, not replaced.
    return exists || (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory);
}

// A missing file is an error here too, unlike in ReadIfPresent, which answers false for it.
std::vector<uint8_t> DataBank::ReadBytes(const std::string& filePath) {
    try {
        return SafeFile::ReadAll(filePath);
    } catch (const std::system_error& e) {
        throw SaveFileError(SaveFileError::Step::Read, filePath, e.code().message());
    }
}

bool DataBank::ReadIfPresent(const std::string& key, const std::string& filePath, std::vector<uint8_t>& bytes) {
    // Opened straight away: no file is the open's own answer, without a look beforehand.
    try {
        bytes = SafeFile::ReadAll(filePath);
        return true;
    } catch (const std::system_error& e) {
        // not_a_directory means that a part of the path is no directory, so the file cannot exist
        // either.
        if (e.code() == std::errc::no_such_file_or_directory || e.code() == std::errc::not_a_directory) return false;
        SaveFileError error(SaveFileError::Step::Read, filePath, e.code().message());
        // Marked before the throw, so a caller that catches the error and saves later is still
        // refused.
        MarkUnreadable(key, error);
        throw error;
    }
}

void DataBank::MarkGood(const std::string& key, std::vector<uint8_t> bytes) { _goodBytes[key] = std::move(bytes); }

// Tells whether a write may rotate the current file into the backup. False makes the callers move
// that file aside first.
bool DataBank::CurrentFileReads(const Entry& entry, const std::string& filePath) const {
    std::error_code ec;
    // If the look itself fails, the code goes on to the read, which then decides.
    if (!std::filesystem::exists(filePath, ec) && !ec) return true;   // nothing to rotate
    if (!SafeFile::IsReplaceable(filePath)) return true;              // the write refuses it
    try {
        std::vector<uint8_t> bytes = ReadBytes(filePath);
        auto known = _goodBytes.find(entry.key);
        // Equal bytes spare decrypting, unpacking and parsing the file again; the file is still
        // read from disk to compare.
        if (known != _goodBytes.end() && known->second == bytes) return true;   // as last read or written
        // Decoding alone does not show that the JSON fits the stored type; check parses it as that
        // type and drops the result.
        entry.check(DecodeFile(bytes, filePath), filePath);
        return true;
    } catch (const SaveFileError& e) {
        Log::Line(std::string("DataBank: the file to be replaced no longer reads back: ") + e.what());
        return false;
    }
}

std::string DataBank::MoveAside(const std::string& path, const std::string& tag) {
    CivilTime t = CivilTime::FromMs(DeviceClock::NowUtcMs());
    // The time is padded to a fixed width: 09:05:03 UTC ends the name in "-090503".
    const std::string base = path + "." + tag + "-" + std::to_string(t.DateNumber()) + "-" + TwoDigits(t.hour) +
                             TwoDigits(t.minute) + TwoDigits(t.second);
    // Files moved within the same second get "-2", "-3" and so on, up to "-999".
    for (int n = 1; n < 1000; ++n) {
        const std::string moved = n == 1 ? base : base + "-" + std::to_string(n);
        // A second name first, then the old one goes: a file already at the new name is never replaced.
        if (::link(path.c_str(), moved.c_str()) == 0) {
            if (::unlink(path.c_str()) != 0) {
                // The reason is kept before the next unlink, which may change errno. That unlink
                // drops the second name, leaving the file under its old one.
                int error = errno;
                ::unlink(moved.c_str());
                throw SaveFileError(SaveFileError::Step::Write, path,
                                    std::string("cannot move it aside: ") + std::strerror(error));
            }
            Log::Line("DataBank: moved " + path + " aside to " + moved);
            return moved;
        }
        if (errno == EEXIST) continue;
        // No hard links here: a rename to a name that is checked to be free.
        std::error_code ec;
        // rename would replace an existing file, so a name that is taken, or cannot be looked at,
        // is passed over.
        if (std::filesystem::exists(moved, ec) || ec) continue;
        std::filesystem::rename(path, moved, ec);
        if (ec) throw SaveFileError(SaveFileError::Step::Write, path, "cannot move it aside: " + ec.message());
        Log::Line("DataBank: moved " + path + " aside to " + moved);
        return moved;
    }
    throw SaveFileError(SaveFileError::Step::Write, path, "cannot move it aside: no free name");
}

// Expects backup bytes that the caller has already read as a valid object; they are not checked
// again here.
std::string DataBank::ReplaceWithBackup(const std::string& key, std::span<const uint8_t> backup, bool currentReads) {
    const std::string filePath = SaveFilePath(key);
    std::error_code ec;
    std::string moved;
    if (std::filesystem::exists(filePath, ec)) moved = MoveAside(filePath, currentReads ? "replaced" : "unreadable");
    try {
        // The old file has been moved aside by now, so this write finds nothing to rotate over the
        // backup.
        SafeFile::Write(filePath, backup, false);
    } catch (const std::system_error& e) {
        throw SaveFileError(SaveFileError::Step::Write, filePath, e.what());
    }
    // The mark is lifted only after the write has succeeded; a failed one leaves the key refused
    // as before.
    _unreadable.erase(key);
    MarkGood(key, std::vector<uint8_t>(backup.begin(), backup.end()));
    Log::Line("DataBank: put the backup " + BackupFilePath(key) + " back in place of " + filePath);
    return moved;
}

void DataBank::MarkUnreadable(const std::string& key, const SaveFileError& error) {
    // emplace keeps an entry that is already there, so without the erase an older error would go
    // on being reported.
    _unreadable.erase(key);
    _unreadable.emplace(key, error);
    Log::Line(std::string("DataBank: ") + error.what());
}

const SaveFileError* DataBank::UnreadableError(const std::string& key) const {
    auto it = _unreadable.find(key);
    return it == _unreadable.end() ? nullptr : &it->second;
}

bool DataBank::Save(const std::string& key) {
    const Entry* entry = Find(key);
    if (!entry || !entry->obj) return false;
    const std::string filePath = SaveFilePath(key);
    if (IsUnreadable(key)) {
        Log::Line("DataBank: not saving \"" + key + "\" over the unreadable file " + filePath);
        return false;
    }
    // The new bytes are complete before anything on disk changes, so a failure to serialize or
    // encode leaves the files alone.
    std::vector<uint8_t> bytes = EncodeFile(entry->serialize(entry->obj.get()));
    // The backup keeps the last readable file: a damaged one is moved aside instead of rotated in.
    if (!CurrentFileReads(*entry, filePath)) MoveAside(filePath, "unreadable");
    try {
        SafeFile::Write(filePath, bytes, true);
    } catch (const std::system_error& e) {
        throw SaveFileError(SaveFileError::Step::Write, filePath, e.what());
    }
    // The next save compares the file with these bytes, so they are recorded only once they are on
    // disk.
    MarkGood(key, std::move(bytes));
    return true;
}

// Unlike Save, this accepts a key marked unreadable. ReplaceFile fills in only the key and check
// of the entry, so obj and serialize are null and must not be used here.
void DataBank::WriteReplacing(const Entry& entry, std::span<const uint8_t> bytes) {
    const std::string filePath = SaveFilePath(entry.key);
    // The mark is tested first, so a file known to be unreadable is not read again.
    if (IsUnreadable(entry.key) || !CurrentFileReads(entry, filePath)) {
        std::error_code ec;
        if (std::filesystem::exists(filePath, ec)) MoveAside(filePath, "unreadable");
    }
    try {
        SafeFile::Write(filePath, bytes, true);
    } catch (const std::system_error& e) {
        throw SaveFileError(SaveFileError::Step::Write, filePath, e.what());
    }
    _unreadable.erase(entry.key);
    MarkGood(entry.key, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

void DataBank::SaveAll() {
    // The keys are copied first, so the loop does not walk _bank while the serialize functions
    // run.
    std::vector<std::string> keys;
    keys.reserve(_bank.size());
    for (const Entry& entry : _bank) keys.push_back(entry.key);
    for (const std::string& key : keys) Save(key);
}

std::string DataBank::MoveAsideUnreadable(const std::string& key) {
    const std::string filePath = SaveFilePath(key);
    const std::string backup = BackupFilePath(key);
    std::error_code ec;
    std::string moved;
    if (std::filesystem::exists(filePath, ec)) moved = MoveAside(filePath, "unreadable");
    // Were the backup left in place, a later Load would find it without its file, throw step
    // Missing and mark the key again.
    if (std::filesystem::exists(backup, ec)) MoveAside(backup, "kept");
    // Both renames are done by now; if either throws, the mark stays and Save keeps refusing.
    _unreadable.erase(key);
    _goodBytes.erase(key);
    return moved;
}

std::vector<uint8_t> DataBank::EncodeFile(std::string_view jsonText) {
    return EncodeFile(jsonText, Cryptor::EncryptionKey, Cryptor::EncryptionIV);
}

std::vector<uint8_t> DataBank::EncodeFile(std::string_view jsonText, std::string_view key, std::string_view iv) {
    // Compression has to come first, as encrypted bytes hardly shrink.
    return Cryptor::Encrypt(Compressor::Compress(Bytes(jsonText)), key, iv);
}

std::string DataBank::DecodeFile(std::span<const uint8_t> bytes, const std::string& filePath) {
    return DecodeFile(bytes, filePath, Cryptor::EncryptionKey, Cryptor::EncryptionIV);
}

std::string DataBank::DecodeFile(std::span<const uint8_t> bytes, const std::string& filePath, std::string_view key,
                                 std::string_view iv) {
    std::vector<uint8_t> raw = DecodeBytes(bytes, filePath, key, iv);
    return std::string(reinterpret_cast<const char*>(raw.data()), raw.size());
}

std::vector<uint8_t> DataBank::DecodeBytes(std::span<const uint8_t> bytes, const std::string& filePath) {
    return DecodeBytes(bytes, filePath, Cryptor::EncryptionKey, Cryptor::EncryptionIV);
}

std::vector<uint8_t> DataBank::DecodeBytes(std::span<const uint8_t> bytes, const std::string& filePath, std::string_view key,
                                           std::string_view iv) {
    std::vector<uint8_t> gzip;
    // Each step has its own try block, so the error names the right one: 20 bytes are no whole
    // number of blocks and fail as Decrypt, while a damaged gzip stream fails as Decompress.
    try {
        gzip = Cryptor::Decrypt(bytes, key, iv);
    } catch (const std::exception& e) {
        throw SaveFileError(SaveFileError::Step::Decrypt, filePath, e.what());
    }
    std::vector<uint8_t> raw;
    try {
        raw = Compressor::Decompress(gzip);
    } catch (const std::exception& e) {
        throw SaveFileError(SaveFileError::Step::Decompress, filePath, e.what());
    }
    return raw;
}

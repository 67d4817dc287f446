#include "game/persistence/DataBank.h"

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
}  // namespace

DataBank& DataBank::Open() {
    static DataBank instance;
    return instance;
}

std::string DataBank::SavePath() const { return StoragePaths::DataDir() + "/" + path; }

std::string DataBank::SaveFilePath(const std::string& key) const { return SavePath() + "/" + key + "." + extension; }

const DataBank::Entry* DataBank::Find(const std::string& key) const {
    for (const Entry& entry : _bank)
        if (entry.key == key) return &entry;
    return nullptr;
}

void DataBank::StoreEntry(Entry entry) {
    for (Entry& existing : _bank)
        if (existing.key == entry.key) {
            existing = std::move(entry);
            return;
        }
    _bank.push_back(std::move(entry));
}

void DataBank::Remove(const std::string& key) {
    std::erase_if(_bank, [&](const Entry& entry) { return entry.key == key; });
}

void DataBank::Clear() { _bank.clear(); }

void DataBank::ResetForTests() {
    _bank.clear();
    _unreadable.clear();
}

bool DataBank::LogPathAndCheckExists(const std::string& filePath) const {
    Log::Line("filepath " + filePath);
    std::error_code ec;
    bool exists = std::filesystem::exists(filePath, ec);
    // A path that cannot even be looked at is treated as present, so it is reported, not replaced.
    return exists || (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory);
}

std::vector<uint8_t> DataBank::ReadFile(const std::string& key, const std::string& filePath) {
    try {
        return SafeFile::ReadAll(filePath);
    } catch (const std::system_error& e) {
        SaveFileError error(SaveFileError::Step::Read, filePath, e.code().message());
        MarkUnreadable(key, error);
        throw error;
    }
}

void DataBank::MarkUnreadable(const std::string& key, const SaveFileError& error) {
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
    std::vector<uint8_t> bytes = EncodeFile(entry->serialize(entry->obj.get()));
    try {
        SafeFile::Write(filePath, bytes, true);
    } catch (const std::system_error& e) {
        throw SaveFileError(SaveFileError::Step::Write, filePath, e.what());
    }
    return true;
}

void DataBank::SaveAll() {
    std::vector<std::string> keys;
    keys.reserve(_bank.size());
    for (const Entry& entry : _bank) keys.push_back(entry.key);
    for (const std::string& key : keys) Save(key);
}

std::string DataBank::MoveAsideUnreadable(const std::string& key) {
    const std::string filePath = SaveFilePath(key);
    std::error_code ec;
    std::string moved;
    if (std::filesystem::exists(filePath, ec)) {
        CivilTime t = CivilTime::FromMs(DeviceClock::NowUtcMs());
        std::string base = filePath + ".unreadable-" + std::to_string(t.DateNumber()) + "-" + TwoDigits(t.hour) +
                           TwoDigits(t.minute) + TwoDigits(t.second);
        moved = base;
        for (int n = 2; std::filesystem::exists(moved, ec); ++n) moved = base + "-" + std::to_string(n);
        std::filesystem::rename(filePath, moved, ec);
        if (ec) throw SaveFileError(SaveFileError::Step::Write, filePath, "cannot move it aside: " + ec.message());
        Log::Line("DataBank: moved the unreadable file " + filePath + " to " + moved);
    }
    _unreadable.erase(key);
    return moved;
}

std::vector<uint8_t> DataBank::EncodeFile(std::string_view jsonText) {
    return EncodeFile(jsonText, Cryptor::EncryptionKey, Cryptor::EncryptionIV);
}

std::vector<uint8_t> DataBank::EncodeFile(std::string_view jsonText, std::string_view key, std::string_view iv) {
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

#pragma once
// The save store: objects in memory by key, one file per key under "<data dir>/SaveData",
// named "<key>.dat". A file is the object's JSON text (UTF-8), compressed as gzip, encrypted
// with AES-256-CBC (Cryptor). Writes are crash-safe and keep the previous file as
// "<key>.dat.bak" (SafeFile).
//
// A file that exists but cannot be read is never written over: Load throws a SaveFileError that
// names the failing step, the key is marked unreadable and Save refuses it until
// MoveAsideUnreadable (the player chose to start over), RestoreBackup or a later good Load. A
// missing file beside an existing backup counts as unreadable too (step Missing), so that a new
// record never rotates the only copy of older progress away.
//
// The backup only ever holds a readable file: before a save rotates the current file into
// "<key>.dat.bak" it makes sure that file still reads back; one that does not is moved aside
// instead and the backup stays. Files moved aside get a new dated name and are never written
// over or deleted.
//
// A stored type T is written and read through the functions std::string ToSaveJson(const T&)
// and void FromSaveJson(std::string_view, T&), found next to T; reading starts from a newly
// constructed T.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "game/persistence/SaveFileError.h"

class DataBank {
public:
    static inline const std::string path = "SaveData";
    static inline const std::string extension = "dat";

    static DataBank& Open();

    std::string SavePath() const;   // the directory of the files
    std::string SaveFilePath(const std::string& key) const;

    bool IsEmpty() const { return _bank.empty(); }
    bool ExistsKey(const std::string& key) const { return Find(key) != nullptr; }

    template <typename T>
    void Store(const std::string& key, std::shared_ptr<T> obj);
    // The object under key; null when missing; std::logic_error when it is of another type.
    template <typename T>
    std::shared_ptr<T> Get(const std::string& key) const;
    void Remove(const std::string& key);   // the file stays
    void Clear();                          // the files stay

    // Reads the file of key into the store. False when there is no file (store unchanged).
    // Throws SaveFileError when the file exists but cannot be read.
    template <typename T>
    bool Load(const std::string& key);
    // The same from bytes already read; path only names the file in messages.
    template <typename T>
    void LoadFromBytes(const std::string& key, std::span<const uint8_t> bytes, const std::string& path);

    // Writes the object of key to its file. False when the key is not stored or its file is
    // marked unreadable. Throws SaveFileError (step Write) when the write fails; the old file
    // is then untouched.
    bool Save(const std::string& key);
    // Save for every stored key in the order they were first stored.
    void SaveAll();

    // Unreadable files.
    bool IsUnreadable(const std::string& key) const { return _unreadable.count(key) != 0; }
    const SaveFileError* UnreadableError(const std::string& key) const;
    // Renames the file of key to "<file>.unreadable-yyyyMMdd-HHmmss" (UTC) and lifts the mark,
    // so that the next save starts a new file. Its backup, which holds older progress, moves
    // aside too ("<file>.bak.kept-yyyyMMdd-HHmmss"), so that no later rotation replaces it.
    // Gives the new name of the file, "" when there was no file. Throws SaveFileError (step
    // Write) when a rename fails.
    std::string MoveAsideUnreadable(const std::string& key);

    // A save file read as a new object, outside the store; throws SaveFileError.
    template <typename T>
    static std::shared_ptr<T> ReadFile(const std::string& filePath) {
        return ParseObject<T>(DecodeFile(ReadBytes(filePath), filePath), filePath);
    }
    // The backup of key ("<file>.bak"), read as a new object; throws SaveFileError (Missing
    // when there is none) and leaves the store as it is.
    template <typename T>
    std::shared_ptr<T> ReadBackup(const std::string& key) const;
    std::string BackupFilePath(const std::string& key) const;
    // Puts a readable backup back in place of the file of key: the file (damaged or not) is
    // moved aside first ("<file>.unreadable-..." or "<file>.replaced-..."), the backup is copied
    // (it stays as it is) and loaded into the store, lifting the mark. Gives the new name of the
    // old file, "" when there was none. Throws SaveFileError; nothing is changed then.
    template <typename T>
    std::string RestoreBackup(const std::string& key);

    // Puts bytes from elsewhere (a cloud copy) in place of the file of key once they read as a T.
    // The current file becomes the backup as a save's would; one that no longer reads (or is
    // marked unreadable) is moved aside instead and the backup stays. The store's object is not
    // changed: Load it next. Throws SaveFileError; no file is lost then.
    template <typename T>
    void ReplaceFile(const std::string& key, std::span<const uint8_t> bytes, const std::string& source);

    // The file format on its own (also used by tools and the fuzz target).
    static std::vector<uint8_t> EncodeFile(std::string_view jsonText);
    static std::vector<uint8_t> EncodeFile(std::string_view jsonText, std::string_view key, std::string_view iv);
    // The JSON text of file bytes; throws SaveFileError (Decrypt, Decompress or Parse).
    static std::string DecodeFile(std::span<const uint8_t> bytes, const std::string& path);
    static std::string DecodeFile(std::span<const uint8_t> bytes, const std::string& path, std::string_view key,
                                  std::string_view iv);
    // The same text left in the bytes it was unpacked into, so that it is read where it lies.
    static std::vector<uint8_t> DecodeBytes(std::span<const uint8_t> bytes, const std::string& path);
    static std::vector<uint8_t> DecodeBytes(std::span<const uint8_t> bytes, const std::string& path, std::string_view key,
                                            std::string_view iv);
    // A new object read from JSON text; throws SaveFileError (Parse).
    template <typename T>
    static std::shared_ptr<T> ParseObject(std::string_view jsonText, const std::string& path);
    template <typename T>
    static std::string ObjectJson(const T& obj) {
        return ToSaveJson(obj);
    }

    void ResetForTests();   // forgets every key and every unreadable mark

private:
    struct Entry {
        std::string key;
        std::shared_ptr<void> obj;
        std::type_index type = typeid(void);
        std::string (*serialize)(const void*) = nullptr;
        void (*check)(std::string_view json, const std::string& path) = nullptr;   // throws when unreadable
    };
    const Entry* Find(const std::string& key) const;
    void StoreEntry(Entry entry);
    void MarkUnreadable(const std::string& key, const SaveFileError& error);
    static void LogPath(const std::string& filePath);
    static bool PathPresent(const std::string& filePath);
    // The bytes of the file of key; false when there is no file. A file that is there but
    // cannot be read marks key unreadable and throws.
    bool ReadIfPresent(const std::string& key, const std::string& filePath, std::vector<uint8_t>& bytes);
    template <typename T>
    void LoadFromFileBytes(const std::string& key, std::vector<uint8_t> bytes, const std::string& path);
    static std::vector<uint8_t> ReadBytes(const std::string& filePath);
    // The current file of entry, if any, is fit to become the backup (or there is none).
    bool CurrentFileReads(const Entry& entry, const std::string& filePath) const;
    void MarkGood(const std::string& key, std::vector<uint8_t> bytes);
    // Renames path to "<path>.<tag>-yyyyMMdd-HHmmss[-n]" without ever replacing a file.
    static std::string MoveAside(const std::string& path, const std::string& tag);
    void WriteReplacing(const Entry& entry, std::span<const uint8_t> bytes);
    std::string ReplaceWithBackup(const std::string& key, std::span<const uint8_t> backup, bool currentReads);

    std::vector<Entry> _bank;   // in the order keys were first stored
    std::map<std::string, SaveFileError> _unreadable;
    // The file bytes last read or written per key (the file is small): a save that finds them
    // unchanged on disk rotates the file into the backup without reading it through again.
    std::map<std::string, std::vector<uint8_t>> _goodBytes;
};

template <typename T>
void DataBank::Store(const std::string& key, std::shared_ptr<T> obj) {
    Entry entry;
    entry.key = key;
    entry.type = typeid(T);
    entry.serialize = [](const void* p) { return ObjectJson(*static_cast<const T*>(p)); };
    entry.check = [](std::string_view json, const std::string& path) { ParseObject<T>(json, path); };
    entry.obj = std::move(obj);
    StoreEntry(std::move(entry));
}

template <typename T>
std::shared_ptr<T> DataBank::Get(const std::string& key) const {
    const Entry* entry = Find(key);
    if (!entry || !entry->obj) return nullptr;
    if (entry->type != std::type_index(typeid(T)))
        throw std::logic_error("DataBank: the object under \"" + key + "\" is of another type");
    return std::static_pointer_cast<T>(entry->obj);
}

template <typename T>
std::shared_ptr<T> DataBank::ParseObject(std::string_view jsonText, const std::string& path) {
    auto obj = std::make_shared<T>();
    try {
        FromSaveJson(jsonText, *obj);
    } catch (const std::exception& e) {
        throw SaveFileError(SaveFileError::Step::Parse, path, e.what());
    }
    return obj;
}

template <typename T>
void DataBank::LoadFromBytes(const std::string& key, std::span<const uint8_t> bytes, const std::string& path) {
    LoadFromFileBytes<T>(key, std::vector<uint8_t>(bytes.begin(), bytes.end()), path);
}

template <typename T>
void DataBank::LoadFromFileBytes(const std::string& key, std::vector<uint8_t> bytes, const std::string& path) {
    try {
        const std::vector<uint8_t> json = DecodeBytes(bytes, path);
        const std::string_view text(reinterpret_cast<const char*>(json.data()), json.size());
        std::shared_ptr<T> obj = ParseObject<T>(text, path);
        Store(key, std::move(obj));
        _unreadable.erase(key);
        MarkGood(key, std::move(bytes));
    } catch (const SaveFileError& e) {
        MarkUnreadable(key, e);
        throw;
    }
}

template <typename T>
bool DataBank::Load(const std::string& key) {
    const std::string filePath = SaveFilePath(key);
    LogPath(filePath);
    std::vector<uint8_t> bytes;
    if (!ReadIfPresent(key, filePath, bytes)) {
        if (!PathPresent(BackupFilePath(key))) return false;
        SaveFileError error(SaveFileError::Step::Missing, filePath, "the file is missing but its backup is there");
        MarkUnreadable(key, error);
        throw error;
    }
    LoadFromFileBytes<T>(key, std::move(bytes), filePath);
    return true;
}

template <typename T>
void DataBank::ReplaceFile(const std::string& key, std::span<const uint8_t> bytes, const std::string& source) {
    ParseObject<T>(DecodeFile(bytes, source), source);
    Entry entry;
    entry.key = key;
    entry.check = [](std::string_view json, const std::string& path) { ParseObject<T>(json, path); };
    WriteReplacing(entry, bytes);
}

template <typename T>
std::shared_ptr<T> DataBank::ReadBackup(const std::string& key) const {
    const std::string backup = BackupFilePath(key);
    if (!PathPresent(backup)) throw SaveFileError(SaveFileError::Step::Missing, backup, "there is no backup");
    return ReadFile<T>(backup);
}

template <typename T>
std::string DataBank::RestoreBackup(const std::string& key) {
    const std::string backup = BackupFilePath(key);
    if (!PathPresent(backup)) throw SaveFileError(SaveFileError::Step::Missing, backup, "there is no backup");
    std::vector<uint8_t> bytes = ReadBytes(backup);
    std::shared_ptr<T> obj = ParseObject<T>(DecodeFile(bytes, backup), backup);
    bool currentReads = false;
    if (!IsUnreadable(key)) {
        try {
            const std::string filePath = SaveFilePath(key);
            ParseObject<T>(DecodeFile(ReadBytes(filePath), filePath), filePath);
            currentReads = true;
        } catch (const SaveFileError&) {
        }
    }
    std::string moved = ReplaceWithBackup(key, bytes, currentReads);
    Store(key, std::move(obj));
    return moved;
}

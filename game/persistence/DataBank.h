#pragma once
// The save store: objects in memory by key, one file per key under "<data dir>/SaveData",
// named "<key>.dat". A file is the object's JSON text (UTF-8), compressed as gzip, encrypted
// with AES-256-CBC (Cryptor). Writes are crash-safe and keep the previous file as
// "<key>.dat.bak" (SafeFile).
//
// A file that exists but cannot be read is never written over: Load throws a SaveFileError that
// names the failing step, the key is marked unreadable and Save refuses it until
// MoveAsideUnreadable (the player chose to start over) or a later good Load.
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
    // so that the next save starts a new file. Gives the new name, "" when there was no file.
    // Throws SaveFileError (step Write) when the rename fails.
    std::string MoveAsideUnreadable(const std::string& key);

    // The file format on its own (also used by tools and the fuzz target).
    static std::vector<uint8_t> EncodeFile(std::string_view jsonText);
    static std::vector<uint8_t> EncodeFile(std::string_view jsonText, std::string_view key, std::string_view iv);
    // The JSON text of file bytes; throws SaveFileError (Decrypt, Decompress or Parse).
    static std::string DecodeFile(std::span<const uint8_t> bytes, const std::string& path);
    static std::string DecodeFile(std::span<const uint8_t> bytes, const std::string& path, std::string_view key, std::string_view iv);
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
    };
    const Entry* Find(const std::string& key) const;
    void StoreEntry(Entry entry);
    void MarkUnreadable(const std::string& key, const SaveFileError& error);
    bool LogPathAndCheckExists(const std::string& filePath) const;
    std::vector<uint8_t> ReadFile(const std::string& key, const std::string& filePath);

    std::vector<Entry> _bank;   // in the order keys were first stored
    std::map<std::string, SaveFileError> _unreadable;
};

template <typename T>
void DataBank::Store(const std::string& key, std::shared_ptr<T> obj) {
    Entry entry;
    entry.key = key;
    entry.type = typeid(T);
    entry.serialize = [](const void* p) { return ObjectJson(*static_cast<const T*>(p)); };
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
    try {
        const std::vector<uint8_t> json = DecodeBytes(bytes, path);
        const std::string_view text(reinterpret_cast<const char*>(json.data()), json.size());
        std::shared_ptr<T> obj = ParseObject<T>(text, path);
        Store(key, std::move(obj));
        _unreadable.erase(key);
    } catch (const SaveFileError& e) {
        MarkUnreadable(key, e);
        throw;
    }
}

template <typename T>
bool DataBank::Load(const std::string& key) {
    const std::string filePath = SaveFilePath(key);
    if (!LogPathAndCheckExists(filePath)) return false;
    std::vector<uint8_t> bytes = ReadFile(key, filePath);
    LoadFromBytes<T>(key, bytes, filePath);
    return true;
}

// Loads arbitrary bytes as the save file through the store's real loader: no crash, hang or leak
// on any input, and a file that loads gives a record that saves and loads back the same.
//
// The first byte picks where the rest goes in, so that every step of the loader is reached:
//   0: the bytes are the file itself (decrypt, gunzip, JSON);
//   1: the bytes are encrypted first (the gzip reader and on);
//   2: the bytes are compressed and encrypted first (the JSON reader), and the record read is
//      checked against a second, independent JSON reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/persistence/Compressor.h"
#include "game/persistence/Cryptor.h"
#include "game/persistence/DataBank.h"
#include "game/progress/PlayerData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Log::OpenFile("/dev/null");
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    const int mode = data[0] % 3;
    std::span<const uint8_t> rest(data + 1, size - 1);
    std::vector<uint8_t> file;
    if (mode == 0) file.assign(rest.begin(), rest.end());
    if (mode == 1) file = Cryptor::Encrypt(rest);
    if (mode == 2) file = Cryptor::Encrypt(Compressor::Compress(rest));

    DataBank& bank = DataBank::Open();
    bank.ResetForTests();
    bool loaded = false;
    try {
        bank.LoadFromBytes<PlayerData>("player", file, "fuzz.dat");
        loaded = true;
    } catch (const SaveFileError&) {
        if (!bank.IsUnreadable("player")) std::abort();   // a failed load must block saving
    }
    if (!loaded) return 0;

    std::shared_ptr<PlayerData> record = bank.Get<PlayerData>("player");
    record->Init();
    for (int x = 0; x < 3; ++x)
        if (auto tile = record->GetMapData(x, 0)) record->SetMapData(x, 0, *tile);
    for (const std::string& entry : record->_baitStackString) (void)PlayerData::ParseBaitEntry(entry);

    // What the record writes, it reads back unchanged.
    const std::string text = ToSaveJson(*record);
    auto again = DataBank::ParseObject<PlayerData>(
        DataBank::DecodeFile(DataBank::EncodeFile(text), "fuzz.dat"), "fuzz.dat");
    if (ToSaveJson(*again) != text) std::abort();

    if (mode == 2) {
        // An independent reader that accepts the same text must see the same record.
        std::string json(rest.begin(), rest.end());
        PlayerData ours, theirs;
        FromSaveJson(json, ours);
        bool otherAccepts = true;
        try {
            from_json(nlohmann::ordered_json::parse(json), theirs);
        } catch (const std::exception&) {
            otherAccepts = false;
        }
        if (otherAccepts && ToSaveJson(ours) != ToSaveJson(theirs)) std::abort();
    }
    bank.ResetForTests();
    return 0;
}

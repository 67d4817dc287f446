// Reads arbitrary bytes as the game server's cloud save answers: no crash, hang or leak on any
// input, and only a copy that is a whole save file comes back as a record.
//
// The first byte picks where the rest goes in, so that every step is reached:
//   0: the bytes are an answer body (the cloud copy, a stored time, a new account, an error);
//   1: the bytes are the save file inside a well-formed answer (Base64, decrypt, gunzip, JSON);
//   2: the bytes are a text the client reads on its own: Base64, a time, a transfer code. What
//      reads must write back to the same text (Base64, times) or the same token (codes).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/progress/PlayerData.h"
#include "game/services/CloudSaveWire.h"

using namespace CloudSaveWire;

namespace {
void Restore(const CloudCopy& copy) {
    try {
        RestoredSave restored = DecodeCopy(copy);
        if (!restored.record || restored.bytes.empty()) std::abort();
        restored.record->Init();
    } catch (const CloudCopyError&) {
    }
}

void ReadAnswer(std::string_view body) {
    (void)ReadSavedAt(body);
    (void)ReadErrorCode(body);
    if (auto token = ReadToken(body); token && !IsToken(*token)) std::abort();
    if (auto copy = ReadCloudAnswer(body)) {
        if (ParseIsoUtc(copy->savedAt) != copy->savedAtMs) std::abort();
        Restore(*copy);
    }
}

void ReadTexts(std::string_view text) {
    if (auto bytes = DecodeBase64(text); bytes && EncodeBase64(*bytes) != text) std::abort();
    if (auto ms = ParseIsoUtc(text); ms && ParseIsoUtc(IsoUtc(*ms)) != ms) std::abort();
    if (auto token = ReadTransferCode(text)) {
        if (!IsToken(*token) || ReadTransferCode(TransferCode(*token)) != token) std::abort();
    }
}
}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Log::OpenFile("/dev/null");
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    const int mode = data[0] % 3;
    std::span<const uint8_t> rest(data + 1, size - 1);
    const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
    if (mode == 0) ReadAnswer(text);
    if (mode == 1) Restore(CloudCopy{EncodeBase64(rest), "2026-12-25T08:00:00.123Z", 1'798'185'600'123});
    if (mode == 2) ReadTexts(text);
    return 0;
}

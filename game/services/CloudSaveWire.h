#pragma once
// What the cloud save sends to and reads from the game server, as plain functions: the one cloud
// value {data, savedAt}, its Base64 and its time, the transfer code, and the check that a cloud
// copy is a save file this game can read before anything local is replaced.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class PlayerData;

// A cloud copy that cannot become the local save, with why (for a person and the log; it never
// holds the save itself).
class CloudCopyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace CloudSaveWire {
// The one value the server keeps per account: the save file's bytes as standard Base64 and the
// UTC time they were saved on the device.
struct CloudCopy {
    std::string data;
    std::string savedAt;
    int64_t savedAtMs = 0;
};

// Standard Base64 (RFC 4648) with padding and no line breaks.
std::string EncodeBase64(std::span<const uint8_t> bytes);
// Nothing unless text is exactly that: whole groups of four, padding only at the end, no
// other characters.
std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text);

// "2026-12-25T08:00:00.123Z".
std::string IsoUtc(int64_t utcMs);
// The UTC time of "2026-12-25T08:00:00Z" or with milliseconds ("...00.123Z"); nothing for
// anything else.
std::optional<int64_t> ParseIsoUtc(std::string_view text);

// The body of a PUT: {"data":..., "savedAt":...}.
std::string SaveBody(std::span<const uint8_t> fileBytes, int64_t savedAtMs);
// The answer of GET /api/v1/save; nothing unless it is an object with a text "data" and a
// valid "savedAt".
std::optional<CloudCopy> ReadCloudAnswer(std::string_view body);
// The "savedAt" of an answer (a stored backup, or the cloud's newer one); nothing without one.
std::optional<int64_t> ReadSavedAt(std::string_view body);
// The "token" of the account answer; nothing unless it is a well-formed token.
std::optional<std::string> ReadToken(std::string_view body);
// The "error" code of an error answer; "" when there is none.
std::string ReadErrorCode(std::string_view body);

// A cloud copy made a save file and read into a new record, the local file not yet touched.
struct RestoredSave {
    std::vector<uint8_t> bytes;
    std::shared_ptr<PlayerData> record;
};
// Throws CloudCopyError when the copy is empty, not Base64, or not a save file that reads.
RestoredSave DecodeCopy(const CloudCopy& copy);

// Tokens: 26 characters of Crockford's base32 (digits and capitals but I, L, O and U).
constexpr size_t TOKEN_LENGTH = 26;
bool IsToken(std::string_view text);
// The token as the player reads and types it: groups of five joined by "-".
std::string TransferCode(std::string_view token);
// The token of a typed code: case, dashes and spaces do not matter, O reads as 0 and I or L as
// 1. Nothing when it is not a token then.
std::optional<std::string> ReadTransferCode(std::string_view typed);

// When the last backup was made, in local time: "MM-dd-yyyy HH:mm:ss" in English (language 10),
// else "yyyy/MM/dd HH:mm:ss".
std::string FormatSaveDateTime(int64_t utcMs, int utcOffsetSeconds, int lang);

// What the log may say of a save: its length and the start of its SHA-256.
std::string Fingerprint(std::span<const uint8_t> bytes);
}   // namespace CloudSaveWire

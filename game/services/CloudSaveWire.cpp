/*
 * Turns save bytes into the JSON body the server stores, and checks what comes back before any of
 * it is used. Going out, SaveBody joins EncodeBase64 and IsoUtc. Coming in, the Read functions
 * parse through Object and TextMember; ReadCloudAnswer checks the time but leaves the Base64 as
 * text, which DecodeCopy later unpacks and reads as a save. Malformed answers give nullopt or an
 * empty string, while DecodeCopy throws CloudCopyError. Nothing here keeps state between calls.
 */
#include "game/services/CloudSaveWire.h"

#include <openssl/evp.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>

#include "engine/platform/CivilTime.h"
#include "engine/platform/SystemLanguage.h"
#include "game/persistence/DataBank.h"
#include "game/persistence/SaveFileError.h"
#include "game/progress/PlayerData.h"

namespace {
// A character's position is its six-bit value, so the order must agree with the offsets in
// Base64Value: 'a' sits at 26 and '0' at 52.
constexpr char BASE64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char CROCKFORD[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr size_t CODE_GROUP = 5;

// Gives -1 for '=' as well, so DecodeBase64 has to deal with padding before it asks here.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsCrockford(char c) { return std::string_view(CROCKFORD).find(c) != std::string_view::npos; }

// With exceptions turned off, bad JSON parses to a discarded value, which is not an object, so
// broken text and a bare array or number end in the same nullopt.
std::optional<nlohmann::json> Object(std::string_view body) {
    auto json = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (!json.is_object()) return std::nullopt;
    return json;
}

// The pointer leads into json itself and holds only while that object lives unchanged, so callers
// copy the text before their json goes. A missing key and a value of another type both give null.
const std::string* TextMember(const nlohmann::json& json, const char* key) {
    auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

// Digits only, exactly n of them.
bool Digits(std::string_view text, size_t at, size_t n, int& value) {
    // Checked before any character is read, which lets ParseIsoUtc try a field on text of any
    // length.
    if (at + n > text.size()) return false;
    value = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}
}   // namespace

namespace CloudSaveWire {

std::string EncodeBase64(std::span<const uint8_t> bytes) {
    std::string out;
    // The group count rounds up: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        out += BASE64[v >> 18 & 63];
        out += BASE64[v >> 12 & 63];
        out += BASE64[v >> 6 & 63];
        out += BASE64[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero bits. A single byte 0x4D makes v 0x4D0000, whose top two
        // sextets are 19 and 16, giving "TQ==".
        const uint32_t v = uint32_t(bytes[i]) << 16 | (rest == 2 ? uint32_t(bytes[i + 1]) << 8 : 0);
        out += BASE64[v >> 18 & 63];
        out += BASE64[v >> 12 & 63];
        out += rest == 2 ? BASE64[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Padding counts only in the third or fourth place of the last group; anywhere else
            // '=' falls through to Base64Value and is refused.
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++padding;
                continue;
            }
            if (padding > 0) return std::nullopt;   // "=" only at the very end
            v[k] = Base64Value(c);
            if (v[k] < 0) return std::nullopt;
        }
        // "TQ==" makes n 0x4D0000, with the low 16 bits clear. "TR==" makes 0x4D1000: the same
        // first byte, but leftover bits are set, so it is refused and one byte string has one
        // accepted text.
        const uint32_t n = uint32_t(v[0]) << 18 | uint32_t(v[1]) << 12 | uint32_t(v[2]) << 6 | uint32_t(v[3]);
        // The bits a padded group leaves unused are zero in the one true encoding.
        if ((padding == 1 && (n & 0xFF) != 0) || (padding == 2 && (n & 0xFFFF) != 0)) return std::nullopt;
        out.push_back(uint8_t(n >> 16));
        if (padding < 2) out.push_back(uint8_t(n >> 8 & 0xFF));
        if (padding < 1) out.push_back(uint8_t(n & 0xFF));
    }
    return out;
}

std::string IsoUtc(int64_t utcMs) {
    const CivilTime t = CivilTime::FromMs(utcMs);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", t.year, t.month, t.day, t.hour, t.minute,
                  t.second, t.millisecond);
    return text;
}

std::optional<int64_t> ParseIsoUtc(std::string_view text) {
    CivilTime t;
    // The conditions run left to right: the length test comes before the first direct index, and
    // 20 characters cover everything up to text[19].
    if (!Digits(text, 0, 4, t.year) || text.size() < 20 || text[4] != '-' || !Digits(text, 5, 2, t.month) ||
        text[7] != '-' || !Digits(text, 8, 2, t.day) || text[10] != 'T' || !Digits(text, 11, 2, t.hour) || text[13] != ':' ||
        !Digits(text, 14, 2, t.minute) || text[16] != ':' || !Digits(text, 17, 2, t.second))
        return std::nullopt;
    size_t at = 19;
    if (text[at] == '.') {
        if (!Digits(text, at + 1, 3, t.millisecond)) return std::nullopt;
        at += 4;
    }
    // After a fraction, at is 23 and may already be the end of the text. Comparing lengths first
    // keeps text[at] in range and also refuses anything after the Z.
    if (at + 1 != text.size() || text[at] != 'Z') return std::nullopt;
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
    const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 is a leap year and 1900 is not, so February 29 passes for the first and fails for the
    // second.
    const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    if (t.day > monthDays[t.month - 1] + (t.month == 2 && leap ? 1 : 0)) return std::nullopt;
    return t.ToMs();
}

std::string SaveBody(std::span<const uint8_t> fileBytes, int64_t savedAtMs) {
    return nlohmann::json{{"data", EncodeBase64(fileBytes)}, {"savedAt", IsoUtc(savedAtMs)}}.dump();
}

std::optional<CloudCopy> ReadCloudAnswer(std::string_view body) {
    auto json = Object(body);
    if (!json) return std::nullopt;
    const std::string* data = TextMember(*json, "data");
    const std::string* savedAt = TextMember(*json, "savedAt");
    if (!data || !savedAt) return std::nullopt;
    auto ms = ParseIsoUtc(*savedAt);
    if (!ms) return std::nullopt;
    return CloudCopy{*data, *savedAt, *ms};
}

std::optional<int64_t> ReadSavedAt(std::string_view body) {
    auto json = Object(body);
    if (!json) return std::nullopt;
    const std::string* savedAt = TextMember(*json, "savedAt");
    return savedAt ? ParseIsoUtc(*savedAt) : std::nullopt;
}

std::optional<std::string> ReadToken(std::string_view body) {
    auto json = Object(body);
    if (!json) return std::nullopt;
    const std::string* token = TextMember(*json, "token");
    if (!token || !IsToken(*token)) return std::nullopt;
    return *token;
}

// The caller cannot tell broken JSON, a missing member and a member that is not text apart: all
// three give "".
std::string ReadErrorCode(std::string_view body) {
    auto json = Object(body);
    const std::string* code = json ? TextMember(*json, "error") : nullptr;
    return code ? *code : std::string();
}

RestoredSave DecodeCopy(const CloudCopy& copy) {
    if (copy.data.empty()) throw CloudCopyError("the cloud copy is empty");
    auto bytes = DecodeBase64(copy.data);
    if (!bytes) throw CloudCopyError("the cloud copy is not Base64");
    if (bytes->empty()) throw CloudCopyError("the cloud copy is empty");
    const std::string source = "the cloud copy";
    RestoredSave restored;
    // Only SaveFileError is turned into a CloudCopyError; an exception of another type passes
    // through unchanged.
    try {
        restored.record = DataBank::ParseObject<PlayerData>(DataBank::DecodeFile(*bytes, source), source);
    } catch (const SaveFileError& e) {
        throw CloudCopyError(std::string("the cloud copy is not a save file that reads: ") + e.what());
    }
    // Moved last, because DecodeFile reads this same buffer. The result then pairs the exact file
    // bytes with the record parsed from them.
    restored.bytes = std::move(*bytes);
    return restored;
}

bool IsToken(std::string_view text) {
    if (text.size() != TOKEN_LENGTH) return false;
    for (char c : text)
        if (!IsCrockford(c)) return false;
    return true;
}

std::string TransferCode(std::string_view token) {
    std::string code;
    for (size_t i = 0; i < token.size(); ++i) {
        // The test on i puts no dash in front, and none at the end. A 26-character token gets 5
        // dashes, 31 characters in all, with a single character in the last group.
        if (i > 0 && i % CODE_GROUP == 0) code += '-';
        code += token[i];
    }
    return code;
}

std::optional<std::string> ReadTransferCode(std::string_view typed) {
    std::string token;
    for (char c : typed) {
        if (c == '-' || c == ' ' || c == '\t') continue;
        // Capitals come first so that the look-alike swaps below also catch small letters: 'l'
        // becomes 'L' and then '1'. A 'U' has no swap and fails in IsToken.
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c == 'O') c = '0';
        if (c == 'I' || c == 'L') c = '1';
        token += c;
        // Stops at the 27th kept character, so a long paste is not gathered whole before it is
        // refused.
        if (token.size() > TOKEN_LENGTH) return std::nullopt;
    }
    if (!IsToken(token)) return std::nullopt;
    return token;
}

std::string FormatSaveDateTime(int64_t utcMs, int utcOffsetSeconds, int lang) {
    // The offset is added before the split into fields, so the UTC conversion yields local ones:
    // 32400 seconds moves 20:00 to 05:00 on the next day.
    const CivilTime t = CivilTime::FromMs(utcMs + int64_t(utcOffsetSeconds) * 1000);
    char text[40];
    if (lang == SystemLanguage::English)
        std::snprintf(text, sizeof text, "%02d-%02d-%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour, t.minute,
                      t.second);
    else
        std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                      t.second);
    return text;
}

std::string Fingerprint(std::span<const uint8_t> bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
    std::string hex;
    char pair[3];
    // Eight of the 32 digest bytes are kept, which makes 16 hex digits: enough to compare two log
    // lines by eye.
    for (unsigned int i = 0; i < length && i < 8; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return std::to_string(bytes.size()) + " bytes, sha256 " + hex;
}
}   // namespace CloudSaveWire

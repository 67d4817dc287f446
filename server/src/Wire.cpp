/*
 * Converts between raw values and the text the server exchanges: Base64, UTC times, account
 * tokens, hex digests and board names. Malformed input is refused through the return value, while
 * a failing OpenSSL call throws std::runtime_error. Times go through a day count: reading checks
 * the fields and turns the date into days, and writing splits off the time of day and turns the
 * days back into a date. The functions share constant tables and keep no state of their own
 * between calls.
 */
#include "server/src/Wire.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <chrono>
#include <stdexcept>

namespace hopisle::server {

namespace {

constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The 32 symbols leave out I, L, O and U. A symbol's position is its 5-bit value, so NewToken can
// index with any 5 bits.
constexpr std::string_view kCrockford = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr std::size_t kTokenChars = 26;

// Returns the 6-bit value, or -1 for any other character. '=' gives -1 too, so padding in a wrong
// place fails in Base64Decode like a foreign character.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls at the year's end.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down. That
    // keeps yoe within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March. The month term becomes 0 for March and 11 for February, and (153 * n +
    // 2) / 5 gives the days before month n: 0, 31, 61 and so on. For 1 January n is 10, which
    // gives 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days, and 719468 moves day 0 to 1970-01-01. For that date era is 4
    // and doe 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month, day;
};

// The inverse of DaysFromCivil, with the same March-based years and 400-year eras.
Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days gathered so far before dividing by 365. Day 0 has doe 135080:
    // (135080 - 92 + 3 - 0) / 365 = 369, which with era 4 is March-year 1969.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they get the next calendar year: 1969
    // becomes 1970 for day 0.
    return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

bool IsLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, since it indexes the table. ParseUtcMillis tests the month before it
// calls this.
unsigned DaysInMonth(std::int64_t y, unsigned m) {
    static constexpr std::array<unsigned, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Reads exactly count decimal digits, with no sign or space allowed. On false, out may hold a
// partial number.
bool Digits(std::string_view text, std::size_t at, std::size_t count, unsigned& out) {
    if (at + count > text.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return true;
}

std::string TwoDigits(unsigned v) { return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)}; }

std::string FormatDateTime(std::int64_t unixSeconds) {
    std::int64_t days = unixSeconds / 86400;
    std::int64_t rest = unixSeconds % 86400;
    // The remainder of a negative time is negative, so a day is borrowed: -1 becomes day -1 and
    // second 86399, which is 1969-12-31T23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const Civil c = CivilFromDays(days);
    std::string year = std::to_string(c.year);
    while (year.size() < 4) year.insert(0, "0");
    const auto secs = static_cast<unsigned>(rest);
    return year + "-" + TwoDigits(c.month) + "-" + TwoDigits(c.day) + "T" + TwoDigits(secs / 3600) + ":" +
           TwoDigits(secs / 60 % 60) + ":" + TwoDigits(secs % 60);
}

}   // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += kBase64[v >> 18 & 63];
        out += kBase64[v >> 12 & 63];
        out += kBase64[v >> 6 & 63];
        out += kBase64[v & 63];
    }
    // One or two bytes remain, and the missing ones count as zero bits. "M" (0x4D) gives the
    // values 19 and 16, so "TQ==".
    if (const std::size_t left = bytes.size() - i; left > 0) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (left == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kBase64[v >> 18 & 63];
        out += kBase64[v >> 12 & 63];
        out += left == 2 ? kBase64[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::size_t Base64DecodedSize(std::string_view text) {
    // Three bytes per four characters, less one for each '=' at the end: "TQ==" gives 3 - 2 = 1.
    std::size_t size = text.size() / 4 * 3;
    if (!text.empty() && text.back() == '=') --size;
    if (text.size() >= 2 && text[text.size() - 2] == '=') --size;
    return size;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(Base64DecodedSize(text));
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const int a = Base64Value(text[i]);
        const int b = Base64Value(text[i + 1]);
        if (a < 0 || b < 0) return std::nullopt;
        // Padding counts only in the last group. Elsewhere '=' reaches Base64Value and the text is
        // refused.
        const bool pad3 = last && text[i + 2] == '=' && text[i + 3] == '=';
        const bool pad4 = last && !pad3 && text[i + 3] == '=';
        const int c = pad3 ? 0 : Base64Value(text[i + 2]);
        const int d = pad3 || pad4 ? 0 : Base64Value(text[i + 3]);
        if (c < 0 || d < 0) return std::nullopt;
        const unsigned v = static_cast<unsigned>(a) << 18 | static_cast<unsigned>(b) << 12 | static_cast<unsigned>(c) << 6 |
                           static_cast<unsigned>(d);
        out += static_cast<char>(v >> 16 & 255);
        if (pad3) {
            // "TR==" would yield the same byte as "TQ==", but its second character sets a bit
            // below that byte. Refusing it leaves one accepted text for each byte string.
            if ((v & 0xFFFF) != 0) return std::nullopt;   // stray bits: not the canonical text
            continue;
        }
        out += static_cast<char>(v >> 8 & 255);
        if (pad4) {
            if ((v & 0xFF) != 0) return std::nullopt;
            continue;
        }
        out += static_cast<char>(v & 255);
    }
    return out;
}

std::optional<std::int64_t> ParseUtcMillis(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SS[.fff]Z
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The length test comes before the first separator is indexed. Twenty characters is the
    // shortest form, without a fraction, so text[19] below exists as well.
    if (!Digits(text, 0, 4, year) || text.size() < 20 || text[4] != '-' || !Digits(text, 5, 2, month) || text[7] != '-' ||
        !Digits(text, 8, 2, day) || text[10] != 'T' || !Digits(text, 11, 2, hour) || text[13] != ':' ||
        !Digits(text, 14, 2, minute) || text[16] != ':' || !Digits(text, 17, 2, second))
        return std::nullopt;
    std::size_t at = 19;
    unsigned millis = 0;
    if (text[at] == '.') {
        std::size_t digits = 0;
        ++at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            // Digits after the third are counted but dropped, not rounded: ".1239" gives 123.
            if (digits < 3) millis = millis * 10 + static_cast<unsigned>(text[at] - '0');
            ++digits;
            ++at;
        }
        if (digits == 0 || digits > 9) return std::nullopt;
        // Scales a short fraction up to milliseconds: ".5" has one digit, so 5 becomes 500.
        for (std::size_t i = digits; i < 3; ++i) millis *= 10;
    }
    // The Z must be the last character, so trailing text and numeric offsets are refused.
    if (at + 1 != text.size() || text[at] != 'Z') return std::nullopt;
    // The month is checked before DaysInMonth uses it. Second 60 is refused, so a leap second
    // cannot be read.
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 59)
        return std::nullopt;
    const std::int64_t seconds = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    return seconds * 1000 + millis;
}

std::string FormatUtcMillis(std::int64_t unixMillis) {
    std::int64_t seconds = unixMillis / 1000;
    std::int64_t millis = unixMillis % 1000;
    // Borrows a second for times before 1970: -1 becomes second -1 and 999 milliseconds.
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    std::string ms = std::to_string(millis);
    while (ms.size() < 3) ms.insert(0, "0");
    return FormatDateTime(seconds) + "." + ms + "Z";
}

std::string FormatUtcSeconds(std::int64_t unixSeconds) { return FormatDateTime(unixSeconds) + "Z"; }

std::int64_t NowMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string NewToken() {
    std::array<unsigned char, 17> bytes{};   // 136 bits drawn, 130 used
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("the random generator failed");
    std::string token;
    for (std::size_t i = 0; i < kTokenChars; ++i) {
        unsigned v = 0;
        // Takes bits from the highest down, five per character, crossing bytes where needed:
        // character 1 uses the low three bits of byte 0 and the top two of byte 1.
        for (std::size_t bit = i * 5; bit < i * 5 + 5; ++bit) v = v << 1 | (bytes[bit / 8] >> (7 - bit % 8) & 1);
        token += kCrockford[v];
    }
    return token;
}

std::string CanonicalToken(std::string_view text) {
    if (text.size() != kTokenChars) return {};
    std::string token;
    for (char c : text) {
        // Changes ASCII letters only, whatever the locale. Look-alikes such as O are not mapped to
        // digits, and the search below refuses them.
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        if (kCrockford.find(upper) == std::string_view::npos) return {};
        token += upper;
    }
    return token;
}

std::string Sha256Hex(std::string_view bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    static constexpr std::string_view hex = "0123456789abcdef";
    std::string out;
    // OpenSSL sets length to 32 for SHA-256, so the text has 64 characters although the buffer can
    // hold larger digests.
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

bool ValidBoardName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
                        c == '-';
        if (!ok) return false;
    }
    return true;
}

}   // namespace hopisle::server

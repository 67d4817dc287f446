#include "game/progress/MapData.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "game/core/Config.h"
#include "game/core/UnixTime.h"
#include "game/persistence/EntryNumber.h"

namespace {
constexpr size_t ENTRY_FIELDS = 14;

// Splits at ","; false unless there are exactly N fields.
template <size_t N>
bool Split(std::string_view text, std::array<std::string_view, N>& parts) {
    size_t count = 0;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        if (count == N) return false;
        parts[count++] = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return count == N;
}
// The quick look over an entry (PlainlyInRange) reads it once, from both ends: the seven
// fields after the name from the back (each of them ends at a known place), the five after the
// positions from the front, and what is left between is the name. Long digit runs are checked
// eight bytes at a time.
constexpr size_t PLAIN_MIN = 16;   // shorter entries take the full way

// A mark in the top bit of every byte of the eight that is not a digit.
uint64_t NonDigits(uint64_t bytes) {
    constexpr uint64_t ONES = 0x0101010101010101u, TOPS = 0x8080808080808080u;
    const uint64_t t = bytes ^ (ONES * '0');   // a digit becomes 0..9
    return (((t & ~TOPS) + ONES * (0x80 - 10)) | t) & TOPS;
}
// A mark in the top bit of every byte of the eight that is a comma.
uint64_t Commas(uint64_t bytes) {
    constexpr uint64_t ONES = 0x0101010101010101u, TOPS = 0x8080808080808080u;
    const uint64_t t = bytes ^ (ONES * ',');   // a comma becomes 0
    return ~(((t & ~TOPS) + ~TOPS) | t) & TOPS;
}
// Eight bytes at p, the first in the lowest byte of the word whatever the machine.
uint64_t Eight(const char* p) {
    uint64_t bytes;
    std::memcpy(&bytes, p, 8);
    if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap64(bytes);
    return bytes;
}
// The eight bytes that end at `at`, in the order of Eight; bytes before `begin` read as zero.
uint64_t EightEndingAt(const char* at, const char* begin) {
    if (at - begin >= 8) return Eight(at - 8);
    const size_t have = size_t(at - begin);
    if (have == 0) return 0;
    uint64_t bytes = 0;
    for (size_t i = 0; i < have; ++i) bytes |= uint64_t(static_cast<unsigned char>(begin[i])) << (8 * (8 - have + i));
    return bytes;
}
// How many digits, up to `most` (at most 16), stand right before `at`.
size_t DigitsBefore(const char* at, const char* begin, size_t most) {
    size_t count = 0;
    while (count < most) {
        const uint64_t marks = NonDigits(EightEndingAt(at - count, begin));
        if (marks) return std::min(most, count + size_t(std::countl_zero(marks)) / 8);
        count += 8;
    }
    return most;
}
bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }
// The exactly `digits` digits at p spell no more than the ones of most (both 9 to 16 digits):
// digit strings of one length compare as their bytes do, eight at a time in reading order.
bool AtMost(const char* p, const char* most, size_t digits) {
    auto word = [](const char* q) {
        uint64_t w;
        std::memcpy(&w, q, 8);
        if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
        return w;
    };
    const uint64_t a = word(p), b = word(most);
    if (a != b) return a < b;
    const uint64_t c = word(p + digits - 8), d = word(most + digits - 8);   // overlaps the first word
    return c <= d;
}
// Past the comma after an offset of -3..0 at p ("0", "-3", or "-" and one digit 0..2 with up to
// 9 decimals after a point: its float is within -3..0 however it rounds); null for any other
// text. Looks at most 13 bytes ahead.
[[gnu::always_inline]] inline const char* AfterOffset(const char* p) {
    if (p[0] == '0') {
        p += 1;
    } else if (p[0] != '-') {
        return nullptr;
    } else if (p[1] == '3') {
        p += 2;
    } else if (p[1] >= '0' && p[1] <= '2') {
        p += 2;
        if (*p == '.') {
            // Up to nine decimals: the eight after the point at once, then the ninth.
            const uint64_t marks = NonDigits(Eight(p + 1));
            size_t n = marks ? size_t(std::countr_zero(marks)) / 8 : 8 + size_t(IsDigit(p[9]));
            if (n < 1 || (n == 9 && IsDigit(p[10]))) return nullptr;
            p += 1 + n;
        }
    } else {
        return nullptr;
    }
    return *p == ',' ? p + 1 : nullptr;
}
// The latest time a record holds, in seconds and in milliseconds, as digits.
constexpr const char* LATEST_SECONDS = "2147397247";
constexpr const char* LATEST_MS = "2147397247000";
static_assert(UnixTime::LATEST == 2'147'397'247, "LATEST_SECONDS and LATEST_MS spell UnixTime::LATEST");
}   // namespace

std::string MapData::ToEntry(int32_t atX, int32_t atZ) const {
    std::string out;
    out.reserve(96 + name.size());
    EntryNumber::AppendInt(out, atX);
    out += ',';
    EntryNumber::AppendInt(out, atZ);
    out += ',';
    EntryNumber::AppendFloat(out, objx);
    out += ',';
    EntryNumber::AppendFloat(out, objz);
    out += ',';
    EntryNumber::AppendInt(out, rotationy);
    out += ',';
    EntryNumber::AppendInt(out, type);
    out += ',';
    out += name;
    out += ',';
    EntryNumber::AppendExact(out, reapTime);
    out += ',';
    EntryNumber::AppendInt(out, lv);
    out += ',';
    EntryNumber::AppendInt(out, foodType);
    out += ',';
    EntryNumber::AppendInt(out, createTime);
    out += ',';
    EntryNumber::AppendInt(out, floorType);
    out += ',';
    EntryNumber::AppendInt(out, floorRotate);
    out += ',';
    EntryNumber::AppendInt(out, objType);
    return out;
}

std::optional<MapData> MapData::FromEntry(std::string_view entry) {
    std::array<std::string_view, ENTRY_FIELDS> f;
    if (!Split(entry, f)) return std::nullopt;
    MapData m;
    bool ok = EntryNumber::ParseInt(f[0], m.x) && EntryNumber::ParseInt(f[1], m.z) &&
              EntryNumber::ParseFloat(f[2], m.objx) && EntryNumber::ParseFloat(f[3], m.objz) &&
              EntryNumber::ParseInt(f[4], m.rotationy) && EntryNumber::ParseInt(f[5], m.type) &&
              EntryNumber::ParseExact(f[7], m.reapTime) && EntryNumber::ParseInt(f[8], m.lv) &&
              EntryNumber::ParseInt(f[9], m.foodType) && EntryNumber::ParseInt(f[10], m.createTime) &&
              EntryNumber::ParseInt(f[11], m.floorType) && EntryNumber::ParseInt(f[12], m.floorRotate) &&
              EntryNumber::ParseInt(f[13], m.objType);
    if (!ok) return std::nullopt;
    m.name = std::string(f[6]);
    return m;
}

std::string MapData::Mend() {
    std::string changed;
    auto note = [&](const char* field) {
        if (!changed.empty()) changed += ' ';
        changed += field;
    };
    auto keep = [&](const char* field, int32_t& value, int32_t lo, int32_t hi, int32_t fallback) {
        if (value >= lo && value <= hi) return;
        value = fallback;
        note(field);
    };
    // The obstacle stands somewhere on its own floor piece, which spans -3..0 locally.
    auto keepOffset = [&](const char* field, float& value) {
        if (value >= -3.0f && value <= 0.0f) return;
        value = -1.5f;
        note(field);
    };
    keepOffset("objx", objx);
    keepOffset("objz", objz);
    keep("rotationy", rotationy, 0, 359, 0);
    keep("type", type, TYPE_UNCLEARED, TYPE_OBJ, TYPE_UNCLEARED);
    keep("foodType", foodType, -1, Config::FOOD_SIZE - 1, -1);
    keep("objType", objType, -1, Config::OBJ_SIZE - 1, -1);
    if ((type == TYPE_FARM && foodType < 0) || (type == TYPE_OBJ && objType < 0)) {
        type = TYPE_CLEARED;
        note("type");
    }
    // A farm level is held to the levels a farm can have (a farm is at least level 1).
    const int32_t lowest = type == TYPE_FARM ? 1 : 0;
    if (lv < lowest || lv > Config::FARM_MAX_LV) {
        lv = lv < lowest ? lowest : Config::FARM_MAX_LV;
        note("lv");
    }
    if (!(reapTime >= 0 && reapTime <= double(UnixTime::LATEST) * 1000.0)) {
        reapTime = 0;
        note("reapTime");
    }
    keep("createTime", createTime, 0, UnixTime::LATEST, 0);
    keep("floorType", floorType, 1, 3, 1);
    keep("floorRotate", floorRotate, 0, 3, 0);
    return changed;
}

bool MapData::HasUnknownFarm() const {
    return type == TYPE_FARM && (foodType < 0 || foodType >= Config::FOOD_SIZE || lv < 1 || lv > Config::FARM_MAX_LV);
}

bool MapData::HasUnknownObj() const { return type == TYPE_OBJ && (objType < 0 || objType >= Config::OBJ_SIZE); }

bool MapData::PlainlyInRange(std::string_view entry) {
    const size_t size = entry.size();
    if (size < PLAIN_MIN) return false;
    const char* const begin = entry.data();
    const char* const end = begin + size;

    // From the back: objType, floorRotate, floorType, createTime, foodType, lv, reapTime. `q` is
    // one past the field in hand; every step that passes leaves it on the comma before that
    // field, and none looks before the entry.
    const char* q = end;
    // A kind: "-1", or one or two digits no greater than last.
    auto kind = [&](int32_t last, int32_t& value) {
        if (q - begin < 4) return false;
        if (q[-1] == '1' && q[-2] == '-') {
            value = -1;
            q -= 2;
        } else if (IsDigit(q[-1])) {
            const bool two = IsDigit(q[-2]);
            value = two ? (q[-2] - '0') * 10 + (q[-1] - '0') : q[-1] - '0';
            q -= two ? 2 : 1;
        } else {
            return false;
        }
        return *--q == ',' && value <= last;
    };
    // One digit lo..hi.
    auto digit = [&](int32_t lo, int32_t hi, int32_t& value) {
        if (q - begin < 3) return false;
        value = q[-1] - '0';
        q -= 2;
        return value >= lo && value <= hi && *q == ',';
    };
    // A time of 1 to `digits` digits, no later than latest (spelled with `digits` digits).
    auto time = [&](size_t digits, const char* latest) {
        if (q - begin >= 3 && q[-2] == ',' && IsDigit(q[-1])) {   // one digit: "0" on most tiles
            q -= 2;
            return true;
        }
        const size_t n = DigitsBefore(q, begin, digits + 1);   // never reaches before the entry
        if (n < 1 || n > digits || size_t(q - begin) <= n + 1 || (n == digits && !AtMost(q - n, latest, digits)))
            return false;
        q -= n + 1;
        return *q == ',';
    };
    int32_t objType = 0, floorRotate = 0, floorType = 0, foodType = 0, lv = 0;
    if (!kind(Config::OBJ_SIZE - 1, objType) || !digit(0, 3, floorRotate) || !digit(1, 3, floorType) ||
        !time(10, LATEST_SECONDS) || !kind(Config::FOOD_SIZE - 1, foodType) || !digit(0, Config::FARM_MAX_LV, lv) ||
        !time(13, LATEST_MS))
        return false;
    const char* const nameEnd = q;   // the comma after the name

    // From the front: the positions (anything but a comma: Mend never changes them, and an entry
    // whose position does not read is left as it is anyway), then objx, objz, rotationy, type.
    const char* p = begin;
    if (const uint64_t commas = Commas(Eight(begin)), second = commas & (commas - 1); second) {
        p += size_t(std::countr_zero(second)) / 8 + 1;   // both in the first eight bytes, the usual case
        if (p > nameEnd) return false;
    } else {
        for (int position = 0; position < 2; ++position) {
            while (p < nameEnd && *p != ',') ++p;
            if (p++ >= nameEnd) return false;
        }
    }
    // objx and objz. An offset looks at most 13 bytes ahead, and at least 14 follow the name:
    // with these margins no look passes the end.
    if (nameEnd - p < 8 || !(p = AfterOffset(p)) || nameEnd - p < 4 || !(p = AfterOffset(p))) return false;
    if (nameEnd - p < 4) return false;
    // rotationy: one to three digits.
    const unsigned d0 = unsigned(p[0] - '0'), d1 = unsigned(p[1] - '0'), d2 = unsigned(p[2] - '0');
    unsigned turn = 0;
    if (d0 > 9) return false;
    if (p[1] == ',') {
        turn = d0;
        p += 2;
    } else if (d1 > 9) {
        return false;
    } else if (p[2] == ',') {
        turn = d0 * 10 + d1;
        p += 3;
    } else if (d2 > 9 || p[3] != ',') {
        return false;
    } else {
        turn = d0 * 100 + d1 * 10 + d2;
        p += 4;
    }
    if (turn > 359 || nameEnd - p < 2) return false;
    const int32_t type = p[0] - '0';
    if (type < TYPE_UNCLEARED || type > TYPE_OBJ || p[1] != ',') return false;
    p += 2;
    // The name is the rest before nameEnd: anything without a comma.
    if (p > nameEnd || (p < nameEnd && std::memchr(p, ',', size_t(nameEnd - p)) != nullptr)) return false;

    if ((type == TYPE_FARM && foodType < 0) || (type == TYPE_OBJ && objType < 0)) return false;
    return lv >= (type == TYPE_FARM ? 1 : 0);
}

bool MapData::EntryPosition(std::string_view entry, int32_t& x, int32_t& z) {
    size_t first = entry.find(',');
    if (first == std::string_view::npos) return false;
    size_t second = entry.find(',', first + 1);
    std::string_view zText = entry.substr(first + 1,
                                          second == std::string_view::npos ? std::string_view::npos : second - first - 1);
    return EntryNumber::ParseInt(entry.substr(0, first), x) && EntryNumber::ParseInt(zText, z);
}

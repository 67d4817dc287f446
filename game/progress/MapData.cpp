#include "game/progress/MapData.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// The quick look over an entry (PlainlyInRange) sorts its bytes sixteen at a time into masks
// (one bit per byte) and takes almost no branch on what it finds: a tile entry's fields vary in
// length from entry to entry, and branches on them would mostly guess wrong.
constexpr size_t PLAIN_MIN = 16, PLAIN_MAX = 128;   // others take the full way

// One bit per byte of an entry, in two words.
struct Mask {
    uint64_t low = 0, high = 0;
    static Mask Below(size_t n) {   // bits [0, n)
        auto fill = [](size_t k) { return k >= 64 ? ~uint64_t(0) : (uint64_t(1) << k) - 1; };
        return {fill(n), fill(n > 64 ? n - 64 : 0)};
    }
    static Mask Bit(size_t n, bool set = true) {
        return {set && n < 64 ? uint64_t(1) << n : 0, set && n >= 64 ? uint64_t(1) << (n - 64) : 0};
    }
    Mask operator|(Mask o) const { return {low | o.low, high | o.high}; }
    Mask operator&(Mask o) const { return {low & o.low, high & o.high}; }
    Mask operator~() const { return {~low, ~high}; }
    bool None() const { return (low | high) == 0; }
};

// The commas and the digits of text (size PLAIN_MIN..PLAIN_MAX).
void SortBytes(const std::string& text, Mask& commas, Mask& digits) {
    const char* p = text.data();
    const size_t size = text.size();
    const size_t chunks = size <= 64 ? 4 : 8;
    for (size_t chunk = 0; chunk < chunks; ++chunk) {
        // A chunk that would run past the end is read as the last sixteen bytes, shifted back.
        const size_t at = std::min(chunk * 16, size - 16), shift = std::min<size_t>(chunk * 16 - at, 16);
#if defined(__SSE2__)
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
        const __m128i isDigit = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)),
                                              _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1)));
        const uint64_t comma = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(',')))) >> shift;
        const uint64_t digit = unsigned(_mm_movemask_epi8(isDigit)) >> shift;
#else
        uint64_t comma = 0, digit = 0;
        for (unsigned i = 0; i < 16; ++i) {
            comma |= uint64_t(p[at + i] == ',') << i;
            digit |= uint64_t(p[at + i] >= '0' && p[at + i] <= '9') << i;
        }
        comma >>= shift;
        digit >>= shift;
#endif
        uint64_t& commaWord = chunk < 4 ? commas.low : commas.high;
        uint64_t& digitWord = chunk < 4 ? digits.low : digits.high;
        commaWord |= comma << (16 * (chunk % 4));
        digitWord |= digit << (16 * (chunk % 4));
    }
}

// The value of the 1 to 3 digits at p.
int64_t Small(const char* p, size_t length) {
    const int64_t a = p[0] - '0', b = length > 1 ? p[1] - '0' : 0, c = length > 2 ? p[2] - '0' : 0;
    return length == 1 ? a : length == 2 ? a * 10 + b : a * 100 + b * 10 + c;
}
// The exactly `digits` digits at p spell no more than the ones of most.
bool AtMost(const char* p, const char* most, size_t digits) { return std::memcmp(p, most, digits) <= 0; }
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

bool MapData::PlainlyInRange(const std::string& entry) {
    const size_t size = entry.size();
    if (size < PLAIN_MIN || size > PLAIN_MAX) return false;
    Mask commas, digits;
    SortBytes(entry, commas, digits);
    // Where each field starts; one past the end closes the last. Exactly 13 commas.
    const Mask commaBits = commas;
    uint64_t low = commas.low, high = commas.high;
    std::array<size_t, ENTRY_FIELDS + 1> start;
    start[0] = 0;
    size_t field = 1;
    for (; low && field < ENTRY_FIELDS; low &= low - 1) start[field++] = 1 + size_t(std::countr_zero(low));
    for (; high && field < ENTRY_FIELDS; high &= high - 1) start[field++] = 65 + size_t(std::countr_zero(high));
    if (field < ENTRY_FIELDS || low || high) return false;
    start[ENTRY_FIELDS] = size + 1;
    auto length = [&](size_t field) { return start[field + 1] - start[field] - 1; };
    // No field from 2 on is empty but the name: no two commas in a row but around the name (and
    // position 1), and none at the end.
    const Mask pairs{commas.low & ((commas.low >> 1) | (commas.high << 63)), commas.high & (commas.high >> 1)};
    if (!(pairs & ~Mask::Bit(start[1] - 1) & ~Mask::Bit(start[6] - 1)).None() || start[ENTRY_FIELDS - 1] >= size)
        return false;
    bool ok = true;
    const char* p = entry.data();
    auto first = [&](size_t field) { return p[start[field]]; };

    // Every byte is a digit or a comma, but for the positions (0 and 1: Mend never changes them,
    // and an entry whose position does not read is left as it is anyway), the name (6), and a
    // minus or a point where an offset or a kind may have one.
    Mask allowed = Mask::Below(start[2]) | (Mask::Below(start[7] - 1) & ~Mask::Below(start[6]));
    for (size_t f : {2, 3, 9, 13}) allowed = allowed | Mask::Bit(start[f]);
    for (size_t f : {2, 3}) allowed = allowed | Mask::Bit(start[f] + 2, length(f) >= 3);
    ok &= (Mask::Below(size) & ~(digits | allowed | commaBits)).None();

    // An offset of -3..0: "0", "-3", or "-" and one digit 0..2 with up to 9 decimals after a
    // point; its float is within -3..0 however it rounds.
    auto offset = [&](size_t field) {
        const char* f = p + start[field];
        const size_t n = length(field);
        if (n == 1) return f[0] == '0';
        if (n == 2 && f[0] == '-' && f[1] == '3') return true;
        return f[0] == '-' && f[1] >= '0' && f[1] <= '2' && (n == 2 || (f[2] == '.' && n >= 4 && n <= 12));
    };
    // A kind: "-1", or one or two digits no greater than last.
    auto kind = [&](size_t field, int64_t last) {
        const char* f = p + start[field];
        const size_t n = length(field);
        if (f[0] == '-') return n == 2 && f[1] == '1';
        return n <= 2 && f[0] >= '0' && f[0] <= '9' && Small(f, n) <= last;
    };
    auto digit = [&](size_t field) { return length(field) == 1 ? int64_t(first(field) - '0') : -100; };
    ok &= offset(2) && offset(3);
    ok &= length(4) <= 3 && Small(p + start[4], length(4)) <= 359;
    const int64_t type = digit(5), lv = digit(8);
    ok &= type >= TYPE_UNCLEARED && type <= TYPE_OBJ;
    ok &= length(7) < 13 || (length(7) == 13 && AtMost(p + start[7], LATEST_MS, 13));
    ok &= kind(9, Config::FOOD_SIZE - 1) && kind(13, Config::OBJ_SIZE - 1);
    ok &= length(10) < 10 || (length(10) == 10 && AtMost(p + start[10], LATEST_SECONDS, 10));
    ok &= digit(11) >= 1 && digit(11) <= 3 && digit(12) >= 0 && digit(12) <= 3;
    ok &= !(type == TYPE_FARM && first(9) == '-') && !(type == TYPE_OBJ && first(13) == '-');
    return ok && lv >= (type == TYPE_FARM ? 1 : 0) && lv <= Config::FARM_MAX_LV;
}

bool MapData::EntryPosition(std::string_view entry, int32_t& x, int32_t& z) {
    size_t first = entry.find(',');
    if (first == std::string_view::npos) return false;
    size_t second = entry.find(',', first + 1);
    std::string_view zText = entry.substr(first + 1,
                                          second == std::string_view::npos ? std::string_view::npos : second - first - 1);
    return EntryNumber::ParseInt(entry.substr(0, first), x) && EntryNumber::ParseInt(zText, z);
}

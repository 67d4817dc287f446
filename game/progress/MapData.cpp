#include "game/progress/MapData.h"

#include <array>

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
}  // namespace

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

bool MapData::EntryPosition(std::string_view entry, int32_t& x, int32_t& z) {
    size_t first = entry.find(',');
    if (first == std::string_view::npos) return false;
    size_t second = entry.find(',', first + 1);
    std::string_view zText = entry.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
    return EntryNumber::ParseInt(entry.substr(0, first), x) && EntryNumber::ParseInt(zText, z);
}

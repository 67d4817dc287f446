/*
 * Writes a player record as an ordered JSON object and reads one back. Both directions walk
 * PlayerData::VisitSavedFields, which gives each key with a pointer to its member, and std::visit
 * then picks the ReadValue or WriteValue overload for the field's type. A field type without a
 * matching reader therefore does not compile. A refused value throws in the middle of the walk,
 * and the members read before it stay changed in the record.
 */
#include "tests/support/RecordNlohmannJson.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace {
using Json = nlohmann::ordered_json;

[[noreturn]] void BadMember(const char* key, const char* expected) {
    throw std::runtime_error(std::string("member ") + key + " is not " + expected);
}

template <typename Int>
Int ReadInteger(const Json& j, const char* key) {
    if (!j.is_number_integer()) BadMember(key, "an integer");
    if (j.is_number_unsigned()) {
        uint64_t value = j.get<uint64_t>();
        // Compared as unsigned, so large values can't wrap to negative ones: 300 is refused for a
        // uint8_t, and 2^63 for an int64_t.
        if (value > uint64_t(std::numeric_limits<Int>::max())) BadMember(key, "in range");
        return static_cast<Int>(value);
    }
    int64_t value = j.get<int64_t>();
    // An int64_t holds any value that gets here, so it needs no check. For a uint8_t, -1 is below
    // the minimum of 0 and refused.
    if constexpr (!std::is_same_v<Int, int64_t>) {
        if (value < int64_t(std::numeric_limits<Int>::min()) || value > int64_t(std::numeric_limits<Int>::max()))
            BadMember(key, "in range");
    }
    return static_cast<Int>(value);
}

void ReadValue(const Json& j, const char* key, bool& field) {
    if (!j.is_boolean()) BadMember(key, "true or false");
    field = j.get<bool>();
}
void ReadValue(const Json& j, const char* key, int32_t& field) { field = ReadInteger<int32_t>(j, key); }
void ReadValue(const Json& j, const char* key, int64_t& field) { field = ReadInteger<int64_t>(j, key); }
void ReadValue(const Json& j, const char* key, uint8_t& field) { field = ReadInteger<uint8_t>(j, key); }
void ReadValue(const Json& j, const char* key, float& field) {
    if (!j.is_number()) BadMember(key, "a number");
    double value = j.get<double>();
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused along with values like 1e39.
    if (!(std::fabs(value) <= std::numeric_limits<float>::max())) BadMember(key, "in range");
    field = static_cast<float>(value);
}
void ReadValue(const Json& j, const char* key, std::string& field) {
    if (!j.is_string()) BadMember(key, "a string");
    field = j.get_ref<const std::string&>();
}
template <typename T>
void ReadValue(const Json& j, const char* key, std::vector<T>& field) {
    if (!j.is_array()) BadMember(key, "a list");
    // Filled aside and moved in at the end, so a bad element leaves the field's old list as it
    // was.
    std::vector<T> list;
    list.reserve(j.size());
    for (const Json& element : j) ReadValue(element, key, list.emplace_back());
    field = std::move(list);
}

void ReadValue(const Json& j, const char* key, TileEntries& field) {
    std::vector<std::string> list;
    ReadValue(j, key, list);
    field.Assign(list.begin(), list.end());
}

void WriteValue(Json& j, float value) { j = value; }
void WriteValue(Json& j, const TileEntries& list) { j = list.ToStrings(); }
void WriteValue(Json& j, uint8_t value) { j = int(value); }
template <typename T>
void WriteValue(Json& j, const T& value) {
    j = value;
}
}   // namespace

void to_json(Json& j, const PlayerData& record) {
    j = Json::object();
    PlayerData::VisitSavedFields([&](const char* key, PlayerData::SavedMember member) {
        std::visit([&](auto field) { WriteValue(j[key], record.*field); }, member);
    });
}

void from_json(const Json& j, PlayerData& record) {
    if (!j.is_object()) throw std::runtime_error("the record is not a JSON object");
    PlayerData::VisitSavedFields([&](const char* key, PlayerData::SavedMember member) {
        auto it = j.find(key);
        if (it != j.end()) std::visit([&](auto field) { ReadValue(*it, key, record.*field); }, member);
    });
    record.ForgetMapIndex();
}

/*
 * Turns numbers into text and back with std::to_chars and std::from_chars, which ignore the
 * locale. The Append functions add to what the caller's string already holds. The Parse functions
 * all go through ParseWhole and store a result only on success.
 */
#include "game/persistence/EntryNumber.h"

#include <charconv>
#include <cmath>

namespace {
template <typename T>
bool ParseWhole(std::string_view text, T& value) {
    T parsed{};
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, parsed);
    // from_chars stops at the first character it cannot use: "12x" gives 12 with end before last,
    // and is refused.
    if (ec != std::errc() || end != last || first == last) return false;
    value = parsed;
    return true;
}
}   // namespace

void EntryNumber::AppendInt(std::string& out, int64_t value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void EntryNumber::AppendFloat(std::string& out, float value) {
    if (value == 0.0f) value = 0.0f;   // no "-0"
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    out.append(buffer, result.ptr);
}

void EntryNumber::AppendExact(std::string& out, double value) {
    if (value == 0.0) value = 0.0;
    // Tiny values are longer still: 5e-324 takes "0." and 324 decimals, 326 characters.
    char buffer[400];   // fixed notation of the largest double needs 309 digits
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    out.append(buffer, result.ptr);
}

bool EntryNumber::ParseInt(std::string_view text, int32_t& value) { return ParseWhole(text, value); }

bool EntryNumber::ParseFloat(std::string_view text, float& value) {
    float parsed = 0;
    if (!ParseWhole(text, parsed) || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

bool EntryNumber::ParseExact(std::string_view text, double& value) {
    double parsed = 0;
    // from_chars accepts "inf" and "nan", hence the extra test.
    if (!ParseWhole(text, parsed) || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

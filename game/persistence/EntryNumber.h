#pragma once
// Numbers inside the text entries of the save file (tile and bait entries): integers in plain
// decimal, floats in the general format with at most 7 significant digits, exact decimals for
// millisecond times; always "." as the decimal separator and no grouping, whatever the process
// locale. Reading accepts the same forms and exponent notation.
#include <cstdint>
#include <string>
#include <string_view>

class EntryNumber {
public:
    static void AppendInt(std::string& out, int64_t value);
    static void AppendFloat(std::string& out, float value);
    // The shortest decimal text that reads back as exactly the same value, never in exponent form.
    static void AppendExact(std::string& out, double value);

    // The whole text must be the number; false (value unchanged) otherwise.
    static bool ParseInt(std::string_view text, int32_t& value);
    static bool ParseFloat(std::string_view text, float& value);
    static bool ParseExact(std::string_view text, double& value);
};

/*
 * Checks FormatNumber against a table of patterns, arguments and expected strings: grouping,
 * padding, rounding, percent, hex, alignment, escaped braces and arguments that are missing or not
 * numbers.
 */
#include <gtest/gtest.h>

#include "engine/ui/NumberFormat.h"

TEST(NumberFormat, PatternsTheGameUses) {
    struct Case {
        std::string got, expected;
    };
    // The calls run while the table is built. The lowest int64_t is written as a subtraction
    // because its magnitude does not fit a signed literal before the minus applies. Values such as
    // 2.5, 0.25, 0.125 and 99.5 are exact in binary, so they are true ties and really test
    // rounding away from zero: 0.125 with two decimals gives 0.13. A value that rounds to zero
    // loses its sign, as -0.4 shows.
    const Case cases[] = {
        {FormatNumber("{0:#,0}", 1234567), "1,234,567"},
        {FormatNumber("{0:#,0}", 0), "0"},
        {FormatNumber("{0:#,0}", 999), "999"},
        {FormatNumber("{0:#,0}", 1000), "1,000"},
        {FormatNumber("{0:#,0}", -12345), "-12,345"},
        {FormatNumber("{0:#,0}", 2147483647), "2,147,483,647"},
        {FormatNumber("{0:#,0}", int64_t(-9223372036854775807LL - 1)), "-9,223,372,036,854,775,808"},
        {FormatNumber("{0:#,0}", 12345.5f), "12,346"},   // a counting label mid-way, rounded
        {FormatNumber("{0:#,0}", 2.5), "3"},             // halves go away from zero
        {FormatNumber("{0:#,0}", -0.4), "0"},
        {FormatNumber("{0:#,##0}", 15000), "15,000"},
        {FormatNumber("+{0:#,0}", 1500), "+1,500"},
        {FormatNumber("usa_{0:D2}", 7), "usa_07"},
        {FormatNumber("Player/usa_{0:D2}", 19), "Player/usa_19"},
        {FormatNumber("o_{0:D2}_{1}", 3, 2), "o_03_2"},
        {FormatNumber("{0:D2}", 123), "123"},
        {FormatNumber("{0:D2}", -5), "-05"},
        {FormatNumber("{0}", 42), "42"},
        {FormatNumber("{0}", 0.1f), "0.1"},   // a float's own shortest form
        {FormatNumber("{0}", 59.5), "59.5"},
        {FormatNumber("{0}", 1e20), "100000000000000000000"},
        {FormatNumber("{0} / {1}({2}%)", 7, 20, 35), "7 / 20(35%)"},
        {FormatNumber("{0:N0}", 1234.5), "1,235"},
        {FormatNumber("{0:N2}", 1234.5), "1,234.50"},
        {FormatNumber("{0:F1}", 0.25), "0.3"},
        {FormatNumber("{0:F2}", 0.125), "0.13"},
        {FormatNumber("{0:F0}", 99.5f), "100"},
        {FormatNumber("{0:0.00}", 3.14159), "3.14"},
        {FormatNumber("{0:0.##}", 2.5), "2.5"},
        {FormatNumber("{0:0.##}", 2.0), "2"},
        {FormatNumber("{0:#.##}", 0.5), ".5"},
        {FormatNumber("{0:000}", 7), "007"},
        {FormatNumber("{0:0%}", 0.35), "35%"},
        {FormatNumber("{0:X4}", 255), "00FF"},
        {FormatNumber("{0,5}|{1,-4}|", 42, "ab"), "   42|ab  |"},
        {FormatNumber("{{{0}}}", 1), "{1}"},
        {FormatNumber("{0} {1}", "x"), "x {1}"},   // a missing argument stays as written
        {FormatNumber("{0:#,0}", "text"), "text"},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the printed
    // strings identify the row.
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

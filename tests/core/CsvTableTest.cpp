/*
 * Feeds small texts to the CSV reader and checks the fields, the line number kept for each row and
 * the wording of the errors. Texts are parsed directly, except in the last test, which reads a
 * real file from a temp directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/CsvTable.h"
#include "tests/support/TempDataDir.h"

namespace {
const std::vector<std::string> COLUMNS{"key", "a", "b"};

// Gives an empty text when parsing succeeds, so a case that wrongly parses fails the search for
// its fragment. Exceptions other than TableError pass through and fail the test.
std::string ErrorOf(const std::string& text) {
    try {
        CsvTable::Parse(text, "Sample.csv", COLUMNS);
    } catch (const TableError& e) {
        return e.what();
    }
    return "";
}
}   // namespace

TEST(CsvTable, ReadsQuotedFieldsAsRfc4180) {
    // Mixes a byte order mark, both kinds of line end, an empty line that yields no row, and a
    // last row with no line end.
    const std::string text =
        "\xEF\xBB\xBFkey,a,b\r\n"
        "k1,plain,\"with, comma\"\r\n"
        "k2,\"say \"\"hi\"\"\",\"two\r\nlines\"\n"
        "k3,back\\nslash,\n"
        "\n"
        "k4,\"\",\"\u3046\u3055\u304e\"";
    CsvTable t = CsvTable::Parse(text, "Sample.csv", COLUMNS);
    ASSERT_EQ(t.Rows().size(), 4u);
    EXPECT_EQ(t.Rows()[0].fields, (std::vector<std::string>{"k1", "plain", "with, comma"}));
    // The CRLF inside the quotes comes out as a single \n.
    EXPECT_EQ(t.Rows()[1].fields, (std::vector<std::string>{"k2", "say \"hi\"", "two\nlines"}));
    EXPECT_EQ(t.Rows()[2].fields, (std::vector<std::string>{"k3", "back\\nslash", ""}));   // left for the table
    EXPECT_EQ(t.Rows()[3].fields, (std::vector<std::string>{"k4", "", "\u3046\u3055\u304e"}));
    EXPECT_EQ(t.Rows()[2].line, 5);   // the quoted line break of k2 counts
    EXPECT_EQ(t.Rows()[3].line, 7);
}

TEST(CsvTable, MalformedTablesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    // A quote left open is reported at the line where its row starts, not at the end of the text.
    const Case cases[] = {
        {"", "Sample.csv:1: the header line is missing"},
        {"key,a\nk,1\n", "Sample.csv:1: header is missing the field \"b\""},
        {"key,b,a\n", "Sample.csv:1: header field 2 is \"b\", expected \"a\""},
        {"key,a,b,c\n", "Sample.csv:1: header has an unknown field \"c\""},
        {"key,a,b\nk1,1,2\nk2,1\n", "Sample.csv:3: row has 2 fields, expected 3"},
        {"key,a,b\nk1,1,2,3\n", "Sample.csv:2: row has 4 fields, expected 3"},
        {"key,a,b\nk1,x\"y\",2\n", "Sample.csv:2: quote inside an unquoted field"},
        {"key,a,b\nk1,\"x\"y,2\n", "Sample.csv:2: text after a closing quote"},
        {"key,a,b\nk1,1,2\nk2,\"open,2\n", "Sample.csv:3: quoted field is never closed"},
        {"key,a,b\nk1,\xC3\x28,2\n", "Sample.csv:2: text is not UTF-8"},
    };
    for (const Case& c : cases) EXPECT_NE(ErrorOf(c.text).find(c.fragment), std::string::npos) << ErrorOf(c.text);
}

TEST(CsvTable, MissingFileIsATableError) {
    TempDataDir dir("csv");
    std::string path = (dir.Path() / "Good.csv").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it.
    std::ofstream(path) << "key,a,b\nk,1,2\n";
    EXPECT_EQ(CsvTable::Load(path, COLUMNS).Rows().size(), 1u);
    EXPECT_THROW(CsvTable::Load((dir.Path() / "Absent.csv").string(), COLUMNS), TableError);
}

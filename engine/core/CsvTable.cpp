/*
 * Turns CSV text into a checked table in one pass over the bytes, then compares the header and the
 * row widths with the expected columns. Load only reads the file and hands its text to Parse.
 * Parse checks the encoding before it splits anything, collects raw records with their starting
 * lines, and builds rows only once the header has matched. A fault throws at once, so a caller
 * never receives a partial table.
 */
#include "engine/core/CsvTable.h"

#include <fstream>
#include <sstream>
#include <string_view>

namespace {

[[noreturn]] void Fail(const std::string& name, int line, const std::string& what) {
    throw TableError(name + ":" + std::to_string(line) + ": " + what);
}

// Index of the first byte that does not start a well-formed UTF-8 sequence, or npos.
size_t FirstBadUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes. A stray continuation byte
        // such as 0x80 matches no pattern and gives 0.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // 0xC0 and 0xC1 could only start overlong forms. The size test also keeps the reads of the
        // following bytes inside the string.
        if (len == 0 || (len == 2 && c < 0xC2) || i + len > s.size()) return i;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return i;
        if (len == 3) {
            unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
            if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0)) return i;   // overlong, surrogate
        } else if (len == 4) {
            unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
            // F0 90 starts at U+10000 and F4 8F ends at U+10FFFF; anything outside that range is
            // refused.
            if ((c == 0xF0 && c1 < 0x90) || c > 0xF4 || (c == 0xF4 && c1 >= 0x90)) return i;
        }
        i += len;
    }
    return std::string::npos;
}

int LineOf(const std::string& s, size_t pos) {
    int line = 1;
    for (size_t i = 0; i < pos && i < s.size(); ++i)
        if (s[i] == '\n') ++line;
    return line;
}

}   // namespace

CsvTable CsvTable::Parse(const std::string& input, const std::string& name, const std::vector<std::string>& columns) {
    std::string_view text(input);
    // Left in place, the mark would become part of the first header name and the comparison would
    // fail.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);   // byte order mark
    std::string body(text);
    if (size_t bad = FirstBadUtf8(body); bad != std::string::npos) Fail(name, LineOf(body, bad), "text is not UTF-8");

    CsvTable table;
    table._name = name;

    std::vector<std::vector<std::string>> records;
    std::vector<int> recordLines;
    std::vector<std::string> fields;
    std::string field;
    int line = 1, recordLine = 1;
    size_t i = 0;
    const size_t n = body.size();
    bool recordOpen = false;   // something of the current record has been read

    // Closes the last field and then the record, so "a," gives two fields, the second empty. A
    // line holding only "" is kept as one empty field, because the quote has set recordOpen.
    auto endRecord = [&]() {
        fields.push_back(std::move(field));
        field.clear();
        // A line holding nothing at all is skipped (blank lines, the file's last line break).
        if (!(fields.size() == 1 && fields[0].empty() && !recordOpen)) {
            records.push_back(std::move(fields));
            recordLines.push_back(recordLine);
        }
        fields.clear();
        recordOpen = false;
    };

    while (i < n) {
        char c = body[i];
        if (c == '"') {
            if (!field.empty()) Fail(name, line, "quote inside an unquoted field");
            recordOpen = true;
            ++i;
            bool closed = false;
            while (i < n) {
                char q = body[i];
                if (q == '"') {
                    // A doubled quote stands for one: "a""b" in the file reads as a"b.
                    if (i + 1 < n && body[i + 1] == '"') {
                        field.push_back('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                if (q == '\n') ++line;
                // Only the CR is dropped; the LF is handled on the next pass, which also counts
                // the line.
                if (q == '\r' && i + 1 < n && body[i + 1] == '\n') {   // CRLF inside quotes reads as LF
                    ++i;
                    continue;
                }
                field.push_back(q);
                ++i;
            }
            // Reported at the record's first line, since by now line has run on to the end of the
            // text.
            if (!closed) Fail(name, recordLine, "quoted field is never closed");
            // The separator is only checked here; the outer loop consumes it and ends the field or
            // record.
            if (i < n && body[i] != ',' && body[i] != '\n' && !(body[i] == '\r' && i + 1 < n && body[i + 1] == '\n') &&
                body[i] != '\r')
                Fail(name, line, "text after a closing quote");
            continue;
        }
        if (c == ',') {
            fields.push_back(std::move(field));
            field.clear();
            recordOpen = true;
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < n && body[i + 1] == '\n') ++i;
            ++i;
            endRecord();
            // Counted after endRecord, which must still see the line where the finished record
            // began.
            ++line;
            recordLine = line;
            continue;
        }
        field.push_back(c);
        recordOpen = true;
        ++i;
    }
    // Closes a last record that has no line break. recordOpen covers text ending in a comma, where
    // field is empty but still counts.
    if (recordOpen || !field.empty()) endRecord();

    if (records.empty()) Fail(name, 1, "the header line is missing");
    const auto& header = records.front();
    for (size_t k = 0; k < columns.size(); ++k) {
        // Tested before the comparison below, so header[k] is in range.
        if (k >= header.size()) Fail(name, recordLines.front(), "header is missing the field \"" + columns[k] + "\"");
        if (header[k] != columns[k])
            Fail(name, recordLines.front(),
                 "header field " + std::to_string(k + 1) + " is \"" + header[k] + "\", expected \"" + columns[k] + "\"");
    }
    if (header.size() > columns.size())
        Fail(name, recordLines.front(), "header has an unknown field \"" + header[columns.size()] + "\"");
    table._columns = header;

    for (size_t r = 1; r < records.size(); ++r) {
        // After this check each row has one field per column, so a column's position is a valid
        // index into any row's fields.
        if (records[r].size() != columns.size())
            Fail(name, recordLines[r],
                 "row has " + std::to_string(records[r].size()) + " fields, expected " + std::to_string(columns.size()));
        table._rows.push_back(Row{std::move(records[r]), recordLines[r]});
    }
    return table;
}

CsvTable CsvTable::Load(const std::string& path, const std::vector<std::string>& columns) {
    // Binary mode passes line endings through unchanged for Parse to handle.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw TableError(path + ": cannot open the table file");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw TableError(path + ": cannot read the table file");
    return Parse(text.str(), path, columns);
}

/*
 * Appends JSON text to _out as the calls come, without building a tree. _hasItems holds one flag
 * per open object or list, telling whether the next item needs a comma, and _afterKey marks that a
 * name is waiting for its value. Every value and key passes through BeforeValue, which alone
 * places commas. The caller must pair each Begin with its End and follow each Key with one value;
 * nothing here checks this.
 */
#include "game/persistence/JsonWriter.h"

#include <charconv>
#include <cmath>

namespace {
// Length of the valid UTF-8 sequence at s[i], 0 when it is not valid.
size_t Utf8Length(std::string_view s, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    // Each branch compares this with the length it needs before touching later bytes, so a
    // sequence cut short at the end gives 0.
    size_t left = s.size() - i;
    auto cont = [&](size_t k) { return (byte(i + k) & 0xC0) == 0x80; };
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return left >= 2 && cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (left < 3 || !cont(1) || !cont(2)) return 0;
        unsigned char c1 = byte(i + 1);
        if (c == 0xE0 && c1 < 0xA0) return 0;   // overlong
        if (c == 0xED && c1 > 0x9F) return 0;   // surrogates
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (left < 4 || !cont(1) || !cont(2) || !cont(3)) return 0;
        unsigned char c1 = byte(i + 1);
        if (c == 0xF0 && c1 < 0x90) return 0;   // overlong
        if (c == 0xF4 && c1 > 0x8F) return 0;   // beyond U+10FFFF
        return 4;
    }
    return 0;
}
}   // namespace

// Copies plain ASCII in whole runs and handles every other byte or sequence singly. The output is
// always valid UTF-8, whatever bytes come in, and JsonReader accepts it.
void JsonWriter::AppendEscaped(std::string& out, std::string_view value) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    size_t i = 0;
    while (i < value.size()) {
        unsigned char c = static_cast<unsigned char>(value[i]);
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            size_t run = i + 1;
            while (run < value.size()) {
                unsigned char d = static_cast<unsigned char>(value[run]);
                if (d < 0x20 || d >= 0x80 || d == '"' || d == '\\') break;
                ++run;
            }
            out.append(value.data() + i, run - i);
            i = run;
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                ++i;
                continue;
            case '\\':
                out += "\\\\";
                ++i;
                continue;
            case '\n':
                out += "\\n";
                ++i;
                continue;
            case '\r':
                out += "\\r";
                ++i;
                continue;
            case '\t':
                out += "\\t";
                ++i;
                continue;
            case '\b':
                out += "\\b";
                ++i;
                continue;
            case '\f':
                out += "\\f";
                ++i;
                continue;
            default: break;
        }
        if (c < 0x20) {
            out += "\\u00";
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
            ++i;
            continue;
        }
        size_t len = Utf8Length(value, i);
        if (len == 0) {
            out += "\xEF\xBF\xBD";   // U+FFFD for a byte that starts no valid sequence
            // Only one byte is skipped, so a valid character right after a broken one survives. A
            // lone E2 82 gives two replacement characters.
            ++i;
        } else {
            out.append(value.data() + i, len);
            i += len;
        }
    }
    out += '"';
}

void JsonWriter::BeforeValue() {
    // The comma was settled when the key was written, so its value gets none.
    if (_afterKey) {
        _afterKey = false;
        return;
    }
    // At the top level no container is open, and no comma is written.
    if (!_hasItems.empty()) {
        if (_hasItems.back()) _out += ',';
        _hasItems.back() = true;
    }
}

void JsonWriter::BeginObject() {
    BeforeValue();
    _out += '{';
    _hasItems.push_back(false);
}

void JsonWriter::EndObject() {
    _out += '}';
    // Uncovers the flag of the enclosing container, which BeforeValue set when this object began.
    _hasItems.pop_back();
}

void JsonWriter::BeginArray() {
    BeforeValue();
    _out += '[';
    _hasItems.push_back(false);
}

void JsonWriter::EndArray() {
    _out += ']';
    _hasItems.pop_back();
}

void JsonWriter::Key(std::string_view key) {
    // Runs before _afterKey is set, so the key counts as the object's item and gets the comma.
    BeforeValue();
    AppendEscaped(_out, key);
    _out += ':';
    _afterKey = true;
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    _out += value ? "true" : "false";
}

void JsonWriter::Int(int64_t value) {
    BeforeValue();
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    _out.append(buffer, result.ptr);
}

void JsonWriter::Float(float value) {
    BeforeValue();
    if (!std::isfinite(value)) value = 0;   // JSON has no infinities
    if (value == 0) value = 0;              // no "-0"
    char buffer[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same float:
    // 0.1f becomes "0.1".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    _out.append(buffer, result.ptr);
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    AppendEscaped(_out, value);
}

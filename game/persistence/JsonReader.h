#pragma once
// A strict streaming reader of JSON text (RFC 8259) for the save file: no tree is built, the
// caller pulls members and values in the order they come. Strings must be valid UTF-8 and
// escapes well formed (paired surrogates); numbers follow the JSON grammar. Any deviation throws
// JsonReader::Error naming the byte offset. Unknown values of any depth are skipped without
// recursion.
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class JsonReader {
public:
    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    enum class Kind { Object, Array, String, Number, True, False, Null, End };

    explicit JsonReader(std::string_view text) : _text(text) {
        if (_text.starts_with("\xEF\xBB\xBF")) _pos = 3;   // a byte order mark from an editor
    }

    Kind Peek();   // the kind of the next value (skips white space)
    void BeginObject();
    // Reads the next member's key; false (and the closing brace consumed) when the object ends.
    bool NextMember(std::string& key);
    // The same without a copy, the key read as ReadStringView reads a string.
    bool NextMember(std::string_view& key, std::string& scratch);
    void BeginArray();
    // True when another element follows; false (closing bracket consumed) at the end.
    bool NextElement() {
        SkipSpace();
        if (_pos < _text.size() && _text[_pos] == ',' && !_stack.back().first) {
            ++_pos;
            SkipSpace();
            if (_pos < _text.size() && _text[_pos] == ']') FailExpected("a value after the comma");
            return true;
        }
        return NextElementSlow();
    }

    bool ReadBool();
    // A number written as an integer (no fraction or exponent) that fits in [min, max].
    int64_t ReadInteger(int64_t min, int64_t max) {
        SkipSpace();
        const char* const at = _text.data() + _pos;
        int64_t value = 0;
        const char* end = ShortInteger(at, _text.data() + _text.size(), value);
        if (!end || value < min || value > max) return ReadIntegerSlow(min, max);   // the full way, errors too
        _pos += size_t(end - at);
        _lastInteger = true;
        return value;
    }
    double ReadNumber();
    void ReadString(std::string& out);
    // The same without a copy: a view into the text when the string has no escapes, else of
    // scratch, decoded there. Valid while the text and scratch are.
    std::string_view ReadStringView(std::string& scratch) {
        SkipSpace();
        if (_pos < _text.size() && _text[_pos] == '"') {
            const size_t start = _pos + 1;
            const size_t run = PlainRunEnd(start);
            if (run < _text.size() && _text[run] == '"') {
                _pos = run + 1;
                return std::string_view(_text.data() + start, run - start);
            }
        }
        ReadString(scratch);
        return scratch;
    }
    // Whole lists, each element passed to add: integers as ReadInteger reads them, strings as
    // ReadStringView does. The compact text the game writes is read in one tight loop; anything
    // else (white space, an error) goes element by element.
    template <typename Add>
    void ReadIntegers(int64_t min, int64_t max, Add&& add);
    template <typename Add>
    void ReadStrings(std::string& scratch, Add&& add);
    void SkipValue();
    // Only white space may follow the top-level value.
    void Finish();

    bool LastNumberWasInteger() const { return _lastInteger; }
    size_t Offset() const { return _pos; }
    [[noreturn]] void Fail(const std::string& what) const;

private:
    void SkipSpace() {
        while (_pos < _text.size()) {
            const char c = _text[_pos];
            if (static_cast<unsigned char>(c) > ' ' || (c != ' ' && c != '\n' && c != '\r' && c != '\t')) return;
            ++_pos;
        }
    }
    char Next();
    void Expect(char c, const char* what) {
        SkipSpace();
        if (_pos >= _text.size() || _text[_pos] != c) FailExpected(what);
        ++_pos;
    }
    [[noreturn]] void FailExpected(const char* what) const;
    bool NextElementSlow();
    int64_t ReadIntegerSlow(int64_t min, int64_t max);
    static bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }
    // An integer of up to 18 digits at p that nothing after makes a fraction or a longer number:
    // its value and its end; null for anything else.
    static const char* ShortInteger(const char* p, const char* last, int64_t& value) {
        const bool negative = p < last && *p == '-';
        const char* const digits = p + (negative ? 1 : 0);
        p = digits;
        uint64_t magnitude = 0;
        if (p < last && *p == '0') {
            ++p;
        } else {
            if (last - p >= 8 && EightDigits(p, magnitude)) p += 8;
            while (p < last && IsDigit(*p) && p - digits < 18) magnitude = magnitude * 10 + uint64_t(*p++ - '0');
        }
        if (p == digits || (p < last && (*p == '.' || *p == 'e' || *p == 'E' || IsDigit(*p)))) return nullptr;
        value = negative ? -int64_t(magnitude) : int64_t(magnitude);
        return p;
    }
    // After the element that ends at p: p past the comma when another follows, null at the end
    // of the list (the bracket consumed and the list closed), or p itself when neither fits.
    const char* AfterCompactElement(const char* p, const char* last) {
        if (p < last && *p == ',' && p + 1 < last && *(p + 1) != ']' && static_cast<unsigned char>(*(p + 1)) > ' ')
            return p + 1;
        if (p < last && *p == ']') {
            _pos = size_t(p + 1 - _text.data());
            _stack.pop_back();
            return nullptr;
        }
        return p;
    }
    // Goes on element by element from p, the start of an element that the tight loop left.
    void ResumeAt(const char* p, bool first) {
        _pos = size_t(p - _text.data()) - (first ? 0 : 1);   // on the comma, when there was one
        _stack.back().first = first;
    }
    // The value of eight ASCII digits (the first the most significant); false when one is not a
    // digit.
    static bool EightDigits(const char* p, uint64_t& value) {
        if constexpr (std::endian::native != std::endian::little) return false;
        uint64_t bytes;
        std::memcpy(&bytes, p, 8);
        constexpr uint64_t ONES = 0x0101010101010101u, HIGH_NIBBLES = 0xF0F0F0F0F0F0F0F0u;
        if ((bytes & HIGH_NIBBLES) != ONES * 0x30 || ((bytes + ONES * 0x06) & HIGH_NIBBLES) != ONES * 0x30) return false;
        bytes -= ONES * 0x30;   // the first digit is in the lowest byte: pairs, then fours, then all
        bytes = (bytes * 10 + (bytes >> 8)) & 0x00FF00FF00FF00FFu;
        bytes = (bytes * 100 + (bytes >> 16)) & 0x0000FFFF0000FFFFu;
        value = (bytes * 10000 + (bytes >> 32)) & 0xFFFFFFFFu;
        return true;
    }
    void Literal(std::string_view word);
    std::string_view ScanNumber();           // the number's text, checked against the grammar
    size_t PlainRunEnd(size_t from) const;   // the first byte at or after from that ends a plain run
    void ScanString(std::string* out);
    uint32_t Hex4();

    struct Frame {
        bool isObject;
        bool first;   // no member or element read yet
    };
    std::string_view _text;
    size_t _pos = 0;
    std::vector<Frame> _stack;   // the open objects and lists
    bool _lastInteger = false;
};

template <typename Add>
void JsonReader::ReadIntegers(int64_t min, int64_t max, Add&& add) {
    BeginArray();
    const char* const last = _text.data() + _text.size();
    const char* p = _text.data() + _pos;
    bool first = true;
    if (p < last && *p == ']') {
        AfterCompactElement(p, last);
        return;
    }
    while (true) {
        int64_t value = 0;
        const char* end = ShortInteger(p, last, value);
        if (!end || value < min || value > max) break;
        const char* next = AfterCompactElement(end, last);
        if (next == end) break;
        add(value);
        if (!next) return;
        p = next;
        first = false;
    }
    ResumeAt(p, first);
    while (NextElement()) add(ReadInteger(min, max));
}

template <typename Add>
void JsonReader::ReadStrings(std::string& scratch, Add&& add) {
    BeginArray();
    const char* const text = _text.data();
    const char* const last = text + _text.size();
    const char* p = text + _pos;
    bool first = true;
    if (p < last && *p == ']') {
        AfterCompactElement(p, last);
        return;
    }
    while (p < last && *p == '"') {
        const size_t start = size_t(p + 1 - text);
        const size_t run = PlainRunEnd(start);
        if (run >= _text.size() || text[run] != '"') break;   // escapes or the end of the text
        const char* next = AfterCompactElement(text + run + 1, last);
        if (next == text + run + 1) break;
        add(std::string_view(text + start, run - start));
        if (!next) return;
        p = next;
        first = false;
    }
    ResumeAt(p, first);
    while (NextElement()) add(ReadStringView(scratch));
}

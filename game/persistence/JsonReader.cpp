/*
 * Walks the text once with a single position, _pos, and checks the grammar as it goes. Each open
 * object or list has a frame on _stack: the Begin functions push it, and NextMember or the
 * NextElement pair pops it on meeting the closing bracket. The caller must therefore read or skip
 * exactly one value after each true result, or the next call finds that value where it wants a
 * comma. Strings are crossed in plain runs found by PlainRunEnd, and ScanString deals with
 * whatever ends a run. Errors leave through Fail as exceptions.
 */
#include "game/persistence/JsonReader.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// Bytes that end a plain run inside a string: the quote, the backslash, control characters and
// the start of every multi-byte UTF-8 sequence.
struct StringStops {
    // Indexed by the unsigned byte value; a plain char may be negative, so callers cast first.
    bool stop[256] = {};
    constexpr StringStops() {
        for (int c = 0; c < 0x20; ++c) stop[c] = true;
        for (int c = 0x80; c < 0x100; ++c) stop[c] = true;
        stop[int('"')] = stop[int('\\')] = true;
    }
};
constexpr StringStops STRING_STOPS;

// Eight bytes at a time: a mark in the top bit of every byte that is a string stop. Above the
// first real stop a byte may be marked falsely (a borrow), so only the lowest mark counts.
uint64_t StopMarks(uint64_t bytes) {
    constexpr uint64_t ONES = 0x0101010101010101u, TOPS = 0x8080808080808080u;
    // Subtracting 1 sets the top bit of a zero byte, and ~v drops bytes whose top bit was already
    // set. After the XOR a zero byte means a match. A false mark looks like this: in "# the quote
    // borrows from the next byte, and '#' XOR '"' is 1, so '#' is marked as well.
    auto zero = [](uint64_t v) { return (v - ONES) & ~v & TOPS; };
    const uint64_t below20 = (bytes - ONES * 0x20) & ~bytes & TOPS;
    return zero(bytes ^ (ONES * '"')) | zero(bytes ^ (ONES * '\\')) | below20 | (bytes & TOPS);
}
}   // namespace

// Returns the index of the first stop, or the size of the text when there is none. from must not
// exceed that size, because size - from is unsigned and would wrap round. The wide loops read only
// whole blocks inside the text and leave the tail to the byte loop.
size_t JsonReader::PlainRunEnd(size_t from) const {
    const char* text = _text.data();
    const size_t size = _text.size();
#if defined(__SSE2__)
    // Sixteen at a time. The compare is signed, so bytes from 0x80 up count as below 0x20.
    const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'), space = _mm_set1_epi8(0x20);
    while (size - from >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + from));
        const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                                           _mm_cmplt_epi8(bytes, space));
        // Bit i of the mask belongs to byte i, so the lowest set bit is the earliest stop.
        if (const unsigned marks = unsigned(_mm_movemask_epi8(stops))) return from + size_t(std::countr_zero(marks));
        from += 16;
    }
#endif
    // The first text byte must be the lowest byte of the word for the lowest mark to be the
    // earliest stop, so other byte orders use the plain loop.
    if constexpr (std::endian::native == std::endian::little) {
        while (size - from >= 8) {
            uint64_t bytes;
            std::memcpy(&bytes, text + from, 8);
            // A mark sits in bit 7 of its byte: a stop in the third byte sets bit 23, and 23 / 8
            // gives offset 2.
            if (uint64_t marks = StopMarks(bytes)) return from + size_t(std::countr_zero(marks) / 8);
            from += 8;
        }
    }
    while (from < size && !STRING_STOPS.stop[static_cast<unsigned char>(text[from])]) ++from;
    return from;
}

// The offset is the current position, which may lie past the offending character: after a bad
// escape, Next has already stepped over it.
void JsonReader::Fail(const std::string& what) const { throw Error(what + " at byte " + std::to_string(_pos)); }

char JsonReader::Next() {
    if (_pos >= _text.size()) Fail("unexpected end of text");
    return _text[_pos++];
}

void JsonReader::FailExpected(const char* what) const { Fail(std::string("expected ") + what); }

// Judges by the first character alone and consumes only white space, so "txt" is reported as True
// and fails later in Literal.
JsonReader::Kind JsonReader::Peek() {
    SkipSpace();
    if (_pos >= _text.size()) return Kind::End;
    switch (_text[_pos]) {
        case '{': return Kind::Object;
        case '[': return Kind::Array;
        case '"': return Kind::String;
        case 't': return Kind::True;
        case 'f': return Kind::False;
        case 'n': return Kind::Null;
        default: break;
    }
    char c = _text[_pos];
    if (c == '-' || (c >= '0' && c <= '9')) return Kind::Number;
    Fail("unexpected character");
}

void JsonReader::BeginObject() {
    Expect('{', "an object");
    _stack.push_back({true, true});
}

void JsonReader::BeginArray() {
    Expect('[', "a list");
    _stack.push_back({false, true});
}

bool JsonReader::NextMember(std::string& key) {
    std::string_view view;
    if (!NextMember(view, key)) return false;
    // key also serves as the scratch buffer. If the name had escapes, the view already points into
    // key and nothing is left to copy; otherwise it points into the text.
    if (view.data() != key.data()) key.assign(view);
    return true;
}

bool JsonReader::NextMember(std::string_view& key, std::string& scratch) {
    SkipSpace();
    Frame& frame = _stack.back();
    // The brace is tested before the comma, so "{}" ends at once. In {"a":1,} the comma is
    // consumed first, and the brace then fails as a missing member name.
    if (_pos < _text.size() && _text[_pos] == '}') {
        ++_pos;
        _stack.pop_back();
        return false;
    }
    if (!frame.first) Expect(',', "\",\" or \"}\"");
    frame.first = false;
    SkipSpace();
    if (_pos >= _text.size() || _text[_pos] != '"') Fail("expected a member name");
    key = ReadStringView(scratch);
    Expect(':', "\":\"");
    return true;
}

bool JsonReader::NextElementSlow() {
    SkipSpace();
    Frame& frame = _stack.back();
    // '\0' stands for the end of the text. An unclosed list fails below, or, straight after "[",
    // when the caller tries to read the element.
    const char c = _pos < _text.size() ? _text[_pos] : '\0';
    if (c == ']') {
        ++_pos;
        _stack.pop_back();
        return false;
    }
    // Nothing is consumed for the first element, so "[,1]" passes here and fails when the value is
    // read.
    if (frame.first) {
        frame.first = false;
        return true;
    }
    if (c != ',') FailExpected("\",\" or \"]\"");
    ++_pos;
    SkipSpace();
    if (_pos < _text.size() && _text[_pos] == ']') Fail("expected a value after the comma");
    return true;
}

void JsonReader::Literal(std::string_view word) {
    SkipSpace();
    // Only the word's own length is compared. In "truex" the x stays unread, for the next
    // structural check or Finish to refuse.
    if (_text.substr(_pos, word.size()) != word) Fail("unexpected word");
    _pos += word.size();
}

bool JsonReader::ReadBool() {
    Kind k = Peek();
    if (k == Kind::True) {
        Literal("true");
        return true;
    }
    if (k == Kind::False) {
        Literal("false");
        return false;
    }
    Fail("expected true or false");
}

// Moves _pos over one number without converting it, and records in _lastInteger whether it had
// neither fraction nor exponent.
std::string_view JsonReader::ScanNumber() {
    SkipSpace();
    const size_t start = _pos;
    auto digit = [&] { return _pos < _text.size() && _text[_pos] >= '0' && _text[_pos] <= '9'; };
    _lastInteger = true;
    if (_pos < _text.size() && _text[_pos] == '-') ++_pos;
    if (!digit()) Fail("expected a number");
    // A leading zero must stand alone: "012" ends after the 0, and the 1 is left over as
    // unexpected text.
    if (_text[_pos] == '0') {
        ++_pos;
    } else {
        while (digit()) ++_pos;
    }
    if (_pos < _text.size() && _text[_pos] == '.') {
        _lastInteger = false;
        ++_pos;
        if (!digit()) Fail("expected a digit after the point");
        while (digit()) ++_pos;
    }
    if (_pos < _text.size() && (_text[_pos] == 'e' || _text[_pos] == 'E')) {
        _lastInteger = false;
        ++_pos;
        if (_pos < _text.size() && (_text[_pos] == '+' || _text[_pos] == '-')) ++_pos;
        if (!digit()) Fail("expected an exponent");
        while (digit()) ++_pos;
    }
    return _text.substr(start, _pos - start);
}

// Takes over when ShortInteger gave up or the value was out of range. ReadInteger has not moved
// past the number by then, so it is scanned again from its start. Numbers of 19 digits come this
// way: 9223372036854775807 still fits, while one more makes from_chars report an overflow.
int64_t JsonReader::ReadIntegerSlow(int64_t min, int64_t max) {
    if (Peek() != Kind::Number) Fail("expected an integer");
    std::string_view text = ScanNumber();
    // The spelling decides, not the value: 1.0 and 1e3 are refused too.
    if (!_lastInteger) Fail("expected an integer, not " + std::string(text));
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
        Fail("integer " + std::string(text) + " out of range");
    return value;
}

double JsonReader::ReadNumber() {
    if (Peek() != Kind::Number) Fail("expected a number");
    // The grammar is checked first because from_chars is looser: alone it would take "-inf" or
    // "5.".
    std::string_view text = ScanNumber();
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        Fail("number " + std::string(text) + " out of range");
    return value;
}

uint32_t JsonReader::Hex4() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        char c = Next();
        value <<= 4;
        if (c >= '0' && c <= '9') value |= uint32_t(c - '0');
        else if (c >= 'a' && c <= 'f') value |= uint32_t(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') value |= uint32_t(c - 'A' + 10);
        else Fail("bad \\u escape");
    }
    return value;
}

// _pos must be on the opening quote. Each round takes a plain run, then the one stop that ended
// it: the closing quote, an escape or a multi-byte sequence. With a null out the string is checked
// just as strictly but not stored, which is how SkipValue uses it.
void JsonReader::ScanString(std::string* out) {
    ++_pos;   // the opening quote
    auto append = [&](const char* p, size_t n) {
        if (out) out->append(p, n);
    };
    auto appendCodePoint = [&](uint32_t cp) {
        if (!out) return;
        if (cp < 0x80) {
            *out += char(cp);
        } else if (cp < 0x800) {
            *out += char(0xC0 | (cp >> 6));
            *out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *out += char(0xE0 | (cp >> 12));
            *out += char(0x80 | ((cp >> 6) & 0x3F));
            *out += char(0x80 | (cp & 0x3F));
        } else {
            *out += char(0xF0 | (cp >> 18));
            *out += char(0x80 | ((cp >> 12) & 0x3F));
            *out += char(0x80 | ((cp >> 6) & 0x3F));
            *out += char(0x80 | (cp & 0x3F));
        }
    };
    // Past the end this yields 0, which is no continuation byte, so a sequence cut off by the end
    // of the text is refused without reading beyond it.
    auto byteAt = [&](size_t k) { return k < _text.size() ? static_cast<unsigned char>(_text[k]) : 0u; };
    auto cont = [&](size_t k) { return (byteAt(k) & 0xC0) == 0x80; };
    while (true) {
        const size_t run = PlainRunEnd(_pos);
        append(_text.data() + _pos, run - _pos);
        _pos = run;
        if (_pos >= _text.size()) Fail("unterminated string");
        unsigned char c = static_cast<unsigned char>(_text[_pos]);
        if (c == '"') {
            ++_pos;
            return;
        }
        if (c < 0x20) Fail("control character in a string");
        if (c == '\\') {
            ++_pos;
            char e = Next();
            switch (e) {
                case '"': append("\"", 1); break;
                case '\\': append("\\", 1); break;
                case '/': append("/", 1); break;
                case 'b': append("\b", 1); break;
                case 'f': append("\f", 1); break;
                case 'n': append("\n", 1); break;
                case 'r': append("\r", 1); break;
                case 't': append("\t", 1); break;
                case 'u': {
                    uint32_t cp = Hex4();
                    if (cp >= 0xDC00 && cp <= 0xDFFF) Fail("lone low surrogate");
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        if (Next() != '\\' || Next() != 'u') Fail("high surrogate without its low half");
                        uint32_t low = Hex4();
                        if (low < 0xDC00 || low > 0xDFFF) Fail("high surrogate without its low half");
                        // Each half carries ten bits. For D83D DE00: 0x10000 + (0x3D << 10) +
                        // 0x200 = 0x1F600.
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    appendCodePoint(cp);
                    break;
                }
                default: Fail("bad escape");
            }
            continue;
        }
        // A multi-byte UTF-8 sequence: checked strictly (no overlong forms, no surrogates).
        size_t len = 0;
        // C0 and C1 are left out because they could only start overlong forms; 80 to BF are
        // continuation bytes and cannot start a sequence.
        if (c >= 0xC2 && c <= 0xDF) {
            len = cont(_pos + 1) ? 2 : 0;
        } else if (c >= 0xE0 && c <= 0xEF) {
            unsigned char c1 = static_cast<unsigned char>(byteAt(_pos + 1));
            // E0 9F BF would be U+07FF, which fits in two bytes, and ED A0 80 would be the
            // surrogate U+D800; hence the limits on the second byte.
            bool ok = cont(_pos + 1) && cont(_pos + 2) && !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 > 0x9F);
            len = ok ? 3 : 0;
        } else if (c >= 0xF0 && c <= 0xF4) {
            unsigned char c1 = static_cast<unsigned char>(byteAt(_pos + 1));
            bool ok = cont(_pos + 1) && cont(_pos + 2) && cont(_pos + 3) && !(c == 0xF0 && c1 < 0x90) &&
                      !(c == 0xF4 && c1 > 0x8F);
            len = ok ? 4 : 0;
        }
        if (len == 0) Fail("invalid UTF-8 in a string");
        append(_text.data() + _pos, len);
        _pos += len;
    }
}

void JsonReader::ReadString(std::string& out) {
    SkipSpace();
    // Peek runs only when no quote is there. It throws by itself on a character that starts no
    // value.
    if ((_pos >= _text.size() || _text[_pos] != '"') && Peek() != Kind::String) Fail("expected a string");
    // ScanString only appends, so old content must go first. This also ends any view into the same
    // buffer from an earlier read.
    out.clear();
    ScanString(&out);
}

// Remembers the depth at entry and loops until the stack is back there, so the caller's own frames
// stay untouched. For [1,{"a":2}] it opens the list, skips 1, opens the object and skips 2; the
// inner loop then closes both, and the outer loop ends.
void JsonReader::SkipValue() {
    const size_t base = _stack.size();
    std::string scratch;
    do {
        switch (Peek()) {
            case Kind::Object: BeginObject(); break;
            case Kind::Array: BeginArray(); break;
            case Kind::String: ScanString(nullptr); break;
            case Kind::Number: ScanNumber(); break;
            case Kind::True: Literal("true"); break;
            case Kind::False: Literal("false"); break;
            case Kind::Null: Literal("null"); break;
            case Kind::End: Fail("unexpected end of text");
        }
        // Step to the next value still inside the skipped one, closing what has ended.
        while (_stack.size() > base) {
            // Names are still parsed and checked, then dropped.
            bool more = _stack.back().isObject ? NextMember(scratch) : NextElement();
            if (more) break;
        }
    } while (_stack.size() > base);
}

// The readers stop right after their own value, so the extra text in "{} x" goes unnoticed until
// this call.
void JsonReader::Finish() {
    SkipSpace();
    if (_pos != _text.size()) Fail("unexpected text after the end");
}

#pragma once
// A strict streaming reader of JSON text (RFC 8259) for the save file: no tree is built, the
// caller pulls members and values in the order they come. Strings must be valid UTF-8 and
// escapes well formed (paired surrogates); numbers follow the JSON grammar. Any deviation throws
// JsonReader::Error naming the byte offset. Unknown values of any depth are skipped without
// recursion.
#include <cstdint>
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

    explicit JsonReader(std::string_view text) : _text(text) {}

    Kind Peek();                      // the kind of the next value (skips white space)
    void BeginObject();
    // Reads the next member's key; false (and the closing brace consumed) when the object ends.
    bool NextMember(std::string& key);
    void BeginArray();
    // True when another element follows; false (closing bracket consumed) at the end.
    bool NextElement();

    bool ReadBool();
    // A number written as an integer (no fraction or exponent) that fits in [min, max].
    int64_t ReadInteger(int64_t min, int64_t max);
    double ReadNumber();
    void ReadString(std::string& out);
    void SkipValue();
    // Only white space may follow the top-level value.
    void Finish();

    bool LastNumberWasInteger() const { return _lastInteger; }
    size_t Offset() const { return _pos; }
    [[noreturn]] void Fail(const std::string& what) const;

private:
    void SkipSpace();
    char Next();
    void Expect(char c, const char* what);
    void Literal(std::string_view word);
    std::string_view ScanNumber();   // the number's text, checked against the grammar
    void ScanString(std::string* out);
    uint32_t Hex4();

    struct Frame {
        bool isObject;
        bool first;                   // no member or element read yet
    };
    std::string_view _text;
    size_t _pos = 0;
    std::vector<Frame> _stack;        // the open objects and lists
    bool _lastInteger = false;
};

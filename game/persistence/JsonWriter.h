#pragma once
// Writes compact JSON text: members and elements are separated automatically. Strings are
// written as UTF-8 with the required escapes; a byte sequence that is not valid UTF-8 becomes
// U+FFFD, so that everything written reads back with JsonReader.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view key);
    void Bool(bool value);
    void Int(int64_t value);
    void Float(float value);   // shortest text that reads back as the same float
    void String(std::string_view value);

    const std::string& Text() const { return _out; }
    std::string Take() { return std::move(_out); }
    void Reserve(size_t bytes) { _out.reserve(bytes); }

    static void AppendEscaped(std::string& out, std::string_view value);

private:
    void BeforeValue();
    std::string _out;
    std::vector<bool> _hasItems;   // per open container: something was written in it
    bool _afterKey = false;
};

#pragma once
// Composite formats for texts: "{0}", "{0:#,0}" (thousands separators: 1234567 → "1,234,567"),
// "{0:D2}" (at least two digits: 7 → "07"), "o_{0:D2}_{1}", "{0:N1}", "{0:F2}", "{0:0.##}",
// "{0,5}" (right-aligned in five characters), "{{" and "}}" for braces.
//   FormatNumber("{0:#,0}", 1234567)          → "1,234,567"
//   FormatNumber("o_{0:D2}_{1}", 3, 1)         → "o_03_1"
// The separators are always "," and "." whatever the device's region. Rounding of fractions is
// half away from zero on the number's shortest decimal form (2.5 → "3", 0.125 → "0.13" with two
// places). Supported specifiers: custom patterns of 0 # , . (with literal text around them, and
// % multiplying by 100), D, N, F, X (each with an optional digit count), G or none (shortest form).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class FormatArg {
public:
    enum class Kind { Integer, Float, Double, String };

    FormatArg(int v) : _kind(Kind::Integer), _i(v) {}
    FormatArg(long v) : _kind(Kind::Integer), _i(v) {}
    FormatArg(long long v) : _kind(Kind::Integer), _i(v) {}
    FormatArg(unsigned v) : _kind(Kind::Integer), _i(int64_t(v)) {}
    FormatArg(unsigned long v) : _kind(Kind::Integer), _i(int64_t(v)) {}
    FormatArg(unsigned long long v) : _kind(Kind::Integer), _i(int64_t(v)) {}
    FormatArg(float v) : _kind(Kind::Float), _d(v), _f(v) {}
    FormatArg(double v) : _kind(Kind::Double), _d(v) {}
    FormatArg(const char* s) : _kind(Kind::String), _s(s ? s : "") {}
    FormatArg(std::string_view s) : _kind(Kind::String), _s(s) {}
    FormatArg(const std::string& s) : _kind(Kind::String), _s(s) {}

    Kind GetKind() const { return _kind; }
    int64_t Integer() const { return _i; }
    double Double() const { return _d; }
    float Float() const { return _f; }
    std::string_view String() const { return _s; }

private:
    Kind _kind;
    int64_t _i = 0;
    double _d = 0;
    float _f = 0;
    std::string_view _s;
};

class NumberFormat {
public:
    // A composite pattern with its arguments; a reference to a missing argument stays as written.
    static std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args);
    // One value with one specifier ("#,0", "D2", ""...).
    static std::string FormatValue(const FormatArg& value, std::string_view format);
};

template <class... Args>
std::string FormatNumber(std::string_view pattern, const Args&... args) {
    return NumberFormat::Format(pattern, {FormatArg(args)...});
}

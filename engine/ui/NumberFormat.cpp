/*
 * Turns values into text by editing strings of decimal digits, so rounding and scaling add no
 * binary error. Format scans the pattern and passes each valid item to FormatValue, which chooses
 * between the shortest form, a letter specifier and a custom pattern. For the last two, a number
 * usually becomes a Digits, which Round, MultiplyBy100 and Group work on before Sign supplies the
 * minus. Nothing is kept between calls.
 */
#include "engine/ui/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace {
// A number as decimal digits of its magnitude.
struct Digits {
    bool negative = false;
    std::string whole = "0";
    std::string fraction;
};

Digits FromInteger(int64_t v) {
    Digits d;
    d.negative = v < 0;
    // Negating in unsigned arithmetic also covers the lowest int64_t, whose magnitude
    // 9223372036854775808 doesn't fit the signed type.
    uint64_t mag = d.negative ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    d.whole = std::to_string(mag);
    return d;
}

// A template so that a float keeps its own shortest digits: 0.1f gives "0.1", while widened to
// double it would give "0.10000000149011612". The value must be finite, since "inf" or "nan" would
// land in whole as if they were digits; callers deal with those first.
template <class T>
Digits FromFloating(T v) {
    Digits d;
    d.negative = std::signbit(v);
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, std::abs(v), std::chars_format::fixed);
    std::string s(buf, res.ptr);
    size_t dot = s.find('.');
    d.whole = dot == std::string::npos ? s : s.substr(0, dot);
    if (dot != std::string::npos) d.fraction = s.substr(dot + 1);
    if (d.whole.empty()) d.whole = "0";
    return d;
}

Digits FromArg(const FormatArg& a) {
    switch (a.GetKind()) {
        case FormatArg::Kind::Integer: return FromInteger(a.Integer());
        case FormatArg::Kind::Float: return FromFloating(a.Float());
        default: return FromFloating(a.Double());
    }
}

bool IsZero(const Digits& d) {
    for (char c : d.whole)
        if (c != '0') return false;
    for (char c : d.fraction)
        if (c != '0') return false;
    return true;
}

// Keeps `places` fraction digits, rounding half away from zero.
void Round(Digits& d, int places) {
    if (int(d.fraction.size()) <= places) {
        d.fraction.append(size_t(places) - d.fraction.size(), '0');
        return;
    }
    // The first dropped digit decides alone, as later ones can't bring the rest below half. The
    // carry then runs leftwards: 9.996 to two places turns "99" into "00", then "9" into "0", and
    // the final insert makes it 10.00.
    bool up = d.fraction[size_t(places)] >= '5';
    d.fraction.resize(size_t(places));
    if (!up) return;
    for (size_t i = d.fraction.size(); i-- > 0;) {
        if (d.fraction[i] != '9') {
            ++d.fraction[i];
            return;
        }
        d.fraction[i] = '0';
    }
    for (size_t i = d.whole.size(); i-- > 0;) {
        if (d.whole[i] != '9') {
            ++d.whole[i];
            return;
        }
        d.whole[i] = '0';
    }
    d.whole.insert(d.whole.begin(), '1');
}

// Moves two digits across the point instead of multiplying: 0.07 goes from "0" and "07" to "007",
// then "7". Leading zeros are stripped down to at most a single "0", which Custom compares
// against.
void MultiplyBy100(Digits& d) {
    for (int k = 0; k < 2; ++k) {
        char c = d.fraction.empty() ? '0' : d.fraction[0];
        if (!d.fraction.empty()) d.fraction.erase(0, 1);
        d.whole.push_back(c);
    }
    size_t nz = d.whole.find_first_not_of('0');
    d.whole = nz == std::string::npos ? "0" : d.whole.substr(nz);
}

std::string Group(const std::string& whole) {
    std::string out;
    int n = int(whole.size());
    for (int i = 0; i < n; ++i) {
        out.push_back(whole[size_t(i)]);
        // The comma depends on how many digits remain: in "1234567" it follows the 1 (6 left) and
        // the 4 (3 left). The input must be digits without a sign.
        int left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out.push_back(',');
    }
    return out;
}

// Call it after rounding: -0.004 with two places has become 0.00 by then and gets no minus.
std::string Sign(const Digits& d) { return d.negative && !IsZero(d) ? "-" : ""; }

std::string Shortest(const FormatArg& a) {
    switch (a.GetKind()) {
        case FormatArg::Kind::String: return std::string(a.String());
        case FormatArg::Kind::Integer: return std::to_string(a.Integer());
        default: break;
    }
    double v = a.Double();
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto res = a.GetKind() == FormatArg::Kind::Float ? std::to_chars(buf, buf + sizeof buf, a.Float())
                                                     : std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, res.ptr);
    // Large and small values keep the plain form the way the game shows them ("1E+15" style
    // is not wanted for amounts).
    if (s.find('e') != std::string::npos) {
        // The exponent form is rebuilt from fixed digits, so 1e-7 becomes "0.0000001" and 1e20 is
        // written out with its twenty zeros.
        Digits d = FromArg(a);
        size_t nz = d.fraction.find_last_not_of('0');
        d.fraction = nz == std::string::npos ? "" : d.fraction.substr(0, nz + 1);
        s = Sign(d) + d.whole + (d.fraction.empty() ? "" : "." + d.fraction);
    }
    return s;
}

std::string Custom(const FormatArg& a, std::string_view format) {
    // Only the first section of "positive;negative;zero" is used.
    format = format.substr(0, format.find(';'));
    size_t first = format.find_first_of("0#"), last = format.find_last_of("0#");
    std::string prefix, suffix;
    bool percent = false;
    for (size_t i = 0; i < first; ++i)
        if (format[i] == '%') percent = true, prefix += '%';
        else if (format[i] != '\'' && format[i] != '"') prefix += format[i];
    // A % stays in the text and also turns on scaling, while quote marks are dropped. A dot
    // straight after the last placeholder is dropped too, so 5 with "0." gives "5".
    for (size_t i = last + 1; i < format.size(); ++i)
        if (format[i] == '%') percent = true, suffix += '%';
        else if (format[i] != '\'' && format[i] != '"' && !(format[i] == '.' && suffix.empty() && i == last + 1))
            suffix += format[i];
    std::string_view body = format.substr(first, last - first + 1);
    size_t dot = body.find('.');
    std::string_view wholePart = body.substr(0, dot);
    std::string_view fracPart = dot == std::string_view::npos ? std::string_view() : body.substr(dot + 1);
    int minWhole = 0, minFrac = 0, maxFrac = 0;
    bool grouping = false;
    for (size_t i = 0; i < wholePart.size(); ++i) {
        if (wholePart[i] == '0') ++minWhole;
        if (wholePart[i] == ',' && i + 1 < wholePart.size()) grouping = true;
    }
    for (char c : fracPart) {
        if (c == '0') ++minFrac, ++maxFrac;
        if (c == '#') ++maxFrac;
    }
    Digits d = FromArg(a);
    // Scaling comes before rounding so that the places apply to the percentage: 0.1256 with "0.0%"
    // becomes 12.56, then "12.6%".
    if (percent) MultiplyBy100(d);
    Round(d, maxFrac);
    while (int(d.fraction.size()) > minFrac && d.fraction.back() == '0') d.fraction.pop_back();
    std::string whole = d.whole;
    // Without a 0 placeholder a zero whole part vanishes: 0.5 with "#.0" gives ".5", and 0 with
    // "#,#" gives an empty string.
    if (whole == "0" && minWhole == 0) whole.clear();
    // Padding precedes grouping so that added zeros get separators as well: 42 with "0,000"
    // becomes "0042", then "0,042".
    if (int(whole.size()) < minWhole) whole.insert(0, size_t(minWhole) - whole.size(), '0');
    if (grouping) whole = Group(whole);
    std::string out = Sign(d) + prefix + whole;
    if (!d.fraction.empty()) out += "." + d.fraction;
    return out + suffix;
}
}   // namespace

std::string NumberFormat::FormatValue(const FormatArg& a, std::string_view format) {
    if (a.GetKind() == FormatArg::Kind::String) return std::string(a.String());
    if (format.empty()) return Shortest(a);
    if (a.GetKind() != FormatArg::Kind::Integer && !std::isfinite(a.Double())) return Shortest(a);
    char letter = format[0];
    bool standard = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    // A letter counts as a specifier only with at most two characters after it, all digits. "Lv0"
    // fails that test and runs as a custom pattern, turning 7 into "Lv7".
    if (standard && format.size() <= 3 && format.substr(1).find_first_not_of("0123456789") == std::string_view::npos) {
        int n = -1;
        if (format.size() > 1) std::from_chars(format.data() + 1, format.data() + format.size(), n);
        Digits d = FromArg(a);
        switch (letter) {
            case 'D':
            case 'd': {
                Round(d, 0);
                d.fraction.clear();
                std::string whole = d.whole;
                // The count covers digits only, not the sign: -7 with "D3" gives "-007".
                if (n > int(whole.size())) whole.insert(0, size_t(n) - whole.size(), '0');
                return Sign(d) + whole;
            }
            case 'N':
            case 'n':
            case 'F':
            case 'f': {
                Round(d, n < 0 ? 2 : n);
                std::string whole = letter == 'N' || letter == 'n' ? Group(d.whole) : d.whole;
                return Sign(d) + whole + (d.fraction.empty() ? "" : "." + d.fraction);
            }
            case 'X':
            case 'x': {
                // Negative values show their 64-bit two's complement pattern instead of a minus,
                // so -1 gives sixteen F digits even when passed as an int.
                int64_t v = a.GetKind() == FormatArg::Kind::Integer ? a.Integer() : int64_t(std::llround(a.Double()));
                char buf[32];
                auto res = std::to_chars(buf, buf + sizeof buf, uint64_t(v), 16);
                std::string s(buf, res.ptr);
                if (letter == 'X')
                    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
                if (n > int(s.size())) s.insert(0, size_t(n) - s.size(), '0');
                return s;
            }
            // G and the remaining letters end here, and their digit count has no effect.
            default: return Shortest(a);
        }
    }
    if (format.find_first_of("0#") == std::string_view::npos) return std::string(format);   // literal text only
    return Custom(a, format);
}

std::string NumberFormat::Format(std::string_view pattern, std::initializer_list<FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    const FormatArg* list = args.begin();
    size_t count = args.size();
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        size_t close = pattern.find('}', i);
        if (close == std::string_view::npos) {
            out.append(pattern.substr(i));
            break;
        }
        std::string_view item = pattern.substr(i + 1, close - i - 1);
        size_t colon = item.find(':');
        // The format is split off at the colon before the comma is sought, so the comma in
        // "{0:#,0}" isn't taken for a width. "{1,-5:F2}" yields index 1, width -5 and format "F2".
        std::string_view head = item.substr(0, colon);
        std::string_view format = colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
        size_t comma = head.find(',');
        std::string_view indexText = head.substr(0, comma);
        int index = -1, width = 0;
        auto r = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        if (comma != std::string_view::npos) {
            std::string_view w = head.substr(comma + 1);
            while (!w.empty() && w.front() == ' ') w.remove_prefix(1);
            std::from_chars(w.data(), w.data() + w.size(), width);
        }
        if (r.ec != std::errc() || index < 0 || size_t(index) >= count) {
            out.append(pattern.substr(i, close - i + 1));
            i = close;
            continue;
        }
        std::string value = FormatValue(list[index], format);
        // The width is a minimum and never cuts: 42 in "{0,5}" gets three spaces in front, in
        // "{0,-5}" three behind, and a longer value is written whole.
        size_t pad = size_t(std::abs(width)) > value.size() ? size_t(std::abs(width)) - value.size() : 0;
        if (width > 0) out.append(pad, ' ');
        out += value;
        if (width < 0) out.append(pad, ' ');
        // Scanning resumes after the closing brace in the pattern, so braces inside an inserted
        // value are not read as items.
        i = close;
    }
    return out;
}

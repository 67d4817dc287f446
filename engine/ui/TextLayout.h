#pragma once
// Line breaking for text labels: explicit line breaks, word wrapping at spaces for Latin text,
// and wrapping between any two characters of Japanese and Chinese text, keeping closing
// punctuation off the start of a line and opening brackets off its end. A word wider than the
// line is broken between characters. Widths are in pixels of the font at pixelSize.
#include <string>
#include <string_view>
#include <vector>

class Font;

struct TextLine {
    int begin = 0;        // first character (index into the decoded text)
    int end = 0;          // one past the last character shown (trailing spaces dropped)
    float width = 0.0f;   // pixels
};

class TextLayout {
public:
    static std::u32string Decode(std::string_view utf8);   // invalid bytes become U+FFFD
    static std::string Encode(std::u32string_view text);
    static void Decode(std::string_view utf8, std::u32string& out);

    // Characters that take a full cell: kana, CJK ideographs and punctuation, Hangul, full-width forms.
    static bool IsWide(char32_t c);
    static bool NoBreakBefore(char32_t c);   // closing punctuation, small kana, prolonged sound mark
    static bool NoBreakAfter(char32_t c);    // opening brackets

    // Breaks the text into lines no wider than maxWidth pixels (maxWidth <= 0: only at line breaks).
    static void Wrap(Font& font, std::u32string_view text, int pixelSize, float maxWidth, std::vector<TextLine>& lines);
    // Width of one line of text in pixels, with no wrapping.
    static float Measure(Font& font, std::u32string_view text, int pixelSize);
};

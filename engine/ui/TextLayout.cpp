/*
 * Turns UTF-8 into code points and back, and splits decoded text into lines by adding up glyph
 * advances. Wrap walks the characters once, remembering the latest place where the line may end
 * and the width up to it. When the next character does not fit, it hands the finished range to
 * PushLine, which trims and measures it. Line ranges index the decoded text, not the UTF-8 bytes,
 * so a caller needs the same decoded string to read them.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"

// A malformed sequence gives one U+FFFD and moves on a single byte, so the bytes after it are read
// afresh. E3 81 41 becomes U+FFFD, U+FFFD, 'A': the lead fails, 81 cannot start a character, and
// 41 survives.
void TextLayout::Decode(std::string_view s, std::u32string& out) {
    out.clear();
    size_t i = 0, n = s.size();
    while (i < n) {
        auto b = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        int len = 1;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2, cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3, cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4, cp = b & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        if (len > 1) {
            // A sequence cut off by the end of the string fails here, before the loop could read
            // past it.
            bool ok = i + size_t(len) <= n;
            for (int k = 1; ok && k < len; ++k) {
                auto c = static_cast<unsigned char>(s[i + size_t(k)]);
                if ((c & 0xC0) != 0x80) ok = false;
                // Each continuation byte adds six bits: E3 81 82 goes 0x3, 0xC1, 0x3042.
                cp = (cp << 6) | (c & 0x3F);
            }
            if (!ok) {
                out.push_back(0xFFFD);
                ++i;
                continue;
            }
        }
        out.push_back(cp);
        i += size_t(len);
    }
}

std::u32string TextLayout::Decode(std::string_view utf8) {
    std::u32string out;
    Decode(utf8, out);
    return out;
}

std::string TextLayout::Encode(std::u32string_view text) {
    std::string out;
    // A lower bound, since each character takes at least one byte.
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

bool TextLayout::IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool TextLayout::NoBreakBefore(char32_t c) {
    static constexpr std::u32string_view CLOSERS =
        U",.!?;:)]}%、。，．・：；？！ー」』）〕］｝〉》】〙〗…‥〜ゝゞヽヾ々"
        U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ";
    return CLOSERS.find(c) != std::u32string_view::npos;
}

bool TextLayout::NoBreakAfter(char32_t c) {
    static constexpr std::u32string_view OPENERS = U"([{「『（〔［｛〈《【〘〖";
    return OPENERS.find(c) != std::u32string_view::npos;
}

namespace {
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

float Advance(Font& font, char32_t c, int pixelSize) {
    if (c == U'\t') c = U' ';
    return font.GetGlyph(c, pixelSize).advance;
}

// Trailing spaces go before measuring, so they do not shift centred or right-aligned text. Leading
// spaces stay, and an empty range still gives a line, of width 0.
void PushLine(Font& font, std::u32string_view text, int pixelSize, int begin, int end, std::vector<TextLine>& lines) {
    while (end > begin && IsSpace(text[size_t(end - 1)])) --end;
    float w = 0;
    for (int i = begin; i < end; ++i) w += Advance(font, text[size_t(i)], pixelSize);
    lines.push_back({begin, end, w});
}
}   // namespace

float TextLayout::Measure(Font& font, std::u32string_view text, int pixelSize) {
    float w = 0;
    for (char32_t c : text) w += Advance(font, c, pixelSize);
    return w;
}

void TextLayout::Wrap(Font& font, std::u32string_view text, int pixelSize, float maxWidth, std::vector<TextLine>& lines) {
    lines.clear();
    const int n = int(text.size());
    int lineStart = 0;
    float width = 0;    // of text[lineStart, i)
    int breakAt = -1;   // the line may end before this character
    float widthAtBreak = 0;
    for (int i = 0; i < n; ++i) {
        char32_t c = text[size_t(i)];
        if (c == U'\n') {
            // Drops the '\r' of a "\r\n" pair from the line.
            int end = i > lineStart && text[size_t(i - 1)] == U'\r' ? i - 1 : i;
            PushLine(font, text, pixelSize, lineStart, end, lines);
            lineStart = i + 1;
            width = 0;
            breakAt = -1;
            continue;
        }
        float adv = c == U'\r' ? 0.0f : Advance(font, c, pixelSize);
        // A break is not offered before a space, so spaces stay at the end of the line they
        // follow.
        if (i > lineStart && !IsSpace(c)) {
            char32_t prev = text[size_t(i - 1)];
            bool opportunity = IsSpace(prev) || ((IsWide(c) || IsWide(prev)) && !NoBreakBefore(c) && !NoBreakAfter(prev));
            if (opportunity) {
                breakAt = i;
                widthAtBreak = width;
            }
        }
        // With 10-pixel characters and maxWidth 50, the second 'b' of "aaa bbb" overflows: breakAt
        // is 4 and widthAtBreak 40, so "aaa" is pushed and width drops from 50 to 10. A second
        // pass splits at i if the carried part is still too wide. Requiring i > lineStart leaves
        // at least one character per line, without which a glyph wider than maxWidth would loop
        // forever.
        while (maxWidth > 0 && !IsSpace(c) && i > lineStart && width + adv > maxWidth) {
            if (breakAt > lineStart) {
                PushLine(font, text, pixelSize, lineStart, breakAt, lines);
                lineStart = breakAt;
                width -= widthAtBreak;
                breakAt = -1;
            } else {
                // No place to break: the word itself is wider than the line.
                PushLine(font, text, pixelSize, lineStart, i, lines);
                lineStart = i;
                width = 0;
                breakAt = -1;
            }
        }
        width += adv;
    }
    // Runs even with nothing left, so empty text gives one empty line and a final '\n' adds one.
    PushLine(font, text, pixelSize, lineStart, n, lines);
}

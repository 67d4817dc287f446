/*
 * Draws short labels straight into a bitmap from a built-in table of 3×5 glyphs. Draw looks up
 * each character, paints every set cell as a square of scale × scale pixels and moves on by four
 * cells; Width uses the same step, so callers can check the fit first.
 */
#include "TinyFont.h"

#include <cctype>
#include <map>

namespace {
// Each glyph: five rows of three columns, '#' set.
const std::map<char, const char*>& Glyphs() {
    // Rows follow each other without separators, so the cell at row r, column c is character r * 3
    // + c. Each string needs exactly 15 characters, as Draw reads that many without checking the
    // length.
    static const std::map<char, const char*> g = {
        {'A', ".#.#.#####.##.#"}, {'B', "##.#.###.#.###."}, {'C', ".###..#..#...##"}, {'D', "##.#.##.##.###."},
        {'E', "####..##.#..###"}, {'F', "####..##.#..#.."}, {'G', ".###..#.##.#.##"}, {'H', "#.##.#####.##.#"},
        {'I', "###.#..#..#.###"}, {'J', "..#..#..##.#.#."}, {'K', "#.##.###.#.##.#"}, {'L', "#..#..#..#..###"},
        {'M', "#.########.##.#"}, {'N', "##.#.##.##.##.#"}, {'O', ".#.#.##.##.#.#."}, {'P', "##.#.###.#..#.."},
        {'Q', ".#.#.##.###..##"}, {'R', "##.#.###.#.##.#"}, {'S', ".###...#...###."}, {'T', "###.#..#..#..#."},
        {'U', "#.##.##.##.####"}, {'V', "#.##.##.##.#.#."}, {'W', "#.##.########.#"}, {'X', "#.##.#.#.#.##.#"},
        {'Y', "#.##.#.#..#..#."}, {'Z', "###..#.#.#..###"}, {'0', "####.##.##.####"}, {'1', ".#.##..#..#.###"},
        {'2', "##...#.#.#..###"}, {'3', "##...#.#...###."}, {'4', "#.##.####..#..#"}, {'5', "####..##...###."},
        {'6', ".###..####.####"}, {'7', "###..#.#..#..#."}, {'8', "####.#####.####"}, {'9', "####.####..###."},
        {'_', "............###"}, {'/', "..#..#.#.#..#.."}, {'.', ".............#."}, {'-', "......###......"},
        {':', "....#.....#...."}, {' ', "..............."},
    };
    return g;
}
}   // namespace

namespace TinyFont {
// Three columns plus one of space for each byte, the last included: "AB" at scale 2 is 2 * 4 * 2 =
// 16 pixels.
int Width(const std::string& text, int scale) { return int(text.size()) * 4 * scale; }

void Draw(Bitmap& target, int x, int y, const std::string& text, const glm::vec3& color, int scale) {
    int cx = x;
    for (char ch : text) {
        // Lower case shares the capitals' glyphs; the cast is needed because toupper is undefined
        // for negative char values.
        auto it = Glyphs().find(char(std::toupper(static_cast<unsigned char>(ch))));
        // A character without a glyph gets a shape of its own, so it shows up instead of
        // vanishing.
        const char* rows = it == Glyphs().end() ? "###.#.#.#.#.###" : it->second;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c) {
                if (rows[r * 3 + c] != '#') continue;
                for (int sy = 0; sy < scale; ++sy)
                    for (int sx = 0; sx < scale; ++sx) {
                        int px = cx + c * scale + sx, py = y + r * scale + sy;
                        // Clipping goes pixel by pixel, so a label may hang over any edge.
                        if (px < 0 || py < 0 || px >= target.width || py >= target.height) continue;
                        uint8_t* p = target.Pixel(px, py);
                        p[0] = uint8_t(color.r * 255);
                        p[1] = uint8_t(color.g * 255);
                        p[2] = uint8_t(color.b * 255);
                        p[3] = 255;
                    }
            }
        cx += 4 * scale;
    }
}
}   // namespace TinyFont

/*
 * Breaks strings into lines, aligns, draws and shrinks them with the real default font, so
 * expected widths are measured, not written down. The tests put labels of a chosen width on one
 * canvas and compare what the component reports with what the layout functions measure for the
 * same text at size 32. After a change of text or width a layout pass runs before the lines are
 * read again.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/TextureStore.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {
// Text measured headless: no screen, so a canvas unit is a pixel.
class TextTest : public UiTest {
protected:
    // The base set-up makes the screen 1080 × 1920, so the size is cleared after it, and the
    // canvas is created last, under the cleared size.
    void SetUp() override {
        UiTest::SetUp();
        Screen::SetSize(0, 0);
        ASSERT_TRUE(Font::Default().Loaded()) << "the game's font is copied beside the programs";
        canvas = Canvas::Create("Canvas");
    }
    // The layout pass runs before the label is returned, so its rectangle and lines can be read at
    // once. Labels sit centred on the canvas, one over another when a test makes several. The font
    // size must stay equal to the 32 that Width measures with.
    Text* Label(const std::string& text, float width, TextAnchor align = TextAnchor::UpperLeft) {
        RectTransform* rt = Box("Label", canvas->gameObject(), {width, 200});
        Text* t = rt->gameObject()->AddComponent<Text>();
        t->text = text;
        t->fontSize = 32;
        t->alignment = align;
        UiSystem::UpdateLayout();
        return t;
    }
    static float Width(const std::string& s) { return TextLayout::Measure(Font::Default(), TextLayout::Decode(s), 32); }
    // The separator goes before each line but the first: "a" and "b" joined with a space give "a
    // b". Joining with what the break swallowed must give back the source text.
    static std::string Join(const std::vector<std::string>& lines, const std::string& sep) {
        std::string out;
        for (size_t i = 0; i < lines.size(); ++i) out += (i ? sep : "") + lines[i];
        return out;
    }
    Canvas* canvas = nullptr;
};
}   // namespace

TEST_F(TextTest, EnglishWrapsBetweenWordsWithinTheWidth) {
    const std::string sentence = "The quick brown fox jumps over the lazy dog";
    Text* t = Label(sentence, 300);
    std::vector<std::string> lines = t->GetLines();
    // At least two lines, or the checks on breaks below would prove nothing.
    ASSERT_GE(lines.size(), 2u);
    for (const std::string& line : lines) {
        EXPECT_LE(Width(line), 300.0f) << line;
        EXPECT_NE(line.front(), ' ') << line;
        EXPECT_NE(line.back(), ' ') << line;
    }
    EXPECT_EQ(Join(lines, " "), sentence) << "breaks fall between words and lose only the space";
    EXPECT_NEAR(t->GetPreferredSize().x, Width(sentence), 0.01f) << "unwrapped, it is one line";

    t->text = "Supercalifragilisticexpialidocious";   // wider than a line: broken between letters
    RectTransform::Of(t->gameObject())->sizeDelta.x = 100;
    UiSystem::UpdateLayout();
    lines = t->GetLines();
    EXPECT_GE(lines.size(), 3u);
    EXPECT_EQ(Join(lines, ""), t->text);
    for (const std::string& line : lines) EXPECT_LE(Width(line), 100.0f) << line;

    t->text = "Hello\nWorld";
    // Wide enough for both words together, so only the newline can break the line.
    RectTransform::Of(t->gameObject())->sizeDelta.x = 600;
    UiSystem::UpdateLayout();
    EXPECT_EQ(t->GetLines(), (std::vector<std::string>{"Hello", "World"}));
}

TEST_F(TextTest, JapaneseAndChineseWrapPerCharacterKeepingPunctuationOffLineStarts) {
    Font& font = Font::Default();
    float cell = font.GetGlyph(U'あ', 32).advance;
    ASSERT_GT(cell, 0.0f);
    // The expected lines count in cells, so the full stop has to be exactly as wide as a kana.
    ASSERT_EQ(font.GetGlyph(U'。', 32).advance, cell);
    // Five cells a line: "。" would start the second line, so "お" goes down with it.
    Text* t = Label("あいうえお。かきくけこ", cell * 5 + 1);
    // With "お" moved down, the second line is full again at five cells, "お。かきく", which leaves two
    // characters for the third. The extra unit of width is slack, too little for a sixth
    // character.
    EXPECT_EQ(t->GetLines(), (std::vector<std::string>{"あいうえ", "お。かきく", "けこ"}));

    const std::string chinese = "兔子來到島上了，請給牠們喜歡的食物。";
    t->text = chinese;
    UiSystem::UpdateLayout();
    std::vector<std::string> lines = t->GetLines();
    EXPECT_EQ(Join(lines, ""), chinese) << "no character lost or added";
    for (const std::string& line : lines) {
        EXPECT_LE(Width(line), cell * 5 + 1) << line;
        // rfind with position 0 can match only at the very start, so a result of 0 means the line
        // begins with the mark.
        EXPECT_NE(line.rfind("，", 0), 0u) << line;
        EXPECT_NE(line.rfind("。", 0), 0u) << line;
    }
    EXPECT_TRUE(font.HasGlyph(U'兔') && font.HasGlyph(U'う') && font.HasGlyph(U'Q'));
}

TEST_F(TextTest, AlignmentPlacesLinesInTheRectangle) {
    struct Case {
        TextAnchor align;
        int column;   // 0 left, 1 centre, 2 right
        int row;      // 0 top, 2 bottom
    };
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 0}, {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::LowerRight, 2, 2}};
    for (const Case& c : cases) {
        Text* t = Label("Bunny", 400, c.align);
        glm::vec4 r = RectTransform::Of(t->gameObject())->GetRect();
        float w = Width("Bunny");
        // Caret 5 stands behind the last of the five letters, so the distance between the two
        // carets is the width of the line.
        Text::Caret first = t->GetCaret(0), last = t->GetCaret(5);
        float expectedX = c.column == 0 ? r.x : c.column == 1 ? r.x + (r.z - w) / 2 : r.x + r.z - w;
        EXPECT_NEAR(first.x, expectedX, 0.01f) << int(c.align);
        EXPECT_NEAR(last.x - first.x, w, 0.01f) << int(c.align);
        float expectedY = c.row == 0 ? r.y + r.w : c.row == 1 ? r.y + r.w / 2 : r.y;
        // Compares the part of the caret that the alignment pins: its top, its middle or its
        // bottom.
        float y = c.row == 0 ? first.top : c.row == 1 ? (first.top + first.bottom) / 2 : first.bottom;
        EXPECT_NEAR(y, expectedY, 0.01f) << int(c.align);
        t->gameObject()->SetActive(false);
    }
}

TEST_F(TextTest, GlyphsGoIntoTheAtlasTexture) {
    Text* t = Label("ふわふわ Bunny 兔", 600);
    t->color = {1, 0.5f, 0, 1};
    UiDrawList list;
    UiSystem::BuildDrawList(list);
    // The glyphs share one atlas, so Latin, kana and Chinese go out together in one command.
    ASSERT_EQ(list.commands.size(), 1u);
    int tex = list.commands[0].texture;
    const TextureStore::Entry* entry = TextureStore::Get(tex);
    ASSERT_NE(entry, nullptr);
    // Compares addresses: the texture entry must hold the font's own bitmap, not a copy.
    EXPECT_EQ(entry->bitmap.get(), &Font::Default().AtlasBitmap());
    // Four kana, five letters and one Chinese character make ten quads; the two spaces make none.
    EXPECT_EQ(list.vertices.size(), 4u * 10) << "one quad per visible character";
    EXPECT_EQ(list.vertices[0].color, glm::vec4(1, 0.5f, 0, 1));
}

TEST_F(TextTest, ShrinkToFitKeepsOneLineInsideItsBox) {
    struct Case {
        const char* text;
        float width;
        int minFontSize;
        float shown;   // 0: smaller than 32 and fitting
    };
    const Case cases[] = {
        {"12,345", 300, 8, 32},   // fits as it is
        {"123,456,789", 150, 8, 0},
        {"9,223,372,036,854,775,807", 164, 4, 0},
        {"1,234\n5,678,901,234", 120, 4, 0},   // the widest line decides
        {"123,456,789", 20, 16, 16},           // no smaller than the floor, even if it runs past
    };
    for (const Case& c : cases) {
        Text* t = Label(c.text, c.width, TextAnchor::MiddleRight);
        t->wrap = false;
        t->shrinkToFit = true;
        t->minFontSize = c.minFontSize;
        const std::string text = c.text;
        // With wrapping off only newlines make lines, so shrinking must leave the count at one
        // plus their number.
        EXPECT_EQ(t->LineCount(), 1 + int(std::count(text.begin(), text.end(), '\n'))) << c.text;
        if (c.shown > 0) {
            EXPECT_EQ(t->GetShownFontSize(), c.shown) << c.text;
        } else {
            EXPECT_LT(t->GetShownFontSize(), 32.0f) << c.text;
            EXPECT_LE(t->GetPreferredSize().x, c.width) << c.text;
            glm::vec4 r = RectTransform::Of(t->gameObject())->GetRect();
            // A right-aligned line that is too long runs out on the left, so the first caret is
            // the one to watch.
            EXPECT_GE(t->GetCaret(0).x, r.x - 0.01f) << c.text << ": right-aligned, its start stays in the box";
            float natural = 0;   // the widest line at the full size
            for (const std::string& line : t->GetLines()) natural = std::max(natural, Width(line));
            EXPECT_GT(t->GetShownFontSize(), 0.85f * 32.0f * c.width / natural) << c.text << ": no smaller than needed";
        }
        // Hides the label, since the next case puts its own in the same place.
        t->gameObject()->SetActive(false);
    }
}

/*
 * Lays out short texts in boxes and checks line breaks, quads, alignment, tags, fitting and caret
 * places. Expected widths are mostly measured with WidthOf, not written as numbers, so the cases
 * depend little on the font. Heights follow from a line being 1.25 times the font size, which
 * makes 50 at size 40.
 */
#include "Platform/Text/TextLayout.h"
#include "Support/TestEngine.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using TextLayoutTest = EngineTest;

const TextStyle TopLeft{.fontSize = 40, .horizontalAlign = HorizontalAlign::Left, .verticalAlign = VerticalAlign::Top};

// The top left corner is the origin and y points up, so lines run down into negative y.
Rect Box(float width, float height = 1000) {
    return {{0, -height}, {width, 0}};
}

float WidthOf(std::string_view text) {
    return TextLayout::PreferredSize(text, TopLeft).x;
}

// Cuts the source text where the layout begins its lines. Characters carry byte offsets, so this
// also works for Chinese text, where one character takes several bytes.
std::vector<std::string> LinesOf(const std::string& text, const TextLayout& layout) {
    const auto offset = [&](std::size_t character) {
        // After a final line break the last line has no character of its own, and its first index
        // lies one past the end. That maps to the end of the text and gives an empty line.
        return character < layout.characters.size() ? layout.characters[character].byteOffset : text.size();
    };
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const std::size_t begin = offset(layout.lines[i].firstCharacter);
        const std::size_t end = i + 1 < layout.lines.size() ? offset(layout.lines[i + 1].firstCharacter) : text.size();
        lines.push_back(text.substr(begin, end - begin));
    }
    return lines;
}

TEST_F(TextLayoutTest, BreaksLines) {
    // Spaces at a line's end do not count towards its width, so "wind   " fits where "wind" does.
    // A width of 0 still takes one character per line. Chinese characters are 40 wide here, so 160
    // holds four; in the case with the full stop, the word before it moves down along with it.
    const struct {
        std::string text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"", 100, {""}},
        {"wind the wool", WidthOf("wind the wool"), {"wind the wool"}},
        {"wind the wool", WidthOf("wind the wool") - 1, {"wind the ", "wool"}},
        {"wind   the", WidthOf("wind"), {"wind   ", "the"}},
        {"one\n\ntwo\n", 1000, {"one\n", "\n", "two\n", ""}},
        {"mmmmm", WidthOf("mm") + 1, {"mm", "mm", "m"}},
        {"ab", 0, {"a", "b"}},
        {"解開螺絲繡圖", 160, {"解開螺絲", "繡圖"}},
        // A line ends between Chinese words only, and never before a closing mark.
        {"解開螺絲。繡圖", 160, {"解開", "螺絲。繡", "圖"}},
        {"這可是好多年來的第一次！", 400, {"這可是好多年來的", "第一次！"}},
        {"明天一大早", 160, {"明天", "一大早"}},
    };
    for (const auto& [text, width, lines] : cases)
        EXPECT_THAT(LinesOf(text, TextLayout::Build(text, TopLeft, Box(width))), ElementsAreArray(lines));
}

TEST_F(TextLayoutTest, GivesEveryVisibleCharacterOneQuad) {
    // Eight characters: f, i, a space, an em quad, two Chinese ones, a line break and a byte that
    // is not valid UTF-8. Spaces and the break have quad -1, while the invalid byte still shows
    // something.
    const TextLayout layout = TextLayout::Build("fi \u2001毛線\n\xff", TopLeft, Box(1000));
    std::vector<int> quads;
    for (const TextCharacter& character : layout.characters)
        quads.push_back(character.quad);
    ASSERT_THAT(quads, ElementsAre(0, 1, -1, -1, 2, 3, -1, 4));
    EXPECT_FLOAT_EQ(layout.characters[3].width, 40) << "an em quad holds a square place";

    const auto& vertices = layout.mesh.vertices;
    // Each quad has four vertices, so 8 and 12 begin the quads of the two Chinese characters.
    EXPECT_NE(vertices[8].uv, vertices[12].uv) << "the fallback font has both, so neither is the missing-glyph box";
    // The corners run from left to right along the top, then down.
    EXPECT_LT(vertices[0].position.x, vertices[1].position.x);
    EXPECT_GT(vertices[1].position.y, vertices[2].position.y);
    EXPECT_LT(WidthOf("AV"), WidthOf("A") + WidthOf("V")) << "kerning";
}

TEST_F(TextLayoutTest, AlignsInTheBox) {
    // A line is 50 high, so centred on y = 200 it starts at 225, and at the bottom at 100 + 50 =
    // 150. The space after "wool" must not shift the centred or right-aligned text.
    const Rect box{{100, 100}, {500, 300}};
    const float width = WidthOf("wool");
    const struct {
        HorizontalAlign horizontal;
        VerticalAlign vertical;
        Vec2 cursor;
    } cases[] = {
        {HorizontalAlign::Left, VerticalAlign::Top, {100, 300}},
        {HorizontalAlign::Center, VerticalAlign::Middle, {300 - width / 2, 225}},
        {HorizontalAlign::Right, VerticalAlign::Bottom, {500 - width, 150}},
    };
    for (const auto& [horizontal, vertical, cursor] : cases) {
        const auto layout = TextLayout::Build("wool ", {.horizontalAlign = horizontal, .verticalAlign = vertical}, box);
        EXPECT_LT(glm::distance(layout.characters[0].cursor, cursor), 0.01f);
    }
}

TEST_F(TextLayoutTest, ObeysTagsAndShowsWhatIsNoTag) {
    TextStyle style = TopLeft;
    style.color = {0, 0, 0, 128};
    const auto layout = TextLayout::Build("a<color=#ff0000>b<size=80>c</size></color>d", style, Box(1000));
    ASSERT_EQ(layout.characters.size(), 4u);
    // The tag gives no alpha, so the style's 128 stays. Vertex 4 begins the quad of b, and vertex
    // 12 that of d, which is back to the style's colour.
    EXPECT_EQ(layout.mesh.vertices[4].color, Rgba(255, 0, 0, 128));
    EXPECT_EQ(layout.mesh.vertices[12].color, style.color);
    // Offsets count the tags too: one byte for a and 15 for the colour tag. The height below is
    // that of the largest size, 80 * 1.25 = 100.
    EXPECT_EQ(layout.characters[1].byteOffset, 16);
    EXPECT_FLOAT_EQ(layout.size.y, 100);

    // Malformed, unknown or unopened tags are shown as they are, one character per byte of this
    // plain ASCII text.
    for (const std::string text : {"1<2", "<href=x>", "</color>", "</b>", "<color=#12>", "<size=-1>", "<color=red"})
        EXPECT_EQ(TextLayout::Build(text, style, Box(1000)).characters.size(), text.size()) << text;
    style.richText = false;
    EXPECT_EQ(TextLayout::Build("<b>", style, Box(1000)).characters.size(), 3u);
}

TEST_F(TextLayoutTest, FitsOrTruncates) {
    TextStyle style = TopLeft;
    style.bestFit = true;
    style.minSize = 20;
    EXPECT_EQ(TextLayout::Build("Play", style, Box(1000)).fontSize, 40);
    // The box is exactly one line of size 33 high, so 33 is the largest size that fits. Below,
    // three quarters of the width give 40 * 0.75 = 30.
    EXPECT_EQ(TextLayout::Build("Play", style, Box(1000, 33 * 1.25f)).fontSize, 33);
    EXPECT_EQ(TextLayout::Build("Congratulations", style, Box(WidthOf("Congratulations") * 0.75f)).fontSize, 30)
        << "a word shrinks before it is split";

    style.truncate = true;
    // Even at the smallest size of 20 three lines need 3 * 25 = 75, more than 60. Two lines stay,
    // with 4 characters each including their line breaks.
    const auto cut = TextLayout::Build("one\ntwo\nsix", style, Box(1000, 60));
    EXPECT_EQ(cut.fontSize, 20);
    EXPECT_FALSE(cut.fits);
    EXPECT_EQ(cut.lines.size(), 2u);
    EXPECT_EQ(cut.characters.size(), 8u);
}

TEST_F(TextLayoutTest, FindsEveryCaretPlaceAgain) {
    const auto layout = TextLayout::Build("毛a b\n\ncd\n", TopLeft, Box(1000));
    // Runs one past the last character, since a caret can stand after it. The small shift moves
    // the point right and down into the line, away from its edge.
    for (int caret = 0; caret <= int(layout.characters.size()); ++caret)
        EXPECT_EQ(layout.CaretAt(layout.CaretPosition(caret) + Vec2(1, -10)), caret);
    // A point above and to the right of the text goes to the end of the first line, before its
    // line break.
    EXPECT_EQ(layout.CaretAt({900, 900}), 4);
    EXPECT_EQ(TextLayout::Build("", TopLeft, Box(10)).CaretPosition(0), Vec2(0, 0));
}

} // namespace
} // namespace Testing

/*
 * Turns tagged UTF-8 text into placed characters, lines and a mesh of glyph quads. The text is
 * first read and shaped in ems, which happens once; breaking it into lines is repeated for each
 * size that best fit tries. Code points, byte offsets, looks, glyphs and breaks are parallel
 * arrays, so one character index serves them all and also the finished layout. Line tops are
 * measured downwards while lines are broken and turned into the box's space, where y grows
 * upwards, when the quads are made. Outlines and shadows are added afterwards, from the finished
 * quads alone.
 */
#include "Platform/Text/TextLayout.h"

#include "Platform/Text/GlyphAtlas.h"

#include <linebreak.h>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <utf8.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace Platform {

namespace {

// In ems. Both fonts sit on these lines, so that mixing scripts never changes a line's height.
constexpr float Ascent = 0.98f;
constexpr float LineHeight = 1.25f;
constexpr float TabWidth = 1.0f;

constexpr float BoldGrowth = 0.9f; // texels
constexpr float ItalicSlant = 0.2f;
/// A box that was sized from PreferredSize must hold the text despite rounding.
constexpr float Tolerance = 0.01f;
constexpr float Unlimited = std::numeric_limits<float>::infinity();

// Blanks get an advance but no quad. The first test also covers tabs, line breaks and the other
// control characters.
bool IsBlank(char32_t c) {
    return c <= U' ' || c == 0xa0 || (c >= 0x2000 && c <= 0x200b) || c == 0x3000;
}

// The whole text must be a number: "12px", an empty text and a value too large for the type all
// give nothing.
template <class Number>
std::optional<Number> ParseWhole(std::string_view text, int base) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size() ? std::optional(value) : std::nullopt;
}

std::optional<Rgba> ParseTagColor(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, Rgba>, 6> Named{{{"white", {255, 255, 255}},
                                                                             {"black", {0, 0, 0}},
                                                                             {"red", {255, 0, 0}},
                                                                             {"green", {0, 128, 0}},
                                                                             {"blue", {0, 0, 255}},
                                                                             {"yellow", {255, 255, 0}}}};
    for (const auto& [name, color] : Named) {
        if (text == name)
            return color;
    }
    if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9))
        return std::nullopt;
    const auto number = ParseWhole<std::uint32_t>(text.substr(1), 16);
    if (!number)
        return std::nullopt;
    // Without an alpha part the colour is opaque: #ff8000 becomes 0xff8000ff.
    const std::uint32_t bytes = text.size() == 7 ? *number << 8 | 0xff : *number;
    return Rgba(bytes >> 24, bytes >> 16, bytes >> 8, bytes);
}

/// How one character looks.
struct Look {
    Rgba color;
    float size = 0; ///< 0 follows the text's
    bool bold = false;
    bool italic = false;
};

/// The tags that are open at a point of the text.
class OpenTags {
public:
    // The style's own colour lies at the bottom of the stack and is never popped, so there is
    // always a current colour.
    explicit OpenTags(Rgba color) : _colors{color} {}

    /// Takes what stands between the brackets. False when that is no tag, or closes nothing.
    bool Apply(std::string_view tag) {
        if (tag.starts_with("color=")) {
            auto color = ParseTagColor(tag.substr(6));
            if (color) {
                // A tag's alpha is scaled by the style's, so fading the style fades tagged text
                // too: 128 within 128 gives 64. The bottom colour is used, not the enclosing
                // tag's, so nested tags do not dim each other.
                color->a = color->a * _colors.front().a / 255;
                _colors.push_back(*color);
            }
            return color.has_value();
        }
        if (tag.starts_with("size=")) {
            const int size = ParseWhole<int>(tag.substr(5), 10).value_or(0);
            if (size > 0)
                _sizes.push_back(float(size));
            return size > 0;
        }
        if (tag == "/color")
            return Close(_colors);
        if (tag == "/size")
            return Close(_sizes);
        // This is false only for a closing tag while bold is off. Bold is a flag and not a stack,
        // so one closing tag ends any number of opening ones; italic works alike.
        if (tag == "b" || tag == "/b")
            return std::exchange(_bold, tag == "b") || _bold;
        if (tag == "i" || tag == "/i")
            return std::exchange(_italic, tag == "i") || _italic;
        return false;
    }

    Look Current() const { return {_colors.back(), _sizes.back(), _bold, _italic}; }

private:
    static bool Close(auto& stack) {
        // The bottom entry is the style's own, so a closing tag without an opening one is refused
        // and then drawn as text.
        if (stack.size() == 1)
            return false;
        stack.pop_back();
        return true;
    }

    std::vector<Rgba> _colors;
    std::vector<float> _sizes{0};
    bool _bold = false;
    bool _italic = false;
};

bool IsIdeograph(char32_t codePoint) {
    return u_hasBinaryProperty(UChar32(codePoint), UCHAR_IDEOGRAPHIC);
}

/// The line breaking rules let a line end between any two ideographs, which splits Chinese words. A dictionary finds
/// the words, and a line may end only between them. Without the dictionary the rules stand as they are.
void KeepWordsOfIdeographsWhole(const std::u32string& codePoints, std::string& breaks) {
    if (std::ranges::none_of(codePoints, IsIdeograph))
        return;
    // The iterator holds the text it is working on, so each thread has its own, made on first
    // need. A failed creation is remembered as well and not tried again on that thread.
    thread_local const std::unique_ptr<icu::BreakIterator> words = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createWordInstance(icu::Locale::getChinese(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    if (!words)
        return;
    icu::UnicodeString text;
    std::vector<int> characterAt; // of each UTF-16 unit, and one past the end
    for (std::size_t i = 0; i < codePoints.size(); ++i) {
        text.append(UChar32(codePoints[i]));
        // ICU counts in UTF-16 units, and a code point above 0xffff takes two. Growing the list to
        // the new length gives both units the same index: A, U+20000, B yields 0, 1, 1, 2, and the
        // end adds 3.
        characterAt.resize(std::size_t(text.length()), int(i));
    }
    characterAt.push_back(int(codePoints.size()));
    words->setText(text);
    std::vector<bool> startsWord(codePoints.size() + 1);
    for (int32_t at = words->first(); at != icu::BreakIterator::DONE; at = words->next())
        startsWord[std::size_t(characterAt[std::size_t(at)])] = true;
    for (std::size_t i = 0; i + 1 < codePoints.size(); ++i) {
        // An entry of breaks speaks of the place after its character, hence the look at i + 1.
        // Only permitted breaks between two ideographs are withdrawn; forced ones and those beside
        // other scripts stay. In four ideographs that make two words of two, the breaks after the
        // first and third go and the one after the second stays.
        if (breaks[i] == LINEBREAK_ALLOWBREAK && !startsWord[i + 1] && IsIdeograph(codePoints[i]) &&
            IsIdeograph(codePoints[i + 1]))
            breaks[i] = LINEBREAK_NOBREAK;
    }
}

/// A text read and shaped: all that does not depend on its size or its box.
struct ShapedText {
    std::u32string codePoints;
    std::vector<int> byteOffsets;
    std::vector<Look> looks;
    std::vector<ShapedGlyph> glyphs;
    std::string breaks; ///< whether a line may end after each character

    ShapedText(std::string_view text, const TextStyle& style) {
        Read(text, style);
        glyphs = GlyphAtlas::Current().Shape(codePoints);
        // Control characters take their advance from here and not from a font: a tab is one em
        // wide, the others have no width.
        for (std::size_t i = 0; i < codePoints.size(); ++i) {
            if (codePoints[i] < U' ')
                glyphs[i].advance = codePoints[i] == U'\t' ? TabWidth : 0;
        }
        breaks.resize(codePoints.size());
        if (!codePoints.empty()) {
            set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(codePoints.data()), codePoints.size(), "zh",
                                 breaks.data());
            KeepWordsOfIdeographsWhole(codePoints, breaks);
        }
    }

    int Length() const { return int(codePoints.size()); }

private:
    void Read(std::string_view text, const TextStyle& style) {
        OpenTags tags(style.color);
        for (std::size_t at = 0; at < text.size();) {
            if (style.richText && text[at] == '<') {
                // A bracket opens a tag only if the next bracket closes it. In "<<b>" the first
                // one is drawn and the tag after it is obeyed.
                const std::size_t end = text.find_first_of("<>", at + 1);
                if (end != text.npos && text[end] == '>' && tags.Apply(text.substr(at + 1, end - at - 1))) {
                    at = end + 1;
                    continue;
                }
            }
            byteOffsets.push_back(int(at));
            looks.push_back(tags.Current());
            // Each pass that reaches this point adds one entry to all three arrays, also when
            // decoding throws, because the throw comes before the push. A malformed byte becomes
            // one replacement character and reading resumes at the byte after it.
            try {
                auto next = text.begin() + at;
                codePoints.push_back(utf8::next(next, text.end()));
                at = next - text.begin();
            } catch (const utf8::exception&) {
                codePoints.push_back(U'\ufffd');
                ++at;
            }
        }
    }
};

/// A shaped text broken into lines at one size.
class Paragraphs {
public:
    struct Line {
        int begin = 0, end = 0;
        float width = 0;
        float size = 0; ///< of its largest character
        float top = 0;  ///< downwards from the top of the first line

        float Bottom() const { return top + size * LineHeight; }
    };

    Paragraphs(const ShapedText& text, const TextStyle& style, float fontSize, float width)
        : _text(&text), _fontSize(fontSize),
          _tagScale(style.bestFit && style.maxSize > 0 ? std::min(fontSize / style.maxSize, 1.0f) : 1) {
        float top = 0;
        // "a\n" gives a line of two characters and then an empty one, which ends the loop. For an
        // empty text the first line is empty already, and that is tested before back() is called,
        // which needs a character.
        for (int begin = 0;;) {
            Line& line = lines.emplace_back(NextLine(begin, style.wrap ? width + Tolerance : Unlimited));
            line.top = top;
            top += line.size * LineHeight * style.lineSpacing;
            begin = line.end;
            // A final line break opens one more, empty line.
            if (begin == text.Length() && (line.begin == line.end || text.codePoints.back() != U'\n'))
                break;
        }
    }

    float FontSize() const { return _fontSize; }
    float SizeOf(int character) const {
        const float tagged = _text->looks[character].size;
        // Under best fit tagged sizes shrink along with the text: with a maxSize of 40 and 20
        // being tried, a size of 30 is set at 15. The factor is capped at 1, as minSize may exceed
        // maxSize.
        return tagged > 0 ? tagged * _tagScale : _fontSize;
    }
    float AdvanceOf(int character) const { return _text->glyphs[character].advance * SizeOf(character); }

    // Line spacing separates the tops and adds nothing below the last line. Two lines of size 40
    // at spacing 1.5 have tops at 0 and 75 and a height of 125.
    Vec2 Size() const { return {std::ranges::max(lines, {}, &Line::width).width, lines.back().Bottom()}; }
    bool FitsIn(const Rect& box) const {
        const Vec2 size = Size();
        return size.x <= box.Width() + Tolerance && size.y <= box.Height() + Tolerance;
    }

    std::vector<Line> lines;
    // Set when a line had to end where no break is allowed, because a word alone is wider than the
    // limit.
    bool splitsWord = false;

private:
    // Takes characters until one passes the limit, then returns to the line as it was at the last
    // permitted break. With characters one unit wide and a limit of 7, "abc def gh" passes it at g
    // and gives "abc def " with a width of 7, since the space moves the pen but not the width.
    Line NextLine(int begin, float limit) {
        Line line{begin, begin};
        std::optional<Line> atLastBreak;
        float pen = 0;
        for (int i = begin; i < _text->Length(); ++i) {
            const char32_t codePoint = _text->codePoints[i];
            pen += AdvanceOf(i);
            // Spaces may hang over the end of a line. Wide blanks hold places for pictures and may not.
            if (codePoint > U' ') {
                // The first character is accepted even if it is too wide. Otherwise a very narrow
                // box would yield empty lines without end.
                if (pen > limit && i > begin) {
                    splitsWord |= !atLastBreak;
                    return atLastBreak.value_or(line);
                }
                line.width = pen;
            }
            line.end = i + 1;
            line.size = std::max(line.size, SizeOf(i));
            if (codePoint == U'\n')
                break;
            if (_text->breaks[i] == LINEBREAK_ALLOWBREAK || _text->breaks[i] == LINEBREAK_MUSTBREAK)
                atLastBreak = line;
        }
        // An empty line has no character to take a size from, yet needs a height for the caret and
        // the lines around it.
        if (line.begin == line.end)
            line.size = _fontSize;
        return line;
    }

    const ShapedText* _text;
    float _fontSize;
    float _tagScale;
};

Paragraphs BreakToFit(const ShapedText& text, const TextStyle& style, const Rect& box) {
    if (!style.bestFit)
        return {text, style, style.fontSize, box.Width()};
    int low = std::max(int(style.minSize), 1);
    int high = int(style.maxSize);
    // Searches by halves, taking for granted that sizes below a fitting one fit too. From 10 to 40
    // it tries 25, then 33 or 17. The middle is rounded up because with 10 and 11 left, rounding
    // down would try 10 forever. If nothing fits, low is still the minimum.
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        const Paragraphs attempt(text, style, float(middle), box.Width());
        if (attempt.FitsIn(box) && !attempt.splitsWord)
            low = middle;
        else
            high = middle - 1;
    }
    return {text, style, float(low), box.Width()};
}

void AddGlyph(Mesh& mesh, const GlyphImage& image, const Look& look, Vec2 pen, float size) {
    mesh.AddRect({pen + image.bounds.min * size, pen + image.bounds.max * size}, image.uvMin, image.uvMax, look.color);
    for (Vertex& vertex : std::span(mesh.vertices).last(4)) {
        vertex.grow = image.grow + (look.bold ? BoldGrowth : 0);
        // Slants around the pen's height: a corner 30 units above it moves 6 to the right, one
        // below it moves left.
        if (look.italic)
            vertex.position.x += (vertex.position.y - pen.y) * ItalicSlant;
    }
}

/// 0, a half or 1: the part of the spare room that goes before the text.
float ShareOfRoom(auto alignment) {
    // The value comes from the order of the enumerators, so both alignment enums must keep theirs.
    return static_cast<int>(alignment) * 0.5f;
}

} // namespace

TextLayout TextLayout::Build(std::string_view text, const TextStyle& style, const Rect& box) {
    const ShapedText shaped(text, style);
    Paragraphs paragraphs = BreakToFit(shaped, style, box);

    TextLayout layout;
    layout.fontSize = paragraphs.FontSize();
    // Asked before lines are dropped, so that a truncated text still reports that it did not fit.
    // The size below is taken afterwards, so that the remaining lines are aligned by their own
    // height.
    layout.fits = paragraphs.FitsIn(box);
    while (style.truncate && paragraphs.lines.size() > 1 && paragraphs.lines.back().Bottom() > box.Height() + Tolerance)
        paragraphs.lines.pop_back();
    layout.size = paragraphs.Size();

    GlyphAtlas& atlas = GlyphAtlas::Current();
    // In a box 100 high, a text of 60 starts 20 below the top when in the middle and 40 below when
    // at the bottom. For a text taller than the box the room is negative, and a middle one sticks
    // out equally at both ends.
    const float textTop = box.max.y - (box.Height() - layout.size.y) * ShareOfRoom(style.verticalAlign);
    for (const Paragraphs::Line& line : paragraphs.lines) {
        const float top = textTop - line.top;
        Vec2 pen(box.min.x + (box.Width() - line.width) * ShareOfRoom(style.horizontalAlign), top - line.size * Ascent);
        layout.lines.push_back({line.begin, top, line.size * LineHeight, pen.y, pen.x, line.width});
        for (int i = line.begin; i < line.end; ++i) {
            TextCharacter character{{pen.x, top}, paragraphs.AdvanceOf(i), shaped.byteOffsets[i]};
            const ShapedGlyph& glyph = shaped.glyphs[i];
            if (const GlyphImage* image = IsBlank(shaped.codePoints[i]) ? nullptr : atlas.ImageOf(glyph)) {
                const float size = paragraphs.SizeOf(i);
                // The quad count before adding is the new quad's index. Characters without an
                // image keep -1 but are still listed, so that indices match the shaped text.
                character.quad = int(layout.mesh.vertices.size() / 4);
                AddGlyph(layout.mesh, *image, shaped.looks[i], pen + glyph.offset * size, size);
            }
            pen.x += character.width;
            layout.characters.push_back(character);
        }
    }
    return layout;
}

Vec2 TextLayout::PreferredSize(std::string_view text, const TextStyle& style, float width) {
    const ShapedText shaped(text, style);
    return Paragraphs(shaped, style, style.fontSize, width > 0 ? width : Unlimited).Size();
}

int TextLayout::LineOf(int character) const {
    const auto after = std::ranges::upper_bound(lines, character, {}, &TextLine::firstCharacter);
    return std::max(int(after - lines.begin()) - 1, 0);
}

Vec2 TextLayout::CaretPosition(int character) const {
    if (character < int(characters.size()) && !characters.empty())
        return characters[std::max(character, 0)].cursor;
    const TextLine& last = lines.at(LineOf(character));
    // After a final line break, or in an empty text, the last line has no character to stand
    // behind, so the caret goes to the line's own start.
    if (last.firstCharacter == int(characters.size()))
        return {last.left, last.top};
    return characters.back().cursor + Vec2(characters.back().width, 0);
}

int TextLayout::CaretAt(Vec2 point) const {
    if (lines.empty())
        return 0;
    std::size_t line = 0;
    while (line + 1 < lines.size() && point.y < lines[line + 1].top)
        ++line;
    // On all but the last line the caret stops before the line's last character, usually a space
    // or line break. The place after it has the same index as the start of the next line and would
    // be shown there.
    const int end = line + 1 < lines.size() ? lines[line + 1].firstCharacter - 1 : int(characters.size());
    int caret = lines[line].firstCharacter;
    // The middle of a character decides: with its left edge at 100 and a width of 20, a point at
    // 111 goes behind it and one at 109 before it.
    while (caret < end && point.x > characters[caret].cursor.x + characters[caret].width / 2)
        ++caret;
    return caret;
}

const std::shared_ptr<const Texture>& GlyphTexture() {
    return GlyphAtlas::Current().Texture();
}

Vec2 SolidGlyphUv() {
    return GlyphAtlas::Current().SolidUv();
}

void AddTextOutline(Mesh& glyphs, Rgba color, float width, Vec2 offset, float blur) {
    // The distance field ends this far outside the ink; one texel is kept for filtering.
    constexpr float Reach = GlyphAtlas::Spread - GlyphAtlas::Margin - 1;

    Mesh behind;
    for (std::size_t first = 0; first + 4 <= glyphs.vertices.size(); first += 4) {
        std::array<Vertex, 4> quad;
        std::copy_n(glyphs.vertices.begin() + first, 4, quad.begin());
        const Vec2 across = quad[1].position - quad[0].position;
        const Vec2 up = quad[0].position - quad[3].position;
        const Vec2 texels = (quad[1].uv - quad[3].uv) * float(GlyphAtlas::Side);
        // Underlines and other solid quads have the same uv at all corners and so cover no texels.
        // They are widened directly by the width, without blur.
        const bool isGlyph = texels.x > 0 && texels.y > 0 && across != Vec2();

        const float texelsPerUnit = isGlyph ? texels.x / std::hypot(across.x, across.y) : 0;
        // Growth and blur from an earlier call, and that of bold, have used up part of the reach
        // already. Starting at 10 texels with 2 texels a unit, a width of 3 takes 6; a blur of 10
        // asks for 20 but gets 2 * (10 - 6) = 8. Half the blur lies outside the edge, so the quad
        // moves out by 6 + 4, all there was.
        const float room = std::max(Reach - quad[0].grow - quad[0].blur / 2, 0.0f);
        const float grow = std::min(width * texelsPerUnit, room);
        const float soften = std::min(blur * texelsPerUnit, 2 * (room - grow));
        for (int corner = 0; corner < 4; ++corner) {
            Vertex& vertex = quad[corner];
            const Vec2 outwards(corner == 1 || corner == 2 ? 1 : -1, corner < 2 ? 1 : -1);
            const Vec2 step = outwards * (grow + soften / 2);
            vertex.position += offset;
            // Position and uv move out by the same number of texels, so the glyph keeps its scale
            // and the quad merely shows more of the field around it. Following the quad's own
            // edges keeps this true for slanted glyphs.
            vertex.position += isGlyph ? across * (step.x / texels.x) + up * (step.y / texels.y) : outwards * width;
            vertex.uv += step / float(GlyphAtlas::Side);
            vertex.grow += grow;
            vertex.blur += soften;
            vertex.color = Rgba(color.r, color.g, color.b, color.a * vertex.color.a / 255);
        }
        behind.AddQuad(quad[0], quad[1], quad[2], quad[3]);
    }
    // The copies come first so that the glyphs are drawn over them. Of n quads, the original k
    // ends up at n + k, so a quad index taken earlier now names the copy.
    behind.Append(glyphs);
    glyphs = std::move(behind);
}

} // namespace Platform

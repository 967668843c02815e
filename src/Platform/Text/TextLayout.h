#pragma once

#include "Platform/Core/EnumNames.h"
#include "Platform/Core/Math.h"
#include "Platform/Render/Mesh.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Platform {

class Texture;

enum class HorizontalAlign { Left, Center, Right };
ENUM_NAMES(HorizontalAlign, Left, Center, Right);

enum class VerticalAlign { Top, Middle, Bottom };
ENUM_NAMES(VerticalAlign, Top, Middle, Bottom);

struct TextStyle {
    float fontSize = 40; ///< the em, in the units of the box
    Rgba color;
    HorizontalAlign horizontalAlign = HorizontalAlign::Center;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    float lineSpacing = 1; ///< times the font's own, which is 1.25 em
    bool wrap = true;
    /// Drop the lines that do not fit the box's height (never the first) instead of letting them stick out.
    bool truncate = false;
    /// Obey <color=#rrggbb[aa]>, <size=n>, <b> and <i>. Anything else in angle brackets is drawn as it stands.
    bool richText = true;
    /// Use the largest whole size from minSize to maxSize at which all fits and no word is split; else minSize.
    bool bestFit = false;
    float minSize = 10;
    float maxSize = 40;

    bool operator==(const TextStyle&) const = default;
};

/// One code point of the text, tags not counted.
struct TextCharacter {
    Vec2 cursor; ///< its left edge, at the top of its line
    float width = 0;
    int byteOffset = 0; ///< in the text as it was given
    int quad = -1;      ///< its quad in the mesh; -1 for blanks and line breaks
};

struct TextLine {
    int firstCharacter = 0;
    float top = 0;
    float height = 0;
    float baseline = 0;
    float left = 0;
    float width = 0; ///< without trailing blanks
};

/// A UTF-8 text set in a box, in the box's space. Needs no graphics context, and is sharp at any scale.
struct TextLayout {
    /// One quad (top left, top right, bottom right, bottom left) for each character that is not blank, in text order,
    /// to be drawn with GlyphTexture().
    Mesh mesh;
    /// The characters that were set: all of them, unless lines were dropped.
    std::vector<TextCharacter> characters;
    /// Never empty: an empty text has one empty line.
    std::vector<TextLine> lines;
    Vec2 size;          ///< of the widest line, and of all lines together
    float fontSize = 0; ///< the size that best fit chose
    bool fits = true;   ///< nothing was dropped or sticks out of the box

    static TextLayout Build(std::string_view text, const TextStyle& style, const Rect& box);
    /// The size that the text wants at style.fontSize, wrapped at `width` if the style wraps and `width` is positive.
    static Vec2 PreferredSize(std::string_view text, const TextStyle& style, float width = 0);

    /// The line that holds a character; the last line for an index past the end.
    int LineOf(int character) const;
    /// The top of a caret standing before a character, or after the last one for an index past the end.
    Vec2 CaretPosition(int character) const;
    /// The caret place (0 to the number of characters) nearest to a point.
    int CaretAt(Vec2 point) const;
};

/// The one texture of all text.
const std::shared_ptr<const Texture>& GlyphTexture();
/// A point of it that is solid, for underlines and carets.
Vec2 SolidGlyphUv();

/// Puts a copy of the mesh's glyph quads behind it, grown by `width` (at most a sixth of the font size), moved by
/// `offset` and blurred over `blur`: an outline, or a shadow. The copies keep the glyphs' opacity. Adding a shadow
/// after an outline gives the outlined shape's shadow.
void AddTextOutline(Mesh& glyphs, Rgba color, float width, Vec2 offset = {}, float blur = 0);

} // namespace Platform

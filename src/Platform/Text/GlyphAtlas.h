#pragma once

#include "Platform/Core/Math.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Platform {

class Texture;

/// What shaping made of one code point. Lengths are in ems.
struct ShapedGlyph {
    int font = 0;
    unsigned id = 0;
    bool present = false; ///< false when the code point was merged into a neighbour
    float advance = 0;
    Vec2 offset;
};

/// Where a glyph's ink lies, with GlyphAtlas::Margin around it.
struct GlyphImage {
    Rect bounds; ///< in ems from the pen
    Vec2 uvMin;
    Vec2 uvMax;
    float grow = 0; ///< texels that make its font as heavy as the main one
};

/// A glyph's cell of the atlas, top row first.
struct GlyphField {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<std::uint8_t> texels;
};

/// The fonts, and the one texture that holds their glyphs as distance fields. A field serves every size, scale and
/// outline, so no text is rebuilt when the window changes. Layout only reserves cells; they are filled when drawn.
class GlyphAtlas {
public:
    static constexpr int Side = 4096;
    static constexpr int TexelsPerEm = 56;
    /// A texel's value runs over Range texels of distance, starting Spread outside the ink.
    static constexpr int Spread = 14;
    static constexpr int Range = 20;
    /// Room that a quad leaves around the ink for the smooth edge of small text.
    static constexpr int Margin = 3;

    GlyphAtlas();
    ~GlyphAtlas();

    static GlyphAtlas& Current();

    /// One entry a code point, each from the first font that has it.
    std::vector<ShapedGlyph> Shape(std::u32string_view text);
    /// Null for a glyph without ink, and once the atlas is full.
    const GlyphImage* ImageOf(const ShapedGlyph& glyph);

    const std::shared_ptr<const Platform::Texture>& Texture() const;
    Vec2 SolidUv() const;

    /// Cells are numbered in the order in which they were reserved.
    std::size_t Count() const;
    GlyphField Rasterize(std::size_t cell);

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace Platform

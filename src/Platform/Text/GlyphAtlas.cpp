/*
 * Turns text into positioned glyphs and keeps an atlas of distance fields to draw them from.
 * `Shape` picks a font for each character and has HarfBuzz lay out each run of one font. `ImageOf`
 * reserves a cell at the first request for a glyph, from its metrics alone. The pixels come
 * separately: `Count` tells how many cells there are, and `Rasterize` renders one with FreeType
 * and turns its coverage into distances. Cells are only appended, so an index keeps its glyph.
 */
#include "Platform/Text/GlyphAtlas.h"

#include "Platform/Core/Error.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Resource/Assets.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>
#include <stb_rect_pack.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

namespace Platform {

namespace {

struct FontFile {
    const char* asset;
    const char* extension;
    float grow;
};

// The order is the order of preference, and the position is the font index that shaped glyphs
// carry. `State::fonts` and `State::images` are laid out by it.
constexpr std::array FontFiles{FontFile{"Fonts/Quicksand-Bold", ".ttf", 0},
                               FontFile{"Fonts/wqy-microhei", ".ttc", 0.55f}};

/// Distances are measured on a finer grid than they are stored on; otherwise large letters get wavy edges.
constexpr int Oversampling = 2;
constexpr int SolidSide = 4;

template <auto Destroy>
struct Deleter {
    void operator()(auto* handle) const { Destroy(handle); }
};

template <class T, auto Destroy>
using Handle = std::unique_ptr<T, Deleter<Destroy>>;

// The same file opened twice: FreeType renders the outlines, HarfBuzz shapes and measures.
// `emsPerUnit` turns font units into ems.
struct Font {
    Handle<FT_FaceRec, FT_Done_Face> outlines;
    Handle<hb_font_t, hb_font_destroy> shaper;
    float emsPerUnit = 0;
};

/// Replaces each of `count` values, `stride` apart, by the least of (another value + its squared distance): the lower
/// envelope of parabolas, after Felzenszwalb and Huttenlocher.
class DistanceTransform {
public:
    // There is one more start than roots, because the end of the last parabola's stretch is stored
    // as well.
    explicit DistanceTransform(int longest) : _values(longest), _roots(longest), _starts(longest + 1) {}

    // Squared distances split into a vertical and a horizontal part, so a pass over the columns
    // followed by one over the rows on its result gives the distance in the plane.
    void Apply(std::vector<float>& grid, int width, int height) {
        for (int x = 0; x < width; ++x)
            ApplyToLine(&grid[x], height, width);
        for (int y = 0; y < height; ++y)
            ApplyToLine(&grid[y * width], width, 1);
    }

private:
    void ApplyToLine(float* line, int count, int stride) {
        constexpr float Infinity = std::numeric_limits<float>::infinity();
        // The values are copied because the second loop overwrites the line while it still needs
        // them.
        for (int i = 0; i < count; ++i)
            _values[i] = line[i * stride];
        _roots[0] = 0;
        _starts[0] = -Infinity;
        _starts[1] = Infinity;
        for (int i = 1, last = 0; i < count; ++i) {
            const auto crossing = [&](int root) {
                // Where the parabolas of `i` and `root` meet; beyond it the one of `i` is lower.
                // With value 0 at 0 and 4 at 1 that is (4 - 0 + 1) / 2 = 2.5: at 2 the first gives
                // 4 against 5, at 3 the second gives 8 against 9.
                return (_values[i] - _values[root] + float(i * i - root * root)) / float(2 * (i - root));
            };
            // A parabola that is overtaken before its own stretch starts is nowhere the lowest and
            // is dropped. The start of the first is minus infinity, which ends the loop as long as
            // the values are finite.
            while (crossing(_roots[last]) <= _starts[last])
                --last;
            const float start = crossing(_roots[last]);
            _roots[++last] = i;
            _starts[last] = start;
            _starts[last + 1] = Infinity;
        }
        for (int i = 0, current = 0; i < count; ++i) {
            // `current` only moves forward, as the stretches are sorted, so the line takes linear
            // time.
            while (_starts[current + 1] < float(i))
                ++current;
            const int root = _roots[current];
            line[i * stride] = _values[root] + float((i - root) * (i - root));
        }
    }

    std::vector<float> _values;
    std::vector<int> _roots;
    std::vector<float> _starts;
};

/// Fills `field` from the coverage of a glyph whose top left pixel lies at (left, top) of the oversampled cell.
void MeasureDistances(const FT_Bitmap& ink, int left, int top, GlyphField& field) {
    // Large but finite: with infinity, `crossing` could yield NaN or minus infinity and the
    // envelope would break.
    constexpr float Far = 1e6f;
    const int width = field.width * Oversampling;
    const int height = field.height * Oversampling;
    std::vector<float> toInk(width * height, Far);
    std::vector<float> toPaper(width * height, 0);
    // The loops are clipped to the cell. Pixels outside the bitmap keep their initial values,
    // which mean paper.
    for (int y = std::max(top, 0); y < std::min(top + int(ink.rows), height); ++y) {
        for (int x = std::max(left, 0); x < std::min(left + int(ink.width), width); ++x) {
            const int coverage = ink.buffer[(y - top) * ink.pitch + x - left];
            // The edge passes a partly covered pixel at about this distance from its centre.
            const float depth = coverage / 255.0f - 0.5f;
            // Coverage 64 gives a depth of about -0.25: the centre lies on paper, 0.0625 squared
            // from the ink. Squares are stored because the transform adds squared distances.
            toInk[y * width + x] = coverage == 0 ? Far : depth < 0 ? depth * depth : 0;
            toPaper[y * width + x] = coverage == 255 ? Far : depth > 0 ? depth * depth : 0;
        }
    }
    DistanceTransform transform(std::max(width, height));
    transform.Apply(toInk, width, height);
    transform.Apply(toPaper, width, height);

    for (int y = 0; y < field.height; ++y) {
        for (int x = 0; x < field.width; ++x) {
            float sum = 0;
            for (int sample = 0; sample < Oversampling * Oversampling; ++sample) {
                const int at =
                    (y * Oversampling + sample / Oversampling) * width + x * Oversampling + sample % Oversampling;
                // One of the two roots is zero or both are small, so the difference is a signed
                // distance, positive inside the ink.
                sum += std::sqrt(toPaper[at]) - std::sqrt(toInk[at]);
            }
            // Two of the factors average the samples; the third turns fine pixels into texels.
            // Four samples that are 4 pixels deep sum to 16, and 16 / 8 is 2 texels.
            const float depth = sum / (Oversampling * Oversampling * Oversampling);
            const float level = std::clamp((depth + GlyphAtlas::Spread) / GlyphAtlas::Range, 0.0f, 1.0f);
            field.texels[y * field.width + x] = std::uint8_t(level * 255 + 0.5f);
        }
    }
}

} // namespace

// Members are destroyed in reverse order, so the faces in `fonts` go before `library`, which would
// otherwise free them first. The packer keeps pointers into itself and into `packerNodes`, so
// neither may move after the constructor has set it up.
struct GlyphAtlas::State {
    struct Cell {
        stbrp_rect place{};
        std::optional<ShapedGlyph> glyph; ///< none for the solid cell
        int left = 0, top = 0;            ///< the cell's corner, in texels from the pen
    };

    Handle<FT_LibraryRec_, FT_Done_FreeType> library;
    std::array<Font, FontFiles.size()> fonts;
    Handle<hb_buffer_t, hb_buffer_destroy> buffer{hb_buffer_create()};

    TexturePtr texture =
        std::make_shared<Platform::Texture>(Side, Side, Texture::Kind::Glyphs, [] { return Bitmap(); });
    stbrp_context packer{};
    // With as many nodes as the atlas is wide, stb_rect_pack need not round widths up.
    std::vector<stbrp_node> packerNodes = std::vector<stbrp_node>(Side);
    std::vector<Cell> cells;
    // One map for each font, because glyph ids are numbered per font. An empty optional records a
    // glyph that has no image.
    std::array<std::unordered_map<unsigned, std::optional<GlyphImage>>, FontFiles.size()> images;

    Font& Open(int index);
    int FontFor(char32_t codePoint);
    void ShapeRun(std::u32string_view text, std::size_t begin, std::size_t end, std::vector<ShapedGlyph>& glyphs);
    std::optional<stbrp_rect> Reserve(int width, int height);
    std::optional<GlyphImage> Place(const ShapedGlyph& glyph);
};

Font& GlyphAtlas::State::Open(int index) {
    Font& font = fonts[index];
    // The shaper is set last, so it marks a font that is fully open; after a failure the next call
    // tries again.
    if (font.shaper)
        return font;
    const std::string file = Assets::Require(FontFiles[index].asset, FontFiles[index].extension).path.string();
    FT_Face outlines = nullptr;
    if (FT_New_Face(library.get(), file.c_str(), 0, &outlines) != 0)
        throw Error("Cannot read the font {}", file);
    font.outlines.reset(outlines);
    // Rendering is `Oversampling` times finer than the atlas; the width of 0 means the same as the
    // height.
    FT_Set_Pixel_Sizes(outlines, 0, TexelsPerEm * Oversampling);

    // Both handles may go at the end of this method, since the HarfBuzz font holds a reference to
    // its face and the face one to the blob.
    const Handle<hb_blob_t, hb_blob_destroy> blob(hb_blob_create_from_file(file.c_str()));
    const Handle<hb_face_t, hb_face_destroy> face(hb_face_create(blob.get(), 0));
    font.shaper.reset(hb_font_create(face.get()));
    font.emsPerUnit = 1.0f / hb_face_get_upem(face.get());
    return font;
}

// Returns the first font that has the character, so a later file is opened only when those before
// it lack it. Spaces and control characters take font 0 without a lookup, as does a character that
// no font has.
int GlyphAtlas::State::FontFor(char32_t codePoint) {
    for (int index = 0; codePoint > U' ' && index < int(fonts.size()); ++index) {
        if (hb_codepoint_t id = 0; hb_font_get_nominal_glyph(Open(index).shaper.get(), codePoint, &id))
            return index;
    }
    return 0;
}

void GlyphAtlas::State::ShapeRun(std::u32string_view text, std::size_t begin, std::size_t end,
                                 std::vector<ShapedGlyph>& glyphs) {
    // Links, underlines and carets count on every character having a quad of its own.
    static constexpr std::array NoLigatures{
        hb_feature_t{HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        hb_feature_t{HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END}};

    const Font& font = Open(glyphs[begin].font);
    hb_buffer_clear_contents(buffer.get());
    hb_buffer_set_cluster_level(buffer.get(), HB_BUFFER_CLUSTER_LEVEL_CHARACTERS);
    // Passing the whole text with a range lets HarfBuzz see the neighbours and makes clusters
    // count from the start of the text: a run from 3 to 5 reports 3 and 4, which index `glyphs`
    // directly.
    hb_buffer_add_utf32(buffer.get(), reinterpret_cast<const std::uint32_t*>(text.data()), text.size(), begin,
                        end - begin);
    hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
    hb_buffer_set_language(buffer.get(), hb_language_from_string("und", -1)); // not the machine's
    // Fills in only what is unset, here the script, so it must come after direction and language.
    hb_buffer_guess_segment_properties(buffer.get());
    hb_shape(font.shaper.get(), buffer.get(), NoLigatures.data(), NoLigatures.size());

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
    for (unsigned i = 0; i < count; ++i) {
        ShapedGlyph& glyph = glyphs[infos[i].cluster];
        // When a character yields several glyphs their advances add up, but only the first is kept
        // for drawing. A character that yields none stays not `present`.
        glyph.advance += positions[i].x_advance * font.emsPerUnit;
        if (std::exchange(glyph.present, true))
            continue;
        glyph.id = infos[i].codepoint;
        glyph.offset = Vec2(positions[i].x_offset, positions[i].y_offset) * font.emsPerUnit;
    }
}

// The packer remembers earlier rectangles between calls, so cells are added one at a time and
// those already placed stay put.
std::optional<stbrp_rect> GlyphAtlas::State::Reserve(int width, int height) {
    stbrp_rect place{.w = width, .h = height};
    return stbrp_pack_rects(&packer, &place, 1) ? std::optional(place) : std::nullopt;
}

std::optional<GlyphImage> GlyphAtlas::State::Place(const ShapedGlyph& glyph) {
    const Font& font = Open(glyph.font);
    hb_glyph_extents_t ink{};
    // Glyphs without ink, such as a space, take no room in the atlas.
    if (!hb_font_get_glyph_extents(font.shaper.get(), glyph.id, &ink) || ink.width == 0 || ink.height == 0)
        return std::nullopt;

    const float scale = font.emsPerUnit * TexelsPerEm;
    // Edges are rounded outwards and widened by `Spread` to leave room for the distances outside
    // the ink: ink from 3.4 to 20.2 runs from 3 - Spread to 21 + Spread. Here y points up and the
    // ink's height is negative, so `bottom` is below `top`.
    const int left = int(std::floor(ink.x_bearing * scale)) - Spread;
    const int right = int(std::ceil((ink.x_bearing + ink.width) * scale)) + Spread;
    const int top = int(std::ceil(ink.y_bearing * scale)) + Spread;
    const int bottom = int(std::floor((ink.y_bearing + ink.height) * scale)) - Spread;
    const auto place = Reserve(right - left, top - bottom);
    if (!place) {
        Log::Warning("The glyph atlas is full: glyph {} of {} stays blank", glyph.id, FontFiles[glyph.font].asset);
        return std::nullopt;
    }
    cells.push_back({*place, glyph, left, top});

    // The quad gives up this much of the border on each side and keeps `Margin` texels around the
    // ink.
    constexpr int Inset = Spread - Margin;
    const Vec2 corner = Vec2(left + Inset, bottom + Inset) / float(TexelsPerEm);
    const Vec2 size(place->w - 2 * Inset, place->h - 2 * Inset);
    // The packer counts rows from the top and v runs from the bottom, so the quad's lower edge, at
    // y + h - Inset, is taken from `Side`.
    const Vec2 uvMin = Vec2(place->x + Inset, Side - (place->y + place->h - Inset)) / float(Side);
    return GlyphImage{
        {corner, corner + size / float(TexelsPerEm)}, uvMin, uvMin + size / float(Side), FontFiles[glyph.font].grow};
}

GlyphAtlas::GlyphAtlas() : _state(std::make_unique<State>()) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        throw Error("Cannot start the font rasteriser");
    _state->library.reset(library);
    stbrp_init_target(&_state->packer, Side, Side, _state->packerNodes.data(), _state->packerNodes.size());
    // This must be the first cell: `SolidUv` reads the front one. It has no glyph, which makes
    // `Rasterize` fill it with 255.
    _state->cells.push_back({*_state->Reserve(SolidSide, SolidSide)});
}

GlyphAtlas::~GlyphAtlas() = default;

GlyphAtlas& GlyphAtlas::Current() {
    static PerRun<GlyphAtlas> atlas;
    return *atlas;
}

// Gives exactly one entry for each character, in the order of the text.
std::vector<ShapedGlyph> GlyphAtlas::Shape(std::u32string_view text) {
    std::vector<ShapedGlyph> glyphs(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        glyphs[i].font = _state->FontFor(text[i]);
    // Each pass takes the longest stretch of one font: fonts 0 0 1 1 0 give the runs 0-2, 2-4 and
    // 4-5.
    for (std::size_t begin = 0, end = 0; begin < text.size(); begin = end) {
        while (end < text.size() && glyphs[end].font == glyphs[begin].font)
            ++end;
        _state->ShapeRun(text, begin, end, glyphs);
    }
    return glyphs;
}

const GlyphImage* GlyphAtlas::ImageOf(const ShapedGlyph& glyph) {
    if (!glyph.present)
        return nullptr;
    // A failure is remembered too, so a blank glyph is not measured again and a full atlas is
    // logged once for each glyph. Rehashing an `unordered_map` does not move its elements, so
    // returned pointers stay valid as glyphs are added.
    const auto [entry, isNew] = _state->images[glyph.font].try_emplace(glyph.id);
    if (isNew)
        entry->second = _state->Place(glyph);
    return entry->second ? &*entry->second : nullptr;
}

const TexturePtr& GlyphAtlas::Texture() const {
    return _state->texture;
}

Vec2 GlyphAtlas::SolidUv() const {
    const stbrp_rect& place = _state->cells.front().place;
    // The middle of the cell, so that filtering blends solid texels only.
    return Vec2(place.x + SolidSide / 2, Side - (place.y + SolidSide / 2)) / float(Side);
}

std::size_t GlyphAtlas::Count() const {
    return _state->cells.size();
}

GlyphField GlyphAtlas::Rasterize(std::size_t index) {
    const State::Cell& cell = _state->cells.at(index);
    GlyphField field{cell.place.x, cell.place.y, cell.place.w, cell.place.h};
    // Zero is the level farthest outside, so a glyph that fails to load leaves its cell blank.
    field.texels.assign(field.width * field.height, cell.glyph ? 0 : 255);
    if (!cell.glyph)
        return field;
    const FT_Face face = _state->Open(cell.glyph->font).outlines.get();
    // Hinting would shift the outline away from the metrics that sized the cell, and an embedded
    // bitmap would not come from the outline at all.
    if (FT_Load_Glyph(face, cell.glyph->id, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
        // Both offsets are in fine pixels from the cell's top left corner. With `cell.left` -8 and
        // `bitmap_left` 3 the ink starts at 3 + 16 = 19; with `cell.top` 40 and `bitmap_top` 64 it
        // starts 80 - 64 = 16 rows down.
        MeasureDistances(face->glyph->bitmap, face->glyph->bitmap_left - cell.left * Oversampling,
                         cell.top * Oversampling - face->glyph->bitmap_top, field);
    }
    return field;
}

} // namespace Platform

/*
 * Reads the sprite index into a name-ordered table and gives sprites their textures late: the
 * first lookup of a sprite packs its whole atlas, with big sprites on textures of their own and
 * the rest laid out on pages. Packing reads sizes from the index only; textures carry a loader, so
 * PNG files are decoded when pixels are asked for. The files behind each packed texture are
 * recorded by its address for TextureFiles::Of. Rows of tiles count from the top and v from the
 * bottom, so the two are flipped where they meet.
 */
#include "Platform/Render/Sprite.h"

#include "Platform/Core/Error.h"
#include "Platform/Core/Files.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Render/TextureFiles.h"
#include "Platform/Resource/Assets.h"

#include <fmt/format.h>
#include <stb_rect_pack.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <unordered_map>

namespace Platform {

namespace {

constexpr int PageSide = 2048;
/// Larger sprites get a texture of their own: they would crowd the others out of the cache.
constexpr float MostPackedPixels = 830 * 830;
// Catches long, thin sprites that the area limit lets through: 1200 by 100 is only 120000 pixels,
// yet takes more than half of a page's side.
constexpr float LongestPackedSide = 1100;

constexpr int Block = AtlasTile::Block;
constexpr int Gutter = AtlasTile::Gutter;

/// The textures of the assets, which all last as long as the run.
PerRun<std::unordered_map<const Texture*, std::shared_ptr<const TextureFiles>>> filesOfTextures;

std::filesystem::path FileOf(std::string_view sprite) {
    return Assets::Require(fmt::format("Art/{}", sprite), ".png").path;
}

/// A faulty picture is reported and drawn clear: the rest of the screen is still worth showing.
Bitmap Decode(const std::filesystem::path& file, Vec2 size) {
    try {
        return Bitmap::LoadPng(file);
    } catch (const Error& error) {
        ReportFault(error.what());
        return Bitmap(int(size.x), int(size.y));
    }
}

// Records the files under the texture's bare address. Nothing here removes an entry, so pass only
// textures that are kept for the whole run; otherwise a later texture at the same address would be
// taken for this one.
TexturePtr WithFiles(TexturePtr texture, std::shared_ptr<const TextureFiles> files) {
    (*filesOfTextures)[texture.get()] = std::move(files);
    return texture;
}

TexturePtr TextureOfItsOwn(const Sprite& sprite) {
    const auto files = std::make_shared<TextureFiles>();
    files->whole = FileOf(sprite.name);
    if (const AssetFile* half = Assets::Find(fmt::format("Art/{}", sprite.name), ".half.png"))
        files->half = half->path;
    // Copies the size and shares the file list, so that the loader does not depend on the sprite
    // it was made for.
    const auto load = [files, size = sprite.size] { return Decode(files->whole, size); };
    return WithFiles(std::make_shared<Texture>(int(sprite.size.x), int(sprite.size.y), Texture::Kind::Picture, load),
                     files);
}

// Width, height and each tile's place and size must be multiples of Block, or the block arithmetic
// below goes wrong.
TexturePtr PageOf(int width, int height, std::vector<AtlasTile> tiles) {
    const auto files = std::make_shared<TextureFiles>();
    files->tiles = std::move(tiles);
    // Maps each block of the page, row by row from the top, to the tile that holds it. Blocks that
    // no tile covers stay 0, the same value as for the first tile.
    files->tileOfBlock.resize(width / Block * height / Block);
    for (std::uint16_t index = 0; const AtlasTile& tile : files->tiles) {
        // Fills one row of blocks at a time. Were Block 4 and the page 64 wide, a tile at left 12
        // would start, for y = 8, at entry (2 * 64 + 12) / 4 = 35: row 2 of 16 blocks, column 3.
        for (int y = tile.top; y < tile.top + tile.height; y += Block)
            std::fill_n(&files->tileOfBlock[(y / Block * width + tile.left) / Block], tile.width / Block, index);
        ++index;
    }
    const auto compose = [=] {
        Bitmap page(width, height);
        for (const AtlasTile& tile : files->tiles)
            page.Paste(tile.Decode(), tile.left, tile.top);
        return page;
    };
    return WithFiles(std::make_shared<Texture>(width, height, Texture::Kind::Atlas, compose), files);
}

/// Gives as many of the sprites as fit a place on one new page, and returns the others.
std::vector<Sprite*> PackPage(const std::vector<Sprite*>& sprites) {
    // Whole blocks for a side with a gutter at both ends, rounded up. With a Block of 4 and a
    // Gutter of 1, 10 pixels would need (10 + 2 + 3) / 4 = 3 blocks.
    const auto blocksFor = [](float pixels) { return (int(pixels) + 2 * Gutter + Block - 1) / Block; };
    std::vector<stbrp_rect> rects;
    for (const Sprite* sprite : sprites)
        rects.push_back({.w = blocksFor(sprite->size.x), .h = blocksFor(sprite->size.y)});
    // One node for each column of blocks, which the packer needs to work at full resolution
    // without running out of nodes.
    std::vector<stbrp_node> nodes(PageSide / Block);
    stbrp_context packer;
    stbrp_init_target(&packer, PageSide / Block, PageSide / Block, nodes.data(), nodes.size());
    // The packer hands the rectangles back in the order given, so rects[i] still belongs to
    // sprites[i] below.
    stbrp_pack_rects(&packer, rects.data(), rects.size());

    // The page shrinks to the extent of what was placed. Texture coordinates depend on the final
    // height, so sprites get theirs in a second pass.
    int width = 0;
    int height = 0;
    std::vector<AtlasTile> tiles;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (!rects[i].was_packed)
            continue;
        width = std::max(width, (rects[i].x + rects[i].w) * Block);
        height = std::max(height, (rects[i].y + rects[i].h) * Block);
        tiles.push_back(
            {FileOf(sprites[i]->name), rects[i].x * Block, rects[i].y * Block, rects[i].w * Block, rects[i].h * Block});
    }
    const TexturePtr page = PageOf(width, height, std::move(tiles));

    std::vector<Sprite*> leftOver;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        Sprite& sprite = *sprites[i];
        if (!rects[i].was_packed) {
            leftOver.push_back(&sprite);
            continue;
        }
        // The sprite's bottom left corner inside its gutter, measured from the page's bottom. On a
        // page 64 high, a sprite 10 high whose picture starts 9 rows from the top has its bottom
        // at 64 - 9 - 10 = 45.
        const Vec2 corner(rects[i].x * Block + Gutter, height - (rects[i].y * Block + Gutter) - sprite.size.y);
        sprite.texture = page;
        sprite.uvMin = corner / Vec2(width, height);
        sprite.uvMax = (corner + sprite.size) / Vec2(width, height);
    }
    return leftOver;
}

// Cuts at the last slash, so atlases may be nested: "ui/icons/star" belongs to "ui/icons".
std::string_view AtlasOf(std::string_view name) {
    return name.substr(0, name.rfind('/'));
}

/// Knows every sprite from the index, and packs an atlas when one of its sprites is first asked for.
class SpriteLibrary {
public:
    SpriteLibrary() {
        const std::filesystem::path& file = Assets::Require("Art/sprites", ".tsv").path;
        std::istringstream index(ReadFile(file));
        int lineNumber = 0;
        for (std::string line; std::getline(index, line);) {
            ++lineNumber;
            const auto sprite = std::make_shared<Sprite>();
            SliceBorder& border = sprite->border;
            std::istringstream row(line);
            // The name ends at the tab and so may contain spaces; the numbers after it are split
            // at any white space.
            std::getline(row, sprite->name, '\t');
            row >> sprite->size.x >> sprite->size.y >> sprite->pivot.x >> sprite->pivot.y >> border.left >>
                border.top >> border.right >> border.bottom;
            // A blank line fails here too, as it has no numbers. Sides below 1 would be cut to 0
            // pixels.
            if (!row || sprite->size.x < 1 || sprite->size.y < 1)
                throw Error("{}:{}: not a sprite's measures", file.string(), lineNumber);
            // If a name comes twice, the first row wins.
            _sprites.emplace(sprite->name, sprite);
        }
    }

    SpritePtr Find(std::string_view name) {
        const auto found = _sprites.find(name);
        if (found == _sprites.end())
            return nullptr;
        // A missing texture means that the atlas has not been packed yet. Packing changes the
        // shared sprites in place, so it has to happen before one is handed out as immutable.
        if (!found->second->texture)
            Pack(AtlasOf(name));
        return found->second;
    }

    // Names with the same prefix lie together in the ordered map. The range for "ui" also holds
    // "ui/icons/star", which the check of the atlas drops. The sprites may still lack a texture.
    std::vector<Sprite*> Members(std::string_view atlas) const {
        const std::string prefix = std::string(atlas) + '/';
        std::vector<Sprite*> members;
        for (auto at = _sprites.lower_bound(prefix); at != _sprites.end() && at->first.starts_with(prefix); ++at) {
            if (AtlasOf(at->first) == atlas)
                members.push_back(at->second.get());
        }
        return members;
    }

    // The sprite must have come through Find, which sets its texture. One that already has a
    // picture to itself shares it; one on a page gets a copy, made once and kept by name.
    TexturePtr LooseTexture(const Sprite& sprite) {
        if (sprite.texture->Content() == Texture::Kind::Picture)
            return sprite.texture;
        TexturePtr& texture = _looseCopies[sprite.name];
        if (!texture)
            texture = TextureOfItsOwn(sprite);
        return texture;
    }

private:
    void Pack(std::string_view atlas) {
        std::vector<Sprite*> waiting;
        for (Sprite* sprite : Members(atlas)) {
            const Vec2 size = sprite->size;
            // 900 by 800 is 720000 pixels, over the limit of 688900, and so gets its own texture.
            if (size.x * size.y > MostPackedPixels || std::max(size.x, size.y) > LongestPackedSide)
                sprite->texture = TextureOfItsOwn(*sprite);
            else
                waiting.push_back(sprite);
        }
        // Each round must place at least one sprite to come to an end. The limits above see to
        // that, as long as LongestPackedSide with its gutters and rounding fits into PageSide.
        while (!waiting.empty())
            waiting = PackPage(waiting);
    }

    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> _sprites;
    std::map<std::string, TexturePtr> _looseCopies;
};

PerRun<SpriteLibrary> library;

} // namespace

Bitmap AtlasTile::Decode() const {
    // The offset has to agree with the Gutter that PackPage adds to a sprite's corner, or its
    // texture coordinates would miss the picture.
    return Bitmap::LoadPng(file, width, height, Gutter, Gutter);
}

// Null for a texture that was not registered through WithFiles, such as one made by FromBitmap.
const TextureFiles* TextureFiles::Of(const Texture& texture) {
    const auto found = filesOfTextures->find(&texture);
    return found != filesOfTextures->end() ? found->second.get() : nullptr;
}

Texture::Texture(int width, int height, Kind kind, std::function<Bitmap()> load)
    : _width(width), _height(height), _kind(kind), _load(std::move(load)) {}

TexturePtr Texture::FromBitmap(Bitmap bitmap) {
    // Both sides are read before the bitmap is moved into the loader.
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    return std::make_shared<Texture>(width, height, Kind::Picture, [pixels = std::move(bitmap)] { return pixels; });
}

TexturePtr Texture::FromBitmap(Bitmap bitmap, Copies copies) {
    // Casting const away is allowed because the object itself was made as a plain Texture, and
    // nobody else holds it yet.
    auto texture = std::const_pointer_cast<Texture>(FromBitmap(std::move(bitmap)));
    texture->_copies = std::move(copies);
    return texture;
}

// Borders of 30 and 30 in a width of 30 bring a scale of 1 down to 0.5. A pair that adds up to 0
// sets no limit, which also avoids dividing by zero, and a negative size gives 0.
float SliceBorder::ScaleToFit(Vec2 size, float unitsPerPixel) const {
    float scale = unitsPerPixel;
    if (left + right > 0)
        scale = std::min(scale, size.x / (left + right));
    if (top + bottom > 0)
        scale = std::min(scale, size.y / (top + bottom));
    return std::max(scale, 0.0f);
}

SpritePtr Sprite::FromTexture(TexturePtr whole) {
    const auto sprite = std::make_shared<Sprite>();
    sprite->size = Vec2(whole->Width(), whole->Height());
    sprite->texture = std::move(whole);
    return sprite;
}

std::string_view Sprite::ShortName() const {
    // Without a slash, rfind gives npos, and adding 1 wraps to 0: the whole name is returned.
    return std::string_view(name).substr(name.rfind('/') + 1);
}

const Bitmap& Sprite::Pixels() const {
    // A named sprite is read from its own file, which spares composing a whole page. One without a
    // name takes all of its texture's pixels.
    if (!_pixels)
        _pixels = name.empty() ? texture->Pixels() : Decode(FileOf(name), size);
    return *_pixels;
}

float Sprite::AlphaAt(Vec2 point) const {
    // Written as a negation so that NaN coordinates are turned away as well.
    if (!(point.x >= 0 && point.x <= 1 && point.y >= 0 && point.y <= 1))
        return 0;
    const Bitmap& pixels = Pixels();
    // A point at exactly 1 would land one past the end: in a width of 10, column 10 becomes 9.
    const int x = std::min(int(point.x * pixels.Width()), pixels.Width() - 1);
    const int y = std::min(int((1 - point.y) * pixels.Height()), pixels.Height() - 1);
    return pixels.At(x, y).a / 255.0f;
}

SpritePtr Sprites::Find(std::string_view name) {
    return library->Find(name);
}

SpritePtr Sprites::Find(std::string_view atlas, std::string_view name) {
    return Find(fmt::format("{}/{}", atlas, name));
}

SpritePtr Sprites::Get(std::string_view name) {
    if (SpritePtr sprite = Find(name))
        return sprite;
    throw Error("there is no sprite \"{}\"", name);
}

std::vector<SpritePtr> Sprites::InAtlas(std::string_view atlas) {
    std::vector<SpritePtr> sprites;
    // Goes through Find so that each sprite has its texture; the first call packs the atlas for
    // the others.
    for (const Sprite* member : library->Members(atlas))
        sprites.push_back(Find(member->name));
    return sprites;
}

TexturePtr Sprites::LooseTexture(std::string_view name) {
    return library->LooseTexture(*Get(name));
}

void FieldCodec<SpritePtr>::Read(SpritePtr& value, std::string_view text, const FieldContext&) {
    value = text.empty() ? nullptr : Sprites::Get(text);
}

void FieldCodec<TexturePtr>::Read(TexturePtr& value, std::string_view text, const FieldContext&) {
    value = text.empty() ? nullptr : Sprites::LooseTexture(text);
}

} // namespace Platform

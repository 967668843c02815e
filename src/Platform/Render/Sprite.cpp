#include "Platform/Render/Sprite.h"

#include "Platform/Core/Error.h"
#include "Platform/Core/Files.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Resource/Assets.h"

#include <fmt/format.h>
#include <stb_rect_pack.h>

#include <algorithm>
#include <map>
#include <sstream>

namespace Platform {

namespace {

constexpr int PageSide = 2048;
/// Larger sprites get a texture of their own: they would be decoded whenever any neighbour is shown.
constexpr float MostPackedPixels = 600 * 600;
constexpr float LongestPackedSide = 1100;

// Sprites are packed in blocks that become one texel of the smallest copy, with their edge pixels repeated for at least
// half a block all round. Then no copy of a page mixes neighbours, and tiles meet without a seam.
constexpr int Block = 1 << Texture::Halvings;
constexpr int Gutter = Block / 2;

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

TexturePtr TextureOfItsOwn(const Sprite& sprite) {
    return std::make_shared<Texture>(int(sprite.size.x), int(sprite.size.y), Texture::Kind::Picture,
                                     [file = FileOf(sprite.name), size = sprite.size] { return Decode(file, size); });
}

struct Placement {
    std::filesystem::path file;
    Vec2 size;
    stbrp_rect blocks;
};

Bitmap ComposePage(int width, int height, const std::vector<Placement>& placements) {
    Bitmap page(width, height);
    for (const auto& [file, size, blocks] : placements) {
        const Bitmap picture = Decode(file, size);
        for (int y = 0; y < blocks.h * Block; ++y) {
            const auto source = picture.Pixels().subspan(
                std::clamp(y - Gutter, 0, picture.Height() - 1) * picture.Width(), picture.Width());
            Rgba* target = &page.At(blocks.x * Block, blocks.y * Block + y);
            for (int x = 0; x < blocks.w * Block; ++x)
                target[x] = source[std::clamp(x - Gutter, 0, picture.Width() - 1)];
        }
    }
    return page;
}

/// Gives as many of the sprites as fit a place on one new page, and returns the others.
std::vector<Sprite*> PackPage(const std::vector<Sprite*>& sprites) {
    const auto blocksFor = [](float pixels) { return (int(pixels) + 2 * Gutter + Block - 1) / Block; };
    std::vector<stbrp_rect> rects;
    for (const Sprite* sprite : sprites)
        rects.push_back({.w = blocksFor(sprite->size.x), .h = blocksFor(sprite->size.y)});
    std::vector<stbrp_node> nodes(PageSide / Block);
    stbrp_context packer;
    stbrp_init_target(&packer, PageSide / Block, PageSide / Block, nodes.data(), nodes.size());
    stbrp_pack_rects(&packer, rects.data(), rects.size());

    int width = 0;
    int height = 0;
    std::vector<Placement> placements;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (!rects[i].was_packed)
            continue;
        width = std::max(width, (rects[i].x + rects[i].w) * Block);
        height = std::max(height, (rects[i].y + rects[i].h) * Block);
        placements.push_back({FileOf(sprites[i]->name), sprites[i]->size, rects[i]});
    }
    const auto page = std::make_shared<Texture>(width, height, Texture::Kind::Atlas,
                                                [=] { return ComposePage(width, height, placements); });

    std::vector<Sprite*> leftOver;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        Sprite& sprite = *sprites[i];
        if (!rects[i].was_packed) {
            leftOver.push_back(&sprite);
            continue;
        }
        const Vec2 corner(rects[i].x * Block + Gutter, height - (rects[i].y * Block + Gutter) - sprite.size.y);
        sprite.texture = page;
        sprite.uvMin = corner / Vec2(width, height);
        sprite.uvMax = (corner + sprite.size) / Vec2(width, height);
    }
    return leftOver;
}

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
            std::getline(row, sprite->name, '\t');
            row >> sprite->size.x >> sprite->size.y >> sprite->pivot.x >> sprite->pivot.y >> border.left >>
                border.top >> border.right >> border.bottom;
            if (!row || sprite->size.x < 1 || sprite->size.y < 1)
                throw Error("{}:{}: not a sprite's measures", file.string(), lineNumber);
            _sprites.emplace(sprite->name, sprite);
        }
    }

    SpritePtr Find(std::string_view name) {
        const auto found = _sprites.find(name);
        if (found == _sprites.end())
            return nullptr;
        if (!found->second->texture)
            Pack(AtlasOf(name));
        return found->second;
    }

    std::vector<Sprite*> Members(std::string_view atlas) const {
        const std::string prefix = std::string(atlas) + '/';
        std::vector<Sprite*> members;
        for (auto at = _sprites.lower_bound(prefix); at != _sprites.end() && at->first.starts_with(prefix); ++at) {
            if (AtlasOf(at->first) == atlas)
                members.push_back(at->second.get());
        }
        return members;
    }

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
            if (size.x * size.y > MostPackedPixels || std::max(size.x, size.y) > LongestPackedSide)
                sprite->texture = TextureOfItsOwn(*sprite);
            else
                waiting.push_back(sprite);
        }
        while (!waiting.empty())
            waiting = PackPage(waiting);
    }

    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> _sprites;
    std::map<std::string, TexturePtr> _looseCopies;
};

PerRun<SpriteLibrary> library;

} // namespace

Texture::Texture(int width, int height, Kind kind, std::function<Bitmap()> load)
    : _width(width), _height(height), _kind(kind), _load(std::move(load)) {}

TexturePtr Texture::FromBitmap(Bitmap bitmap) {
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    return std::make_shared<Texture>(width, height, Kind::Picture, [pixels = std::move(bitmap)] { return pixels; });
}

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
    return std::string_view(name).substr(name.rfind('/') + 1);
}

const Bitmap& Sprite::Pixels() const {
    if (!_pixels)
        _pixels = name.empty() ? texture->Pixels() : Decode(FileOf(name), size);
    return *_pixels;
}

float Sprite::AlphaAt(Vec2 point) const {
    if (!(point.x >= 0 && point.x <= 1 && point.y >= 0 && point.y <= 1))
        return 0;
    const Bitmap& pixels = Pixels();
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

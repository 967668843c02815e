/*
 * Packs the distinct sprites of a skin into one square bitmap, makes a texture of it and builds a
 * new skin whose sprites point there. `Pack` settles the side and fills in each rectangle's
 * position; `RepackSkin` then pastes by those positions and derives the texture coordinates from
 * them.
 */
#include "Platform/Animation/SkinAtlas.h"

#include <stb_rect_pack.h>

namespace Platform {
namespace {

constexpr int SmallestSide = 64;

/// Places the rectangles and gives the side of the square.
int Pack(std::vector<stbrp_rect>& places, int maxSize) {
    // Doubles the side until all fit, with the last try at exactly `maxSize`: for 100 the tries
    // are 64 and 100.
    for (int side = std::min(SmallestSide, maxSize);; side = std::min(side * 2, maxSize)) {
        std::vector<stbrp_node> nodes(side);
        stbrp_context packer;
        stbrp_init_target(&packer, side, side, nodes.data(), side);
        if (stbrp_pack_rects(&packer, places.data(), static_cast<int>(places.size())))
            return side;
        if (side == maxSize)
            throw Error("The skin's pictures do not fit into {0} x {0} pixels", maxSize);
    }
}

} // namespace

RepackedSkin RepackSkin(const Skin& source, std::string name, int maxSize, int spacing) {
    std::vector<SpritePtr> sprites;
    std::vector<stbrp_rect> places;
    for (const auto& [key, attachment] : source.Attachments()) {
        // A sprite that several attachments share is packed once. `sprites` and `places` grow
        // together, so one index serves both.
        if (!attachment.sprite || std::ranges::count(sprites, attachment.sprite) > 0)
            continue;
        const Bitmap& pixels = sprites.emplace_back(attachment.sprite)->Pixels();
        places.push_back({.w = pixels.Width() + spacing, .h = pixels.Height() + spacing});
    }

    const int side = Pack(places, maxSize);
    Bitmap page(side, side);
    for (size_t i = 0; i < sprites.size(); ++i)
        page.Paste(sprites[i]->Pixels(), places[i].x, places[i].y);

    RepackedSkin repacked{std::make_shared<Skin>(std::move(name)), Texture::FromBitmap(std::move(page))};
    for (auto [key, attachment] : source.Attachments()) {
        if (attachment.sprite) {
            const stbrp_rect& place = places[std::ranges::find(sprites, attachment.sprite) - sprites.begin()];
            auto moved = std::make_shared<Sprite>(*attachment.sprite); // The copy keeps its own pixels.
            moved->texture = repacked.atlas;
            // Rows count from the top but v from the bottom, and the spacing is left out: at side
            // 64, a picture 10 high at y 0 with spacing 2 spans v from 54/64 to 1.
            moved->uvMin = Vec2(place.x, side - place.y - place.h + spacing) / static_cast<float>(side);
            moved->uvMax = Vec2(place.x + place.w - spacing, side - place.y) / static_cast<float>(side);
            attachment.sprite = std::move(moved);
        }
        repacked.skin->SetAttachment(key.first, key.second, std::move(attachment));
    }
    return repacked;
}

} // namespace Platform

#pragma once

#include "Platform/Render/Sprite.h"

#include <filesystem>

namespace Platform {

/// A sprite's rectangle of an atlas page, in texels from the top left.
///
/// Tiles are made of blocks that become one texel of the smallest copy, with the sprite's edge pixels repeated for at
/// least half a block all round. Then no copy mixes neighbours, and sprites side by side meet without a seam.
struct AtlasTile {
    static constexpr int Block = 1 << Texture::Halvings;
    static constexpr int Gutter = Block / 2;

    std::filesystem::path file;
    int left = 0, top = 0, width = 0, height = 0;

    /// Throws when the file cannot be read. Safe on any thread.
    Bitmap Decode() const;
};

/// Where the pixels of a shipped texture lie.
struct TextureFiles {
    /// Of a picture of its own.
    std::filesystem::path whole;
    /// The same at half the size; only pictures that fill the screen have one.
    std::filesystem::path half;

    /// Of an atlas page.
    std::vector<AtlasTile> tiles;
    /// The index of the tile in each block, row by row.
    std::vector<std::uint16_t> tileOfBlock;

    /// Null for a texture made at run time.
    static const TextureFiles* Of(const Texture& texture);
};

} // namespace Platform

#pragma once

#include "Platform/Animation/SkeletonData.h"

namespace Platform {

struct RepackedSkin {
    SkinPtr skin;
    TexturePtr atlas;
};

/// A copy of `source` that looks the same but has all its pictures on one new texture, the smallest square that holds
/// them `spacing` pixels apart. Worth it only for pictures made at run time: the assets' sprites share textures
/// already. Throws when they do not fit into `maxSize` pixels.
RepackedSkin RepackSkin(const Skin& source, std::string name, int maxSize = 2048, int spacing = 2);

} // namespace Platform

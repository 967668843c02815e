#pragma once

#include "GameBase/SceneSingleton.h"
#include "Platform/Render/Sprite.h"

namespace Platform {
class Image;
}

namespace Vemtora {

/// Puts textures that were loaded on their own, outside any atlas, on UI images.
class ResourceManager : public SceneSingleton<ResourceManager> {
public:
    /// Shows the whole texture on the image, pivoted at its bottom left corner. Nothing for a missing image or texture.
    void SetImage(Ref<Image> image, TexturePtr texture);
};

} // namespace Vemtora

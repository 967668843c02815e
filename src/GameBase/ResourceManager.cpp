/*
 * Makes a sprite from the texture, copies it so that the new pivot affects no other holder, and
 * gives the image the copy.
 */
#include "GameBase/ResourceManager.h"

#include "Platform/Ui/Image.h"

namespace Vemtora {

void ResourceManager::SetImage(Ref<Image> image, TexturePtr texture) {
    if (!image || !texture)
        return;
    auto sprite = std::make_shared<Sprite>(*Sprite::FromTexture(std::move(texture)));
    sprite->pivot = Vec2(0, 0);
    image->SetSprite(std::move(sprite));
}

} // namespace Vemtora

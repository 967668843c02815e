/*
 * Builds atlas, sprite and asset names from ids and short names, and puts what is found on images.
 * The sprite getters all end in LoadSprite. Large pictures go through KeepTexture instead, which
 * holds them in one shared map until they are released by name.
 */
#include "GameLogic/Utility/ResourceHelper.h"

#include "GameBase/ResourceManager.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Ui/Image.h"

#include <map>

namespace GameLogic::ResourceHelper {
namespace {

// Keyed by the caller's name, not the asset's path: a story picture and a beauty picture both
// called "a" share one entry, and the later replaces the earlier.
PerRun<std::map<std::string, TexturePtr>> keptTextures;

TexturePtr KeepTexture(const std::string& name, const std::string& asset) {
    // Checked before the map is touched, so a missing asset adds no empty entry and leaves an
    // older one in place.
    if (!Sprites::Find(asset))
        return nullptr;
    // The map only holds the texture; it is not consulted first, so each call asks Sprites again.
    return (*keptTextures)[name] = Sprites::LooseTexture(asset);
}

bool Show(Ref<Image> img, SpritePtr sprite) {
    if (!img || !sprite)
        return false;
    img->SetSprite(std::move(sprite));
    return true;
}

bool ShowBeauty(Ref<Image> img, const std::string& name) {
    // Without an image the texture is neither loaded nor kept, since nothing would show it.
    const TexturePtr texture = img ? GetBeautyTexture2D(name) : nullptr;
    if (!texture)
        return false;
    ResourceManager::Instance().SetImage(img, texture);
    return true;
}

void ShowTexture(Ref<RawImage> img, const std::string& name, const std::string& asset, bool nativeSize) {
    const TexturePtr texture = img ? KeepTexture(name, asset) : nullptr;
    if (!texture)
        return;
    img->SetTexture(texture);
    if (nativeSize)
        img->SetNativeSize();
}

} // namespace

SpritePtr LoadSprite(std::string_view atlasName, std::string_view spriteName) {
    return Sprites::Find(atlasName, spriteName);
}

SpritePtr LoadCoinSprite(std::string_view iconName) {
    return LoadSprite("atlas_ic_coins", iconName);
}

// The icon's name comes from the enumerator's: "Heart" gives "icon_heart". Renaming an enumerator
// therefore changes which sprite is looked for.
SpritePtr LoadCoinSprite(RewardType coinType) {
    return LoadCoinSprite("icon_" + ToLower(Utils::EnumToString(coinType)));
}

SpritePtr GetRewardSprite(RewardType type, int id) {
    // Relies on the order of the enumerators: whatever lies from Exp to Heart counts as a
    // currency, and its id is ignored. Each type outside that range except Avatar is looked up as
    // goods.
    if (type >= RewardType::Exp && type <= RewardType::Heart)
        return LoadCoinSprite(type);
    return type == RewardType::Avatar ? LoadPlayerHeadFrameSprite(id) : LoadGoodsIconSprite(id);
}

SpritePtr GetDressTaskIconSprite(int chapterId, std::string_view avatarName) {
    // Each chapter has an atlas of its own: chapter 3 reads "atlas_ic_dress_task_chapter3".
    return LoadSprite(fmt::format("atlas_ic_dress_task_chapter{}", chapterId), avatarName);
}

SpritePtr GetHumanAccIconSprite(int humanId, int accId) {
    return LoadSprite(fmt::format("atlas_human_acc_{}", humanId), std::to_string(accId));
}

SpritePtr GetHouseAccIconSprite(int accAtlasId, int accId) {
    return LoadSprite(fmt::format("atlas_house_acc_{}", accAtlasId), std::to_string(accId));
}

SpritePtr GetHumanAccessoryTypeSprite(std::string_view accTypeStr) {
    return LoadSprite("atlas_human_acctype", ToLower(accTypeStr));
}

SpritePtr GetHouseAccessoryTypeSprite(std::string_view accTypeStr) {
    return LoadSprite("atlas_house_acctype", ToLower(accTypeStr));
}

bool SetSprite(Ref<Image> img, std::string_view atlasName, std::string_view assetName) {
    return Show(img, LoadSprite(atlasName, assetName));
}

bool SetGoodsIconSprite(Ref<Image> img, int goodsId) {
    return Show(img, LoadGoodsIconSprite(goodsId));
}

Ref<Node> LoadPrefab(std::string_view assetName, Ref<Node> parent, bool resetRotation, bool isSetLocaleOne) {
    if (!Templates::Exists(assetName))
        return {};
    const Ref<Node> instance = Templates::Instantiate(assetName, parent);
    // The two reset flags count only with a parent; without one the template's own position,
    // rotation and scale stay.
    if (instance && parent) {
        instance->SetLocalPosition({0, 0});
        if (resetRotation)
            instance->SetLocalRotation(0);
        if (isSetLocaleOne)
            instance->SetLocalScale(1);
    }
    return instance;
}

MaterialPtr LoadMaterial(std::string_view assetName) {
    // The check needs the folder and the extension, while Material::Load takes the bare name.
    return Assets::Exists(fmt::format("Materials/{}", assetName), ".xml") ? Material::Load(assetName) : nullptr;
}

std::optional<std::string> LoadJson(std::string_view assetName) {
    return Assets::Read(assetName, ".json");
}

TexturePtr GetBeautyTexture2D(const std::string& name) {
    return KeepTexture(name, "Beauty/" + name);
}

void SetBeautySprite(Ref<Image> img, const std::string& name, bool nativeSize) {
    // ShowBeauty must stand first: with the operands swapped, a false nativeSize would keep the
    // picture from being shown at all.
    if (ShowBeauty(img, name) && nativeSize)
        img->SetNativeSize();
}

void SetBeautySprite(Ref<Image> img, const std::string& name, Vec2 size) {
    if (ShowBeauty(img, name))
        img->GetNode().SetSizeDelta(size);
}

void SetStoryImage(Ref<RawImage> img, const std::string& path, bool nativeSize) {
    // Kept under the path without its folder, so ReleaseAssetByName takes the same text that was
    // passed here.
    ShowTexture(img, path, "Story/Texture/" + path, nativeSize);
}

void SetHouseImage(Ref<RawImage> img, const std::string& path, bool nativeSize) {
    ShowTexture(img, path, path, nativeSize);
}

void ReleaseAssetByName(const std::string& name) {
    // Avoids making the map just to erase from it when no texture has been kept yet.
    if (keptTextures.IfMade())
        keptTextures->erase(name);
}

void UnloadUnusedAssets() {
    // Textures still in keptTextures count as used, so release them by name before this call.
    Assets::ReleaseUnused();
}

} // namespace GameLogic::ResourceHelper

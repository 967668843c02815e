#pragma once

#include "GameLogic/Data/RewardItem.h"
#include "GameProto/GenConfig/Enums.h"
#include "Platform/Render/Material.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/Node.h"

namespace Platform {
class Image;
class RawImage;
} // namespace Platform

/// Loads art and other assets by the game's naming rules. A missing asset is no error here: the result is empty, or
/// the target stays as it was.
namespace GameLogic::ResourceHelper {

using GameLogic::GetRewardType;

// Sprites.

SpritePtr LoadSprite(std::string_view atlasName, std::string_view spriteName);
inline SpritePtr GetSprite(std::string_view atlasName, std::string_view assetName) {
    return LoadSprite(atlasName, assetName);
}
/// The atlas stays loaded only as long as its sprites are used, so this is LoadSprite too.
inline SpritePtr LoadSpriteHandler(std::string_view atlasName, std::string_view spriteName) {
    return LoadSprite(atlasName, spriteName);
}

/// A named atlas; calling it gives a sprite: `ResourceHelper::LoadFuncSprite("ic_sign")`.
struct Atlas {
    std::string_view name;

    SpritePtr operator()(std::string_view spriteName) const { return LoadSprite(name, spriteName); }
    SpritePtr operator()(int id) const { return LoadSprite(name, std::to_string(id)); }
    /// The full name of its sprite, for what decodes sprites by name.
    std::string SpriteName(std::string_view spriteName) const {
        return std::string(name) + "/" + std::string(spriteName);
    }
};

inline constexpr Atlas LoadGoodsIconSprite{"atlas_ic_goods"};
inline constexpr Atlas LoadPlayerHeadFrameSprite{"atlas_ic_head_frame"};
inline constexpr Atlas LoadOtherSprite{"atlas_ic_other"};
inline constexpr Atlas LoadFuncSprite{"atlas_ic_gamefunc"};
inline constexpr Atlas LoadActivityBgSprite{"atlas_ic_activityBg"};
inline constexpr Atlas LoadFeedBackAvatarSprite{"atlas_ic_feed_back_avatar"};
inline constexpr Atlas LoadRopeCellSprite{"atlas_screw_rope_cell"};
inline constexpr Atlas LoadRopeOrderSprite{"atlas_screw_rope_order"};
inline constexpr Atlas LoadRopeOrderTempSprite{"atlas_screw_rope_temp"};
inline constexpr Atlas LoadScrewToastBgSprite{"atlas_screw_toast_bg"};
inline constexpr Atlas LoadScrewFeatureUnlock{"atlas_screw_feature_unlock"};

SpritePtr LoadCoinSprite(std::string_view iconName);
SpritePtr LoadCoinSprite(RewardType coinType);
/// The icon of a reward entry: that of its currency, its avatar or its goods.
SpritePtr GetRewardSprite(RewardType type, int id);

SpritePtr GetDressTaskIconSprite(int chapterId, std::string_view avatarName);
SpritePtr GetHumanAccIconSprite(int humanId, int accId);
SpritePtr GetHouseAccIconSprite(int accAtlasId, int accId);
SpritePtr GetHumanAccessoryTypeSprite(std::string_view accTypeStr);
SpritePtr GetHouseAccessoryTypeSprite(std::string_view accTypeStr);

// Both give true when the image now shows the sprite.
bool SetSprite(Ref<Image> img, std::string_view atlasName, std::string_view assetName);
bool SetGoodsIconSprite(Ref<Image> img, int goodsId);

// Other assets.

/// A new instance of the template: at the origin of `parent`, or untouched at the scene's root without one.
Ref<Node> LoadPrefab(std::string_view assetName, Ref<Node> parent = {}, bool resetRotation = false,
                     bool isSetLocaleOne = false);
// Characters and houses are templates like any other, and hold nothing that must be released.
inline constexpr auto& GetHumanObject = LoadPrefab;
inline constexpr auto& GetModelObject = LoadPrefab;

MaterialPtr LoadMaterial(std::string_view assetName);
std::optional<std::string> LoadJson(std::string_view assetName);

// Large pictures. Each stays loaded, under the name that was passed, until ReleaseAssetByName.

/// From the folder "Beauty".
TexturePtr GetBeautyTexture2D(const std::string& name);
void SetBeautySprite(Ref<Image> img, const std::string& name, bool nativeSize);
void SetBeautySprite(Ref<Image> img, const std::string& name, Vec2 size);
/// From the folder "Story/Texture".
void SetStoryImage(Ref<RawImage> img, const std::string& path, bool nativeSize);
void SetHouseImage(Ref<RawImage> img, const std::string& path, bool nativeSize);
void ReleaseAssetByName(const std::string& name);

/// Drops the loaded assets that nothing uses any more.
void UnloadUnusedAssets();
/// A plot's pictures are kept by name like the others, and released with ReleaseAssetByName.
inline void UnloadPlot(int /*plotId*/) {}

} // namespace GameLogic::ResourceHelper

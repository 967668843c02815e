#pragma once

// Dressable models described by hand in data assets rather than tables: their accessories with placement, scores and
// unlock costs, the kinds of accessory that exclude each other, and pick boxes.

#include "GameLogic/Data/RewardItem.h"
#include "GameProto/GenConfig/Enums.h"
#include "Platform/Scene/Component.h"
#include "Platform/Scene/Templates.h"

#include <map>
#include <optional>

namespace Platform {
class Image;
}

namespace GameLogic {

enum class PostureType { Idle, Happy, Disdain };
ENUM_NAMES(PostureType, Idle, Happy, Disdain);

enum class AccessoryUnlockType { Free, Ads, Buy, InLock };
ENUM_NAMES(AccessoryUnlockType, Free, Ads, Buy, InLock);

/// The counters that unlock an accessory, as an asset writes them.
struct BeautyCost : CounterItem {
    void Describe(Fields& fields);
};

/// One accessory of a model, and where its picture lies on it.
struct BeautyAccessoryConfig {
    std::string Remark;
    bool IsDefault = false;
    int AccessoryId = 0;
    /// The hand of the nail-art panel.
    std::string HandId = "Hand";
    int Sort = 0;
    int UnlockChapter = 0;
    int SkinId = 0;
    AccessoryType AccType = AccessoryType::None;
    PostureType Posture = PostureType::Idle;
    /// The model's name, a "/" and the sprite's.
    std::string Image;
    Vec2 Position{0};
    Vec2 SizeDelta{0};
    /// The picture is flat: its depth scale is always 1.
    Vec2 LocalScale{1};
    int ZIndex = -1;
    /// What unlocks it; none is free.
    BeautyCost Counter;
    Vec2 ScoreRangeDown{0};
    Vec2 ScoreRangeUp{0};

    void Init();
    AccessoryUnlockType GetUnlockType() const;
    /// For an ad unlock, when it runs out `span` seconds from now; otherwise -1.
    int64_t GetUnlockExpireTime(int64_t span) const;
    /// An unsorted one sorts by its kind.
    void UpdateSort();
    int CompareTo(const BeautyAccessoryConfig& item) const;
    int CompareByScoreMin(const BeautyAccessoryConfig& item) const;
    int CompareByScoreMax(const BeautyAccessoryConfig& item) const;

    void Describe(Fields& fields);
};

struct AccessoryMutexPair {
    AccessoryType Type1 = AccessoryType::None;
    AccessoryType Type2 = AccessoryType::None;

    void Describe(Fields& fields);
};

/// A camera's framing.
struct ZoomConfig {
    Vec2 Position{0};
    Vec2 Scale{1};

    void Describe(Fields& fields);
};

struct BeautyTaskMountConfig {
    std::string MountName;
    Vec2 MountPostion{0};

    void Describe(Fields& fields);
};

struct BeautyModelConfig {
    std::string Name;
    int ModelId = 0;
    /// 0 or less: the model's id serves.
    int IconAssetId = 0;
    std::string IdleFile;
    float DefaultScale = 1;
    Vec2 HairPosition{0}, FacePosition{0}, TrunkPosition{0}, BottomPosition{0}, EyePosition{0}, EarPosition{0};
    Vec2 NeckPosition{0}, FootPosition{0}, HandPosition{0};
    std::string Body;
    Vec2 BodySize{0}, BodyPosition{0};
    ZoomConfig Zoom, ZoomHand;
    std::vector<BeautyAccessoryConfig> Accessories;

    void Init() {}
    int GetIconAssetId() const { return IconAssetId >= 1 ? IconAssetId : ModelId; }
    std::vector<const BeautyAccessoryConfig*> GetAccessoryConfigsFilter(bool isDefault) const;
    /// None for an id below 1.
    const BeautyAccessoryConfig* GetAccessory(int accessoryId) const;
    bool ContainsAccessory(int accessoryId) const { return GetAccessory(accessoryId) != nullptr; }
    /// In list order, or with `sort` by the top of their upper score range.
    std::vector<const BeautyAccessoryConfig*> GetAccssoryConfigsOfType(AccessoryType type, bool sort) const;

    void Describe(Fields& fields);
};

/// The whole asset. Its lookups are built on first use and never again: later edits of the lists go unseen by them.
struct BeautyConfig {
    std::string Remark;
    std::vector<BeautyModelConfig> Models;
    std::vector<AccessoryMutexPair> MutexPairs;
    std::vector<AccessoryType> SimpleModeHideTypes;

    const BeautyModelConfig* GetModelById(int modelId) const;
    const BeautyAccessoryConfig* GetAccessoryById(int accId) const;
    /// 0 for an accessory that no model holds.
    int GetModelIdOfAcc(int accId) const;
    /// Each pair that names `type` gives its other kind, as often as it names it.
    std::vector<AccessoryType> GetMutexAccessoryTypes(AccessoryType type) const;
    bool IsSimpleModeType(AccessoryType type) const;
    void CheckDict() const;

    void Describe(Fields& fields);

private:
    mutable std::optional<std::map<int, const BeautyModelConfig*>> _DictModel;
    mutable std::optional<std::map<int, const BeautyAccessoryConfig*>> _DictAcc;
    mutable std::map<int, int> _DictAccOfModel;
};

struct PickBoxConfig {
    std::string Remark;
    int Count = 0;
    std::vector<int> GoodsIds;
    std::vector<int> BackGoodsIds;

    void Describe(Fields& fields);
};

/// On a placed accessory picture while a model is being authored: writes the placement back into its config.
class BeautyAccessory : public Component {
public:
    BeautyAccessoryConfig Config;

    /// It names an accessory of a kind.
    bool Check() const { return Config.AccessoryId > 0 && Config.AccType != AccessoryType::None; }
    void UpdateConfig(const std::string& modelName);

    void Describe(Fields& fields) override;
};

/// Holds the templates of the beauty effects. The first made stays for the whole run.
class BeautyManager : public Component {
public:
    static Ref<BeautyManager> Instance();

    TemplateRef FlyTemplate;
    TemplateRef BeautyShowTemplate;
    TemplateRef BlingTemplate;
    TemplateRef AccFocusTemplate;

    void Init() {}

    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;
    void OnDestroy() override;
};

} // namespace GameLogic

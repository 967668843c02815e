#pragma once

// The views of one reward, and of one reward body.

#include "GameLogic/Data/RewardItem.h"
#include "GameProto/GenConfig/Enums.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/Component.h"

namespace pb {
class Reward;
}

namespace Platform {
class Button;
class Image;
class Text;
} // namespace Platform

namespace GameLogic {

/// A cell of a reward popup, whose icon can fly away. The template is `Rewards/Cell`. Every part is optional.
class UISimpleRewardItemBase : public Component {
public:
    /// Plays the fly, from `icon`.
    using FlyCallback = std::function<void(RewardType type, int id, int count, Ref<Node> icon)>;

    RewardType ItemType = RewardType::Unknown;
    int ItemId = 0;
    int ItemCnt = 0;
    FlyCallback FlyAction;

    /// A shown copy of this cell for the reward.
    Ref<UISimpleRewardItemBase> CopyFor(const RewardItem& reward, Ref<Node> parent, FlyCallback flyAction = {}) const;

    virtual void SetDataProvider(RewardType type, int id, int cnt, FlyCallback flyAction = {});
    virtual void RefreshView();
    /// No reward shows a rarity frame.
    virtual void RefreshRare();
    void RefreshCntText();
    void SetTextColor(Color color);

    /// The icon, or the cell when it has none.
    Ref<Node> IconNode() const;

    /// Calls `FlyAction` and hides the cell's body; the cell keeps its place in a layout.
    virtual void DoFly();
    virtual void Dispose();

    /// Fields: rootObj, rareImg, iconImage, countText.
    void Describe(Fields& fields) override;

private:
    Ref<Node> _rootObj;
    Ref<Image> _rareImg;
    Ref<Image> _iconImage;
    Ref<Text> _countText;
};

/// A cell with a level badge, which no reward uses.
class UISimpleRewardItem : public UISimpleRewardItemBase {
public:
    void RefreshView() override;

    /// Fields: levelImgObj, levelText, and those of the base.
    void Describe(Fields& fields) override;

private:
    Ref<Node> _levelImgObj;
    Ref<Text> _levelText;
};

/// Shows a whole reward body: four fixed counter views, and a copy of `goodsPrefab` for each goods.
class RewardTemplate : public Component {
public:
    void SetDataProvider(const pb::Reward& body);
    void RefreshView();

    /// Fields: expObj and expCntText, the same for coin, diamond and live, and goodsPrefab.
    void Describe(Fields& fields) override;

private:
    struct CounterView {
        Ref<Node> obj;
        Ref<Text> cntText;

        void Show(int amount) const;
    };

    CounterView _exp, _coin, _diamond, _live;
    Ref<Node> _goodsPrefab;
    std::vector<Ref<Node>> _goodsList;
    std::shared_ptr<const pb::Reward> _data;
};

/// A reward in a list or an offer; its owner sets each part. The template is `ui_reward_item_base`. Every part is
/// optional.
class UIRewardBase : public Component {
public:
    GameLogic::RewardType RewardType = GameLogic::RewardType::Unknown;
    int Id = 0;
    int Count = 0;

    /// Only stores the values.
    void SetDataProvider(GameLogic::RewardType rewardType, int id, int count);
    /// Stores them, and shows the icon and the count.
    void Show(GameLogic::RewardType rewardType, int id, int count);
    /// Whether it is the same reward, in whatever amount.
    bool Compare(const RewardItem& item) const { return item.type == RewardType && item.id == Id; }

    void SetSizeDelta(Vec2 size) { GetNode().SetSizeDelta(size); }
    void SetIconSprite(SpritePtr sprite);
    SpritePtr GetIconSprite() const;
    Ref<Node> GetIconTransform() const;
    void SetBgVisible(bool visible);
    void SetGray(bool gray);

    /// `hasX` writes a plus in front.
    void SetCount(int count, bool hasX);
    void SetCountStr(std::string text);
    void SetTextColor(Color color);
    void SetCountTextVisible(bool visible);
    void SetCountTextSize(float fontSize);
    void SetCountTextOutlineVisible(bool visible);

    /// For goods, shows the info button if they have a row. It opens nothing.
    void SetInfoButton(GameLogic::RewardType rewardType, int id);

    /// Fields: iconImage, bgImage, countText, info.
    void Describe(Fields& fields) override;

private:
    Ref<Image> _iconImage;
    Ref<Image> _bgImage;
    Ref<Text> _countText;
    Ref<Button> _info;
};

namespace UIRewardMgr {

inline constexpr Color ActivityRewardColor = Color::Rgb(0x98ffc4);

/// A view of the reward on its background, 180 square. A failure is logged and gives none.
Ref<UIRewardBase> CreateGoodsItem(RewardType type, int id, int count, Ref<Node> parent);
inline constexpr auto& CreateItem = CreateGoodsItem;

SpritePtr GetRewardSprite(RewardType type, int id, int count = 0);

/// The item of the main screen that is raised to receive such a reward.
std::optional<EHighLightType> HighLightTypeOf(RewardType type);

} // namespace UIRewardMgr
} // namespace GameLogic

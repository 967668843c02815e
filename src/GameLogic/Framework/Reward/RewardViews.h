#pragma once

// The one view of a reward, and the row that shows a whole reward body.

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

/// One reward: its icon and its count, and whatever the template dresses them in. Every screen that shows a reward
/// shows it with this component; the templates differ (`Kit/RewardCell` on a stitched square, `Kit/RewardIcon` bare,
/// `Rewards/Cell` in a popup's halo). Every part is optional.
///
/// `SetDataProvider` shows the reward as is: its icon (`ResourceHelper::GetRewardSprite`) and "+count" (hours and
/// minutes for infinite lives). The setters after it change a part for screens that write their own text or icon.
/// A template may give infinite lives and diamonds count texts of their own: the count then shows in the text of the
/// reward's kind, and the other two hide.
class UIRewardBase : public Component {
public:
    /// Plays the fly, from `icon`.
    using FlyCallback = std::function<void(RewardType type, int id, int count, Ref<Node> icon)>;

    RewardType ItemType = RewardType::Unknown;
    int ItemId = 0;
    int ItemCnt = 0;
    FlyCallback FlyAction;

    RewardItem Data() const { return {.type = ItemType, .id = ItemId, .cnt = ItemCnt}; }
    /// Whether it is the same reward, in whatever amount.
    bool Compare(const RewardItem& item) const { return item.type == ItemType && item.id == ItemId; }

    /// A shown copy of this cell for the reward.
    Ref<UIRewardBase> CopyFor(const RewardItem& reward, Ref<Node> parent, FlyCallback flyAction = {}) const;

    /// Stores the reward and shows it; the body is shown again if a fly had hidden it.
    void SetDataProvider(RewardType type, int id, int count, FlyCallback flyAction = {});
    void SetDataProvider(const RewardItem& reward, FlyCallback flyAction = {}) {
        SetDataProvider(reward.type, reward.id, reward.cnt, std::move(flyAction));
    }

    void SetIconSprite(SpritePtr sprite);
    SpritePtr GetIconSprite() const;
    /// The icon, or the cell when it has none: where a fly starts.
    Ref<Node> IconNode() const;
    Ref<Node> GetIconTransform() const { return IconNode(); }
    void SetSizeDelta(Vec2 size) { GetNode().SetSizeDelta(size); }
    void SetBgVisible(bool visible);
    void SetGray(bool gray);
    /// Shows or hides the body; the cell keeps its place in a layout.
    void SetVisible(bool visible);

    /// `hasX` writes a plus in front.
    void SetCount(int count, bool hasX);
    void SetCountStr(std::string text);
    void SetTextColor(Color color);
    void SetCountTextVisible(bool visible);
    void SetCountTextSize(float fontSize);
    void SetCountTextOutlineVisible(bool visible);

    /// For goods, shows the info button if they have a row. It opens nothing.
    void SetInfoButton(RewardType type, int id);

    /// Draws the icon and the count into these parts instead of those of its template: for a view whose own fields
    /// name them.
    void UseParts(Ref<Image> icon, Ref<Text> count);

    /// Calls `FlyAction` and hides the body.
    void DoFly();
    /// Drops the icons and the fly action.
    void Dispose();

    /// Fields: rootObj (the body), rareImg, bgImage, iconImage, countText, infiniteCountText, diamondCountText, info.
    void Describe(Fields& fields) override;

protected:
    Ref<Node> _rootObj;
    Ref<Image> _rareImg;
    Ref<Image> _bgImage;
    Ref<Image> _iconImage;
    Ref<Text> _countText;
    Ref<Text> _infiniteCountText;
    Ref<Text> _diamondCountText;
    Ref<Button> _info;

private:
    /// The text that the count of the reward's kind shows in.
    const Ref<Text>& CountText() const;
};

/// Shows a whole reward body in a row: four counter cells, and a copy of `goodsPrefab` for each goods.
class RewardTemplate : public Component {
public:
    void SetDataProvider(const pb::Reward& body);
    void RefreshView();

    /// Fields: expCell, coinCell, diamondCell, liveCell, goodsPrefab (all `UIRewardBase`).
    void Describe(Fields& fields) override;

private:
    Ref<UIRewardBase> _exp, _coin, _diamond, _live;
    Ref<UIRewardBase> _goodsPrefab;
    std::vector<Ref<Node>> _goodsList;
    std::shared_ptr<const pb::Reward> _data;
};

namespace UIRewardMgr {

inline constexpr Color ActivityRewardColor = Color::Rgb(0x98ffc4);

/// A view of the reward on its background (`ui_reward_item_base`), 180 square. A failure is logged and gives none.
Ref<UIRewardBase> CreateGoodsItem(RewardType type, int id, int count, Ref<Node> parent);
inline constexpr auto& CreateItem = CreateGoodsItem;

/// Fills the cells with the rewards, one each in order, and shows them; the cells beyond the rewards hide.
void ShowRewards(const std::vector<Ref<UIRewardBase>>& cells, const std::vector<RewardItem>& rewards);

/// The item of the main screen that is raised to receive such a reward.
std::optional<EHighLightType> HighLightTypeOf(RewardType type);

} // namespace UIRewardMgr
} // namespace GameLogic

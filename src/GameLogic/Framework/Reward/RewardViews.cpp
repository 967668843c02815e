/*
 * Fills reward cells with icon and count, builds a row of them from a reward body, and creates
 * single cells from a prefab. Nearly everything goes through `UIRewardBase::SetDataProvider`,
 * which stores the reward first and then draws it. The stored type decides which text later count
 * setters write to, and the stored values are what `DoFly` hands to the fly callback.
 */
#include "GameLogic/Framework/Reward/RewardViews.h"

#include "GameLogic/Data/GoodsHelper.h"
#include "GameLogic/Framework/Widgets/UIGray.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "Platform/Core/Log.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

// Templates may leave parts out, so a null part is passed over.
void SetShown(Ref<Component> part, bool shown) {
    if (part)
        part->GetNode().SetActive(shown);
}

/// An image without a sprite would be a white box.
void ShowSprite(Ref<Image> image, const SpritePtr& sprite) {
    if (!image)
        return;
    image->SetSprite(sprite);
    image->SetEnabled(sprite != nullptr);
}

} // namespace

void UIRewardBase::Describe(Fields& fields) {
    fields("rootObj", _rootObj)("rareImg", _rareImg)("bgImage", _bgImage)("iconImage", _iconImage);
    fields("countText", _countText)("infiniteCountText", _infiniteCountText)("diamondCountText", _diamondCountText);
    fields("info", _info);
}

// Depends on `ItemType`, so the type must be set before any count text is touched. A template
// without a text for the kind falls back to `_countText`, which may itself be null: callers check.
const Ref<Text>& UIRewardBase::CountText() const {
    if (ItemType == RewardType::InfiniteLive && _infiniteCountText)
        return _infiniteCountText;
    if (ItemType == RewardType::Diamond && _diamondCountText)
        return _diamondCountText;
    return _countText;
}

// The cell that is copied may be a hidden template, so the copy is switched on explicitly.
Ref<UIRewardBase> UIRewardBase::CopyFor(const RewardItem& reward, Ref<Node> parent, FlyCallback flyAction) const {
    const auto cell = GetNode().Clone(parent)->GetComponent<UIRewardBase>();
    cell->GetNode().SetActive(true);
    cell->SetDataProvider(reward, std::move(flyAction));
    return cell;
}

void UIRewardBase::SetDataProvider(RewardType type, int id, int count, FlyCallback flyAction) {
    ItemType = type;
    ItemId = id;
    ItemCnt = count;
    FlyAction = std::move(flyAction);
    SetVisible(true);
    // A reused cell may change its kind: from diamonds to coins, the diamond text hides and the
    // common one shows. With only the common text, its visibility is left alone, so an earlier
    // `SetCountTextVisible(false)` still holds.
    if (_infiniteCountText || _diamondCountText) {
        const Ref<Text> shown = CountText();
        for (const Ref<Text>& text : {_countText, _infiniteCountText, _diamondCountText})
            SetShown(text, text && text == shown);
    }
    SetIconSprite(ResourceHelper::GetRewardSprite(type, id));
    SetCountStr(GoodsHelper::GoodsCountText(id, count, true));
    if (type == RewardType::Activity)
        SetTextColor(UIRewardMgr::ActivityRewardColor);
    // No reward shows a rarity frame.
    SetShown(_rareImg, false);
}

void UIRewardBase::SetIconSprite(SpritePtr sprite) {
    ShowSprite(_iconImage, sprite);
}

SpritePtr UIRewardBase::GetIconSprite() const {
    return _iconImage ? _iconImage->Sprite() : nullptr;
}

Ref<Node> UIRewardBase::IconNode() const {
    return _iconImage ? _iconImage->GetNode() : GetNode();
}

void UIRewardBase::SetBgVisible(bool visible) {
    // The ground may be the body itself.
    if (_bgImage)
        _bgImage->SetEnabled(visible);
}

void UIRewardBase::SetGray(bool gray) {
    GetNode().GetOrAddComponent<UIGrayGroup>()->SetGray(gray);
}

// Acts on the body, not on the cell's node. A cell without `_rootObj` stays as it is, also after
// `DoFly`.
void UIRewardBase::SetVisible(bool visible) {
    if (_rootObj)
        _rootObj->SetActive(visible);
}

// Count 5 reads "+5" with `hasX` and "5" without. Unlike `SetCountStr`, this also changes
// `ItemCnt`, and so the count that a later `DoFly` passes on.
void UIRewardBase::SetCount(int count, bool hasX) {
    ItemCnt = count;
    SetCountStr(fmt::format("{}{}", hasX ? "+" : "", count));
}

void UIRewardBase::SetCountStr(std::string text) {
    if (const Ref<Text>& count = CountText())
        count->SetText(std::move(text));
}

void UIRewardBase::SetTextColor(Color color) {
    if (const Ref<Text>& count = CountText())
        count->SetColor(color);
}

void UIRewardBase::SetCountTextVisible(bool visible) {
    SetShown(CountText(), visible);
}

void UIRewardBase::SetCountTextSize(float fontSize) {
    if (const Ref<Text>& count = CountText())
        count->SetFontSize(fontSize);
}

void UIRewardBase::SetCountTextOutlineVisible(bool visible) {
    const Ref<Text>& count = CountText();
    // Only the alpha changes, so the outline keeps its colour while hidden and can be shown again.
    // A text that has no outline is not given one.
    if (const std::optional<Color> outline = count ? count->OutlineColor() : std::nullopt)
        count->SetOutlineColor(outline->WithAlpha(visible ? 1 : 0));
}

void UIRewardBase::SetInfoButton(RewardType type, int id) {
    if (type != RewardType::Goods || !_info)
        return;
    SetShown(_info, TableMgr::Table().TbGoods().GetOrDefault(id) != nullptr);
    _info->onClick.DisconnectAll();
}

// Draws nothing by itself: call it before `SetDataProvider`, or the new parts stay unfilled. Count
// texts that the template has for infinite lives and diamonds still take precedence for those
// kinds.
void UIRewardBase::UseParts(Ref<Image> icon, Ref<Text> count) {
    _iconImage = std::move(icon);
    _countText = std::move(count);
}

void UIRewardBase::DoFly() {
    // Calls a copy, because the callback may refill or dispose of this cell, which replaces
    // `FlyAction` while it is running.
    if (const FlyCallback fly = FlyAction)
        fly(ItemType, ItemId, ItemCnt, IconNode());
    SetVisible(false);
}

// The type, id and count stay stored; only what is drawn and the callback go.
void UIRewardBase::Dispose() {
    ShowSprite(_iconImage, nullptr);
    ShowSprite(_rareImg, nullptr);
    FlyAction = {};
}

void RewardTemplate::Describe(Fields& fields) {
    fields("expCell", _exp)("coinCell", _coin)("diamondCell", _diamond)("liveCell", _live);
    fields("goodsPrefab", _goodsPrefab);
}

void RewardTemplate::SetDataProvider(const Reward& body) {
    // The row keeps its own copy, so `RefreshView` can run later without the caller's message.
    _data = std::make_shared<Reward>(body);
    RefreshView();
}

void RewardTemplate::RefreshView() {
    // Before any data is set, the empty default body stands in: all four counters hide and no
    // goods are made.
    const Reward& body = _data ? *_data : Reward::default_instance();
    const auto showCounter = [](const Ref<UIRewardBase>& cell, RewardType type, int amount) {
        cell->SetDataProvider(type, 0, amount);
        // Has to be set here, since `SetDataProvider` shows the body but never switches the cell's
        // own node.
        cell->GetNode().SetActive(amount > 0);
    };
    showCounter(_exp, RewardType::Exp, body.counter().exp());
    showCounter(_coin, RewardType::Coin, body.counter().coin());
    showCounter(_diamond, RewardType::Diamond, body.counter().diamond());
    showCounter(_live, RewardType::Live, body.counter().live());

    // Goods cells are not reused: the old ones are destroyed at once, before new copies join the
    // same parent.
    for (const Ref<Node>& view : std::exchange(_goodsList, {})) {
        if (view)
            view->DestroyImmediate();
    }
    for (const auto& goods : body.goods()) {
        // Goods with a count of zero or less get no cell, just as empty counters hide.
        if (goods.value() < 1)
            continue;
        const RewardItem item{.type = RewardType::Goods, .id = goods.key(), .cnt = goods.value()};
        _goodsList.emplace_back(_goodsPrefab->CopyFor(item, GetNode())->GetNode());
    }
}

void UIRewardMgr::ShowRewards(const std::vector<Ref<UIRewardBase>>& cells, const std::vector<RewardItem>& rewards) {
    // Cells and rewards pair by index: with four cells and two rewards, cells 0 and 1 fill and 2
    // and 3 hide. A null cell uses up the reward at its index, and rewards beyond the last cell
    // are not shown.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Ref<UIRewardBase>& cell = cells[i];
        if (!cell)
            continue;
        const bool shown = i < rewards.size();
        if (shown)
            cell->SetDataProvider(rewards[i]);
        cell->GetNode().SetActive(shown);
    }
}

Ref<UIRewardBase> UIRewardMgr::CreateGoodsItem(RewardType type, int id, int count, Ref<Node> parent) {
    const Ref<Node> node = ResourceHelper::LoadPrefab("ui_reward_item_base", parent, false, true);
    const Ref<UIRewardBase> view = node ? node->GetComponent<UIRewardBase>() : nullptr;
    // Covers both a prefab that gave no node and a node without the component; the log text tells
    // them apart. Callers must expect a null result.
    if (!view) {
        Log::Error("CreateGoodsItem Failed! {}type:{} id:{} count:{}", node ? "" : "itemObj is null! ", EnumName(type),
                   id, count);
        return {};
    }
    view->SetDataProvider(type, id, count);
    view->SetBgVisible(true);
    return view;
}

// Both kinds of lives share one target, and goods go to the play button. For a kind without a
// target, `RewardFlights::Fly` returns false before it lifts anything.
std::optional<EHighLightType> UIRewardMgr::HighLightTypeOf(RewardType type) {
    switch (type) {
    case RewardType::Exp:
        return EHighLightType::Exp;
    case RewardType::Diamond:
        return EHighLightType::Diamond;
    case RewardType::Coin:
        return EHighLightType::Coin;
    case RewardType::Live:
    case RewardType::InfiniteLive:
        return EHighLightType::Live;
    case RewardType::Goods:
        return EHighLightType::PlayButton;
    case RewardType::Activity:
        return EHighLightType::Activity;
    default:
        return std::nullopt;
    }
}

REGISTER_COMPONENT(UIRewardBase);
REGISTER_COMPONENT(RewardTemplate);

} // namespace GameLogic

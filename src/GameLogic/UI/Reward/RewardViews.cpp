/*
 * Draws rewards in three forms. A popup cell is copied from a template, given its reward, and can
 * later hand its icon to a fly callback while its body is hidden. A reward body becomes four
 * counters plus one copied view per goods entry, rebuilt on each refresh. The list view is loaded
 * from a prefab and then adjusted part by part by its owner. Cells and list views skip the parts
 * their layout lacks, and both take their sprites from the same lookup.
 */
#include "GameLogic/UI/Reward/RewardViews.h"

#include "GameLogic/Data/GoodsHelper.h"
#include "GameLogic/UI/Widgets/UIGray.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "Platform/Core/Log.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

// A part that the layout lacks is passed over, so callers need no check of their own.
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

void UISimpleRewardItemBase::Describe(Fields& fields) {
    fields("rootObj", _rootObj)("rareImg", _rareImg)("iconImage", _iconImage)("countText", _countText);
}

// The copy is switched on explicitly because a template may itself be inactive. Filling it goes
// through the virtual SetDataProvider, so a derived cell can refresh in its own way.
Ref<UISimpleRewardItemBase> UISimpleRewardItemBase::CopyFor(const RewardItem& reward, Ref<Node> parent,
                                                            FlyCallback flyAction) const {
    const auto cell = GetNode().Clone(parent)->GetComponent<UISimpleRewardItemBase>();
    cell->GetNode().SetActive(true);
    cell->SetDataProvider(reward.type, reward.id, reward.cnt, std::move(flyAction));
    return cell;
}

// The values are stored before the two refreshes, which take no arguments and read them from the
// fields.
void UISimpleRewardItemBase::SetDataProvider(RewardType type, int id, int cnt, FlyCallback flyAction) {
    ItemType = type;
    ItemId = id;
    ItemCnt = cnt;
    FlyAction = std::move(flyAction);
    RefreshView();
    RefreshRare();
}

// The body is switched on again because DoFly hides it; without this a reused cell would stay
// blank after its first flight.
void UISimpleRewardItemBase::RefreshView() {
    if (_rootObj)
        _rootObj->SetActive(true);
    ShowSprite(_iconImage, UIRewardMgr::GetRewardSprite(ItemType, ItemId));
    RefreshCntText();
}

void UISimpleRewardItemBase::RefreshRare() {
    SetShown(_rareImg, false);
}

void UISimpleRewardItemBase::RefreshCntText() {
    if (_countText)
        _countText->SetText(GoodsHelper::GoodsCountText(ItemId, ItemCnt, true));
    if (ItemType == RewardType::Activity)
        SetTextColor(UIRewardMgr::ActivityRewardColor);
}

void UISimpleRewardItemBase::SetTextColor(Color color) {
    if (_countText)
        _countText->SetColor(color);
}

Ref<Node> UISimpleRewardItemBase::IconNode() const {
    return _iconImage ? _iconImage->GetNode() : GetNode();
}

// The callback is called through a copy, so it may replace or clear FlyAction, as Dispose does,
// without destroying itself while it runs. It gets the icon before the body is hidden, so it can
// still start from a visible one.
void UISimpleRewardItemBase::DoFly() {
    if (const FlyCallback fly = FlyAction)
        fly(ItemType, ItemId, ItemCnt, IconNode());
    if (_rootObj)
        _rootObj->SetActive(false);
}

// Clearing the sprites also disables both images, and emptying the callback lets go of whatever it
// captured. ItemType, ItemId and ItemCnt keep their values.
void UISimpleRewardItemBase::Dispose() {
    ShowSprite(_iconImage, nullptr);
    ShowSprite(_rareImg, nullptr);
    FlyAction = {};
}

void UISimpleRewardItem::Describe(Fields& fields) {
    UISimpleRewardItemBase::Describe(fields);
    fields("levelImgObj", _levelImgObj)("levelText", _levelText);
}

// The base fills the common parts first; the badge is then hidden whatever the reward is.
void UISimpleRewardItem::RefreshView() {
    UISimpleRewardItemBase::RefreshView();
    if (_levelImgObj)
        _levelImgObj->SetActive(false);
    SetShown(_levelText, false);
}

void RewardTemplate::Describe(Fields& fields) {
    fields("expObj", _exp.obj)("expCntText", _exp.cntText)("coinObj", _coin.obj)("coinCntText", _coin.cntText);
    fields("diamondObj", _diamond.obj)("diamondCntText", _diamond.cntText);
    fields("liveObj", _live.obj)("liveCntText", _live.cntText)("goodsPrefab", _goodsPrefab);
}

// An amount of 5 shows "+5"; 0 or less hides the whole counter, text included.
void RewardTemplate::CounterView::Show(int amount) const {
    cntText->SetText(fmt::format("+{}", amount));
    obj->SetActive(amount > 0);
}

// Keeps its own copy of the body, so a later RefreshView does not depend on the caller's message
// still existing.
void RewardTemplate::SetDataProvider(const Reward& body) {
    _data = std::make_shared<Reward>(body);
    RefreshView();
}

void RewardTemplate::RefreshView() {
    // Before any data is set the default body stands in, whose zero counters and empty goods list
    // leave the view blank.
    const Reward& body = _data ? *_data : Reward::default_instance();
    _exp.Show(body.counter().exp());
    _coin.Show(body.counter().coin());
    _diamond.Show(body.counter().diamond());
    _live.Show(body.counter().live());

    // The old copies must go before new ones are added to the same parent, or goods would pile up
    // with each refresh. The list is emptied first, and a view that no longer exists is skipped.
    for (const Ref<Node>& view : std::exchange(_goodsList, {})) {
        if (view)
            view->DestroyImmediate();
    }
    for (const auto& goods : body.goods()) {
        // An entry with a count below 1 gets no view: counts of 3, 0 and 2 make two copies.
        if (goods.value() < 1)
            continue;
        const Ref<Node> view = _goodsList.emplace_back(_goodsPrefab->Clone(GetNode()));
        view->SetActive(true);
        // Inactive children are searched too, so a label that the prefab keeps switched off is
        // still found.
        view->GetComponentInChildren<Text>(Inactive::Include)
            ->SetText(GoodsHelper::GoodsCountText(goods.key(), goods.value(), true));
        ResourceHelper::SetGoodsIconSprite(view->GetComponentInChildren<Image>(Inactive::Include), goods.key());
    }
}

void UIRewardBase::Describe(Fields& fields) {
    fields("iconImage", _iconImage)("bgImage", _bgImage)("info", _info);
    fields("countText", _countText);
}

// The type is written with its namespace because the member RewardType hides the enum's name
// inside this class.
void UIRewardBase::SetDataProvider(GameLogic::RewardType rewardType, int id, int count) {
    RewardType = rewardType;
    Id = id;
    Count = count;
}

void UIRewardBase::Show(GameLogic::RewardType rewardType, int id, int count) {
    SetDataProvider(rewardType, id, count);
    SetCountStr(GoodsHelper::GoodsCountText(id, count, true));
    SetIconSprite(UIRewardMgr::GetRewardSprite(rewardType, id));
}

void UIRewardBase::SetIconSprite(SpritePtr sprite) {
    ShowSprite(_iconImage, sprite);
}

SpritePtr UIRewardBase::GetIconSprite() const {
    return _iconImage ? _iconImage->Sprite() : nullptr;
}

Ref<Node> UIRewardBase::GetIconTransform() const {
    return _iconImage ? &_iconImage->GetNode() : nullptr;
}

void UIRewardBase::SetBgVisible(bool visible) {
    SetShown(_bgImage, visible);
}

// The first call adds the gray component and later calls reuse it, so the prefab need not carry
// one.
void UIRewardBase::SetGray(bool gray) {
    GetNode().GetOrAddComponent<UIGrayGroup>()->SetGray(gray);
}

// Writes the bare number, without the goods formatting that Show applies: 5 becomes "+5" with hasX
// and "5" without.
void UIRewardBase::SetCount(int count, bool hasX) {
    Count = count;
    SetCountStr(fmt::format("{}{}", hasX ? "+" : "", count));
}

void UIRewardBase::SetCountStr(std::string text) {
    if (_countText)
        _countText->SetText(std::move(text));
}

void UIRewardBase::SetTextColor(Color color) {
    if (_countText)
        _countText->SetColor(color);
}

void UIRewardBase::SetCountTextVisible(bool visible) {
    SetShown(_countText, visible);
}

void UIRewardBase::SetCountTextSize(float fontSize) {
    if (_countText)
        _countText->SetFontSize(fontSize);
}

// Changes just the alpha, so the outline's colour survives being hidden and shown again. A text
// without an outline is left alone.
void UIRewardBase::SetCountTextOutlineVisible(bool visible) {
    if (const std::optional<Color> outline = _countText ? _countText->OutlineColor() : std::nullopt)
        _countText->SetOutlineColor(outline->WithAlpha(visible ? 1 : 0));
}

// Earlier click handlers are dropped, so a view used for new goods does not answer for the
// previous ones.
void UIRewardBase::SetInfoButton(GameLogic::RewardType rewardType, int id) {
    if (rewardType != GameLogic::RewardType::Goods || !_info)
        return;
    SetShown(_info, TableMgr::Table().TbGoods().GetOrDefault(id) != nullptr);
    _info->onClick.DisconnectAll();
}

Ref<UIRewardBase> UIRewardMgr::CreateGoodsItem(RewardType type, int id, int count, Ref<Node> parent) {
    const Ref<Node> node = ResourceHelper::LoadPrefab("ui_reward_item_base", parent, false, true);
    const Ref<UIRewardBase> view = node ? node->GetComponent<UIRewardBase>() : nullptr;
    if (!view) {
        // The log tells two failures apart: "itemObj is null!" appears when the prefab gave no
        // node, and is absent when the node has no UIRewardBase.
        Log::Error("CreateGoodsItem Failed! {}type:{} id:{} count:{}", node ? "" : "itemObj is null! ", EnumName(type),
                   id, count);
        return {};
    }
    view->Show(type, id, count);
    view->SetBgVisible(true);
    return view;
}

SpritePtr UIRewardMgr::GetRewardSprite(RewardType type, int id, int) {
    return ResourceHelper::GetRewardSprite(type, id);
}

// Timed and plain lives share one target, and goods of whatever id go to the play button. A type
// not listed has no target, so callers must handle an empty result.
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

REGISTER_COMPONENT(UISimpleRewardItemBase);
REGISTER_COMPONENT(UISimpleRewardItem);
REGISTER_COMPONENT(RewardTemplate);
REGISTER_COMPONENT(UIRewardBase);

} // namespace GameLogic

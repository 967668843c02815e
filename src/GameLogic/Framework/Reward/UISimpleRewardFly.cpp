/*
 * Flies a reward to its places as soon as its icons are laid out, then closes by itself. Opening
 * makes one cell for each reward item, a short timer starts all the flights together, and a second
 * timer closes the popup. The caller's action is kept for the moment after closing and dropped at
 * shutdown.
 */
#include "GameLogic/Framework/Reward/UISimpleRewardFly.h"

#include "GameBase/NodeExtension.h"
#include "GameLogic/Anim/AnimManager.h"
#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Framework/Reward/RewardViews.h"

namespace GameLogic {
namespace {

/// Long enough for the layout to have placed the icons.
constexpr float StartDelay = 0.1f;
// Must exceed GoodsExtraSeconds: by default goods fly for 0.9 s and the popup closes 1.2 s after
// the flights start.
constexpr float CloseDelay = 0.5f;
constexpr float GoodsExtraSeconds = 0.2f;

} // namespace

void UISimpleRewardFly::Describe(Fields& fields) {
    UGuiForm::Describe(fields);
    fields("flyDuration", _flyDuration)("effectScale", _effectScale);
    fields("childrenContent", _childrenContent)("itemPrefab", _itemPrefab);
}

void UISimpleRewardFly::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    const auto* data = DataAs<UISimpleRewardFlyData>(userData);
    if (!data)
        return Close(true);
    _shown->onCloseAction = data->OnCloseAction;
    for (const RewardItem& reward : CounterExtension::ToRewardItems(data->Reward)) {
        const Ref<UIRewardBase> item = _itemPrefab->CopyFor(reward, _childrenContent);
        // Goods icons become squares of half their width: 100 by 80 turns into 50 by 50.
        if (Node& icon = *item->IconNode(); reward.type == RewardType::Goods)
            icon.SetSize(Vec2(icon.Size().x / 2));
        _shown->listItems.push_back(item);
    }
    Timer::After(Opening(), StartDelay, [this] { BeginRewardFly(); });
}

void UISimpleRewardFly::BeginRewardFly() {
    // An empty reward still closes the normal way, so the caller's action runs.
    if (_shown->listItems.empty())
        return Close(true);
    for (const Ref<UIRewardBase>& item : _shown->listItems)
        OnRewardItemFly(*item);
    Timer::After(Opening(), _flyDuration + CloseDelay, [this] { Close(true); });
}

void UISimpleRewardFly::OnRewardItemFly(UIRewardBase& item) const {
    item.SetVisible(false);
    const RewardItem reward = item.Data();
    const bool isGoods = reward.type == RewardType::Goods || reward.type == RewardType::Activity;
    Node& from = isGoods ? *item.IconNode() : item.GetNode();
    AnimManager::Instance().PlayItemFly(reward.type, reward.id, from, _flyDuration + (isGoods ? GoodsExtraSeconds : 0),
                                        _effectScale);
}

void UISimpleRewardFly::OnClose(bool isShutdown, const UserData& userData) {
    if (isShutdown)
        _shown->onCloseAction = {};
    NodeExtension::RemoveChildrenImmediate(_childrenContent);
    UGuiForm::OnClose(isShutdown, userData);
}

void UISimpleRewardFly::OnClosed() {
    UGuiForm::OnClosed();
    // Emptied before the call, so that the action runs once even if it opens this popup again.
    if (const auto action = std::exchange(_shown->onCloseAction, {}))
        action();
}

REGISTER_COMPONENT(UISimpleRewardFly);

} // namespace GameLogic

/*
 * Shows granted rewards in a grid and, on a tap, sends them flying to their places in the UI.
 * Opening fills a per-opening record that the later steps share: the cells, the counters still
 * held back on the top bar, and the actions that lower raised items. The tap makes the cells fly
 * through OnPlayFlyEffect, which raises the target and strikes the counter off the held list once
 * a flight has started. Closing lowers what was raised and releases the counters that no flight
 * took.
 */
#include "GameLogic/Framework/Reward/UISimpleReward.h"

#include "GameBase/NodeExtension.h"
#include "GameLogic/Anim/AnimManager.h"
#include "GameLogic/Anim/SkeletonWrappers.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Utility/CurrentScene.h"
#include "GameMain/Constant.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

/// In the order of their cells.
constexpr RewardType Counters[] = {RewardType::Exp, RewardType::Live, RewardType::Coin, RewardType::Diamond};

constexpr float CountUpSeconds = 0.5f;
/// The opening animation gives way to the idle one this long before its end.
constexpr float OpeningTail = 1.4f;
constexpr float CloseLead = 0.3f;

} // namespace

void UISimpleRewardConfigItem::Describe(Fields& fields) {
    fields("valueN", valueN)("constraint", constraint)("cellSize", cellSize)("spacing", spacing);
}

void UISimpleRewardConfig::Describe(Fields& fields) {
    fields("configs", configs);
}

// Relies on the steps rising by valueN. With steps for 3, 6 and 9, four rewards get the step for 6
// and twelve get the one for 9.
const UISimpleRewardConfigItem* UISimpleRewardConfig::GetItem(int totalRewardCnt) const {
    for (const UISimpleRewardConfigItem& step : configs) {
        if (step.valueN >= totalRewardCnt)
            return &step;
    }
    return configs.empty() ? nullptr : &configs.back();
}

void UISimpleRewardConfig::Apply(GridLayoutGroup& grid, int totalRewardCnt) const {
    if (const UISimpleRewardConfigItem* step = GetItem(totalRewardCnt)) {
        grid.SetCellSize(step->cellSize);
        grid.SetSpacing(step->spacing);
        grid.SetConstraint(GridConstraint::FixedColumnCount, step->constraint);
    }
}

void UISimpleReward::Describe(Fields& fields) {
    UGuiForm::Describe(fields);
    fields("layoutGroup", _layoutGroup)("layoutConfig", _layoutConfig)("childrenContent", _childrenContent);
    fields("flyDuration", _flyDuration)("removeHighLightDelay", _removeHighLightDelay);
    fields("coinPrefab", _coinPrefab)("goodsPrefab", _goodsPrefab)("txtInfo", _txtInfo);
    fields("titleObj", _titleObj)("continueTextObj", _continueTextObj)("rewardRootObj", _rewardRootObj);
    fields("blackMaskObj", _blackMaskObj)("animator", _animator)("skeletonAnim", _skeletonAnim);
    fields.Method("OnClickContinueBtn", this, &UISimpleReward::OnClickContinueBtn);
}

// The outer loop runs over Counters, so the sums come in cell order whatever the order of the
// rewards. Coins of 50 and 30 with 5 diamonds give 80 coins, then 5 diamonds.
std::vector<RewardItem> UISimpleReward::CounterSums(const std::vector<RewardItem>& rewards) {
    std::vector<RewardItem> sums;
    for (const RewardType counter : Counters) {
        int sum = 0;
        for (const RewardItem& reward : rewards)
            sum += reward.type == counter ? reward.cnt : 0;
        if (sum > 0)
            sums.push_back({.type = counter, .cnt = sum});
    }
    return sums;
}

void UISimpleReward::HoldCountersBack(const std::vector<RewardItem>& rewards) {
    for (const RewardItem& sum : CounterSums(rewards)) {
        if (sum.type != RewardType::Exp)
            UiMgr::AddTopViewDelayAddReward(sum.type, sum.cnt);
    }
}

void UISimpleReward::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    if (const auto* data = DataAs<UISimpleRewardData>(userData)) {
        _shown->onClosedAction = data->OnCloseAction;
        RefreshView(*data);
        PlayNormalAnimation();
    }
}

void UISimpleReward::RefreshView(const UISimpleRewardData& data) {
    const std::vector<RewardItem>& rewards = data.RewardList;
    if (_layoutGroup) {
        // Revives get no cell below, so they must not count towards the size of the grid.
        const auto revives = std::ranges::count(rewards, RewardType::Revive, &RewardItem::type);
        _layoutConfig.Apply(*_layoutGroup, static_cast<int>(std::ssize(rewards) - revives));
    }
    HoldCountersBack(rewards);
    for (const RewardItem& sum : CounterSums(rewards)) {
        if (sum.type != RewardType::Exp)
            _shown->heldBack.push_back(sum.type);
        CreateItem(*_coinPrefab, sum);
    }
    for (const RewardItem& reward : rewards) {
        if (reward.type != RewardType::Revive && std::ranges::count(Counters, reward.type) == 0)
            CreateItem(*_goodsPrefab, reward);
    }
    if (_txtInfo)
        _txtInfo->SetText(data.TxtInfo);
}

void UISimpleReward::CreateItem(const UIRewardBase& prefab, const RewardItem& reward) {
    const auto fly = [this](RewardType type, int id, int, Ref<Node> icon) { OnPlayFlyEffect(type, id, icon); };
    _shown->items.push_back(prefab.CopyFor(reward, _childrenContent, fly));
}

void UISimpleReward::PlayNormalAnimation() {
    SoundHelper::PlayAudioReward();
    for (const Ref<Node>& part : {_rewardRootObj, _titleObj, _continueTextObj, _blackMaskObj})
        part->SetActive(true);
    AnimManager::PlayAnimator(_animator, "pop");
    if (!_skeletonAnim)
        return;
    const float length = _skeletonAnim->Play("start");
    // The idle loop cuts in before the start animation ends: one of 2 s gives way after 0.6 s. The
    // absolute value keeps the delay from going negative for one shorter than the tail.
    Timer::After(Opening(), std::abs(length - OpeningTail), [this] { _skeletonAnim->Play("idle", true); });
}

void UISimpleReward::OnClickContinueBtn() {
    // Only the first tap of an opening gets through, so no cell is sent off twice and no second
    // close is scheduled.
    if (!std::exchange(_shown->bIsCanClose, false))
        return;
    SoundHelper::PlayIconClick();
    for (const Ref<UIRewardBase>& item : _shown->items)
        item->DoFly();
    // OnPlayFlyEffect fills removeHL during the loop above. If it is still empty, nothing was
    // raised and there is nothing to wait for.
    if (_shown->removeHL.empty())
        return Close(true);
    _titleObj->SetActive(false);
    _continueTextObj->SetActive(false);
    AnimManager::PlayAnimator(_animator, "leave");
    // With the default 1 s flight and 0.5 s delay, the popup closes after 1.2 s.
    Timer::After(Opening(), _flyDuration + _removeHighLightDelay - CloseLead, [this] { Close(true); });
}

void UISimpleReward::OnPlayFlyEffect(RewardType rewardType, int id, Ref<Node> rect) {
    // Without a place to land nothing flies; a counter then stays in heldBack until OnClose
    // releases it.
    const std::optional<EHighLightType> item = UIRewardMgr::HighLightTypeOf(rewardType);
    if (!item)
        return;
    // In a level these two land on the HUD, which cannot be raised above the mask.
    const bool toHud =
        CurrentScene::IsMergeScene() && (item == EHighLightType::Live || item == EHighLightType::PlayButton);
    if (toHud)
        _blackMaskObj->SetActive(false);

    const bool isActivity = rewardType == RewardType::Activity;
    const std::any data = isActivity ? std::any(id) : std::any();
    // One above the popup, so that the target shows over its mask.
    const int order = Depth() + 1;
    UiMgr::HighlightUiItem(true, *item, order, data);
    // The values are copied, so that the item is lowered with the same order and data with which
    // it was raised.
    _shown->removeHL.push_back([=] {
        UiMgr::HighlightUiItem(false, *item, order, data);
        if (toHud)
            GameEvent::Send(item == EHighLightType::Live ? Events::ScrewRefreshInfiniteLiveEvent
                                                         : Events::ScrewRefreshToolEvent);
    });

    AnimManager::Action countIn;
    if (std::ranges::count(_shown->heldBack, rewardType) > 0)
        countIn = [rewardType] { UiMgr::PlayTopViewDelayAddAni(rewardType, CountUpSeconds); };
    // A started flight owns the release through countIn, so the counter leaves the list and
    // OnClose does not release it again.
    if (AnimManager::Instance().PlayItemFly(rewardType, id, rect, _flyDuration, isActivity ? 1 : 0, countIn))
        std::erase(_shown->heldBack, rewardType);
}

void UISimpleReward::RemoveHighLight() {
    // Runs over a copy, so that an action whose event changes removeHL cannot invalidate the loop.
    for (const auto& lower : std::vector(_shown->removeHL))
        lower();
}

void UISimpleReward::OnClose(bool isShutdown, const UserData& userData) {
    // At shutdown the rest of the UI is left alone. Otherwise the leftover counters catch up in 0
    // seconds, or the top bar would go on showing too little.
    if (!isShutdown) {
        RemoveHighLight();
        for (const RewardType counter : _shown->heldBack)
            UiMgr::PlayTopViewDelayAddAni(counter, 0);
    }
    NodeExtension::RemoveChildrenImmediate(_childrenContent);
    UGuiForm::OnClose(isShutdown, userData);
}

void UISimpleReward::OnClosed() {
    UGuiForm::OnClosed();
    // A copy, for the action may open the reward again.
    if (const auto action = _shown->onClosedAction; action && !ClosesAtQuit())
        action();
}

REGISTER_COMPONENT(UISimpleReward);

} // namespace GameLogic

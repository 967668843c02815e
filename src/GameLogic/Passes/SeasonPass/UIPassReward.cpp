/*
 * Reveals a list of rewards in timed steps and sends them flying on a tap. OnOpen takes the data,
 * InitData sums it by type, and RefreshView builds the views and starts DoAnim. A tap goes through
 * PlayItemFly to the views, whose callback OnPlayFlyEffect launches a flight, lights its target
 * and stores the undo in removeHL. With undos pending the form stays open until a timer runs
 * DelayRemoveHighLight; otherwise it closes at once. OnClose runs the caller's action and removes
 * the views.
 */
#include "GameLogic/Passes/SeasonPass/UIPassReward.h"

#include "GameLogic/Anim/AnimManager.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Passes/SeasonPass/PassParts.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

using namespace PassParts;

namespace {

// Seconds between the stages of DoAnim: taps and particles at 0.5, the rewards at 1.0, the
// continue text at 1.5.
constexpr float RevealStep = 0.5f;

/// The flights land this much before the highlights go.
constexpr float HighLightOverlap = 0.3f;

} // namespace

void UIPassReward::Describe(Fields& fields) {
    UGuiForm::Describe(fields);
    fields("spineAnimation", _spineAnimation)("particleObj", _particleObj)("continueBtn", _continueBtn);
    fields("imgChestBg", _imgChestBg)("txtTitle", _txtTitle)("txtContent", _txtContent);
    fields("coinPrefab", _coinPrefab)("goodsPrefab", _goodsPrefab)("rewardRootObj", _rewardRootObj);
    fields("childrenContent", _childrenContent)("continueTextObj", _continueTextObj);
    fields("flyDuration", _flyDuration)("removeHighLightDelay", _removeHighLightDelay);
    fields("staticReward1", _staticReward1);
    fields.Method("OnClickContinueBtn", this, &UIPassReward::OnClickContinueBtn);
}

void UIPassReward::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    _shown->data = TakeData<UIPassRewardData>(userData);
    InitData();
    RefreshView();
}

void UIPassReward::InitData() {
    Shown& shown = *_shown;
    shown.expCount = shown.diaCount = shown.coinCount = shown.liveCount = 0;
    shown.goodsList.clear();
    shown.items.clear();
    shown.removeHL.clear();
    shown.canClose = true;
    shown.isBreakClick = false;
    if (!shown.data)
        return;
    // Coins of 50 and 30 add up to a coinCount of 80 and share one view, while entries of the
    // default case keep a view each. Without data the totals stay 0 and the chest opens with no
    // rewards.
    for (const RewardItem& reward : shown.data->RewardList) {
        switch (reward.type) {
        case RewardType::Exp:
            shown.expCount += reward.cnt;
            break;
        case RewardType::Diamond:
            shown.diaCount += reward.cnt;
            break;
        case RewardType::Coin:
            shown.coinCount += reward.cnt;
            break;
        case RewardType::Live:
            shown.liveCount += reward.cnt;
            break;
        default:
            shown.goodsList.push_back(reward);
            break;
        }
    }
}

void UIPassReward::RefreshView() {
    // Replaces the false that InitData has just set: taps are ignored until the first wait of
    // DoAnim ends.
    _shown->isBreakClick = true;
    if (_spineAnimation)
        _spineAnimation->Initialize();
    if (_particleObj)
        _particleObj->SetActive(false);
    ResourceHelper::SetSprite(_imgChestBg, "atlas_uipass", "fashionpass_img_levelpass_jin_box");
    if (_txtTitle)
        _txtTitle->SetText(LocalizationSet::FormatStringByKey("fashionpass_pass_label1"));
    if (_txtContent)
        _txtContent->SetText(LocalizationSet::FormatStringByKey("fashionpass_pass_reward_content"));
    DestroyItems();
    if (_staticReward1)
        _staticReward1->SetActive(false);
    CreateCoinItem(RewardType::Exp, _shown->expCount);
    CreateCoinItem(RewardType::Live, _shown->liveCount);
    CreateCoinItem(RewardType::Coin, _shown->coinCount);
    CreateCoinItem(RewardType::Diamond, _shown->diaCount);
    CreateRewardItem(_shown->goodsList, _goodsPrefab);
    // A reveal still running is stopped first, or two of them would switch the same nodes at
    // different times.
    _reveal.Stop();
    _reveal = Coroutine::Start(Opening(), DoAnim());
}

void UIPassReward::CreateCoinItem(RewardType type, int count) {
    // A type whose total is 0 gets no view.
    if (count < 1 || !_coinPrefab || !_childrenContent)
        return;
    // Announces an amount to the top view before it flies; the landed callback in OnPlayFlyEffect
    // later plays the addition for the same type. Exp is left out here and has no landed callback
    // there either.
    if (type == RewardType::Diamond || type == RewardType::Coin || type == RewardType::Live)
        UiMgr::AddTopViewDelayAddReward(type, count);
    _shown->items.push_back(
        _coinPrefab->CopyFor({.type = type, .id = 0, .cnt = count}, _childrenContent,
                             [this](RewardType t, int id, int n, Ref<Node> rect) { OnPlayFlyEffect(t, id, n, rect); }));
}

void UIPassReward::CreateRewardItem(const std::vector<RewardItem>& list, const Ref<UIRewardBase>& prefab) {
    if (!prefab || !_childrenContent)
        return;
    for (const RewardItem& reward : list)
        _shown->items.push_back(
            prefab->CopyFor(reward, _childrenContent,
                            [this](RewardType t, int id, int n, Ref<Node> rect) { OnPlayFlyEffect(t, id, n, rect); }));
}

Task<> UIPassReward::DoAnim() {
    SoundHelper::PlaySound("audio_reward");
    if (_spineAnimation)
        _spineAnimation->Play(_spineAnimation->StartingAnimation());
    co_await Delay(RevealStep);
    _shown->isBreakClick = false;
    if (_particleObj)
        _particleObj->SetActive(true);
    co_await Delay(RevealStep);
    if (_rewardRootObj)
        _rewardRootObj->SetActive(true);
    co_await Delay(RevealStep);
    if (_continueTextObj)
        _continueTextObj->SetActive(true);
}

void UIPassReward::OnClickContinueBtn() {
    // One tap flies the rewards; a second one while they fly would send them all again.
    if (_shown->isBreakClick || _shown->flown)
        return;
    _shown->flown = true;
    SoundHelper::PlayIconClick();
    PlayItemFly();
    // PlayItemFly clears canClose when it leaves highlights to remove; DelayRemoveHighLight then
    // closes the form instead.
    if (_shown->canClose)
        Close();
}

void UIPassReward::PlayItemFly() {
    for (const Ref<UIRewardBase>& item : _shown->items)
        if (item)
            item->DoFly();
    // Looks at the undos stored so far, so only highlights lit during the loop above keep the form
    // open.
    if (_shown->removeHL.empty())
        return;
    _shown->canClose = false;
    if (_continueTextObj)
        _continueTextObj->SetActive(false);
    // With the default fields this is 1 + 0.5 - 0.3 = 1.2 seconds after the tap, 0.2 past the
    // duration given to the flights.
    Timer::After(Opening(), _flyDuration + _removeHighLightDelay - HighLightOverlap,
                 [this] { DelayRemoveHighLight(); });
}

void UIPassReward::OnPlayFlyEffect(RewardType type, int id, int count, Ref<Node> rect) {
    // The highlights are asked for one order above this form's own depth.
    const int order = Depth() + 1;
    std::optional<EHighLightType> light;
    std::any lightData;
    const FlySource from(rect);
    AnimManager& anim = AnimManager::Instance();
    const auto landed = [type] { UiMgr::PlayTopViewDelayAddAni(type, 0.5f); };
    switch (type) {
    case RewardType::Exp:
        light = EHighLightType::Exp;
        anim.PlayExpFly(from, _flyDuration, 1, false, {});
        break;
    case RewardType::Diamond:
        light = EHighLightType::Diamond;
        anim.PlayDiamondFly(from, _flyDuration, 1, false, landed);
        break;
    case RewardType::Coin:
        light = EHighLightType::Coin;
        anim.PlayCoinFly(from, _flyDuration, 1, false, landed);
        break;
    case RewardType::Live:
        light = EHighLightType::Live;
        anim.PlayLiveFly(from, _flyDuration, 1, false, landed, false);
        break;
    case RewardType::Goods:
        light = EHighLightType::PlayButton;
        anim.PlayGoodsFly(from, _flyDuration, 1, false, {}, id);
        break;
    case RewardType::Activity:
        light = EHighLightType::Activity;
        // Only an activity needs its id to tell which item to light; the other types leave
        // lightData empty.
        lightData = id;
        anim.PlaySeasonPassPointFly(from, _flyDuration, 1, false, {});
        break;
    default:
        break;
    }
    (void)count;
    // A type without a case above neither flies nor lights anything, so it doesn't delay the
    // closing.
    if (!light)
        return;
    UiMgr::HighlightUiItem(true, *light, order, lightData);
    // Light, order and data are captured by value, so the undo names the same highlight even if
    // Depth() has changed by then.
    _shown->removeHL.push_back(
        [light = *light, order, lightData] { UiMgr::HighlightUiItem(false, light, order, lightData); });
}

void UIPassReward::DelayRemoveHighLight() {
    // The list is emptied before the undos run, so none of them can run twice.
    for (const auto& remove : std::exchange(_shown->removeHL, {}))
        remove();
    _shown->canClose = true;
    Close();
}

// The caller's action runs from a copy of the data, which keeps the function alive during the
// call, and is skipped at shutdown.
void UIPassReward::OnClose(bool isShutdown, const UserData& userData) {
    UGuiForm::OnClose(isShutdown, userData);
    // The reveal has ended with the opening.
    if (const std::optional<UIPassRewardData> data = _shown->data; data && data->OnCloseAction && !isShutdown)
        data->OnCloseAction();
    if (_particleObj)
        _particleObj->SetActive(false);
    // RefreshView hides the particles but not this node, so hiding it here lets the next reveal
    // start without the rewards in view.
    if (_rewardRootObj)
        _rewardRootObj->SetActive(false);
    DestroyItems();
}

void UIPassReward::DestroyItems() {
    // Moved out of the container first: the loop below destroys every child there, and this node
    // has to outlive the opening.
    if (_staticReward1)
        _staticReward1->SetParent(GetNode(), false);
    if (_childrenContent)
        for (const Ref<Node>& child : _childrenContent->Children())
            child->Destroy();
    _shown->items.clear();
}

REGISTER_COMPONENT(UIPassReward);

} // namespace GameLogic

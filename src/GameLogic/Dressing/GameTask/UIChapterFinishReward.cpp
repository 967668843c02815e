/*
 * Takes a popup through three stages: a closed gift box, its opened contents, and the contents
 * flying off before the form closes. OnOpen fills the counters and the goods' cells while the box
 * is still shut, and Enter then sets what each stage shows and locks taps for a moment.
 * OnTapToContinue is the single entry for taps: it nods the prompt, opens the box or starts the
 * flights. Stage, lock, bonus, callback and cells live in _shown, per opening, while the counters'
 * amounts stay in the form. OnClose reports the bonus diamonds to whoever opened the popup.
 */
#include "GameLogic/Dressing/GameTask/UIChapterFinishReward.h"

#include "GameLogic/Anim/AnimManager.h"
#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Framework/Reward/RandomRewardBar.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

constexpr float TapLockSeconds = 0.5f;
constexpr float GrowSeconds = 0.3f;
constexpr float FlySeconds = 1;
constexpr float CloseSeconds = 1.5f;

// The view's present scale is read as the target before the view shrinks: at scale 1 it grows from
// 0.1 back to 1. With the two lines swapped the target would be 0.1 and the view would stay tiny.
void GrowIn(Node& view) {
    Tweens::Scale(view, view.LocalScale(), GrowSeconds).SetEase(Ease::InOutQuad);
    view.SetLocalScale(0.1f);
}

} // namespace

void UIChapterFinishReward::Describe(Fields& fields) {
    UGuiForm::Describe(fields);
    fields("rewardItemPrefab", _rewardItemPrefab)("rewardRoot", _rewardRoot)("titleObj", _titleObj);
    fields("tapToOpenObj", _tapToOpenObj)("tapToContinueObj", _tapToContinueObj)("giftBoxObj", _giftBoxObj);
    fields("giftBoxBeauty", _giftBoxBeauty)("giftBoxOpenEffectObj", _giftBoxOpenEffectObj);
    fields("expImgTrans", _exp.imgTrans)("expCountText", _exp.countText);
    fields("coinImgTrans", _coin.imgTrans)("coinCountText", _coin.countText);
    fields("liveImgTrans", _live.imgTrans)("liveCountText", _live.countText);
    fields("diamondImgTrans", _diamond.imgTrans)("diamondCountText", _diamond.countText);
    fields.Method("OnTapToContinue", this, &UIChapterFinishReward::OnTapToContinue);
}

// Keeps the amount for FlyRewards and RewardFinishAction. Show(5, '+') writes "+5"; Show(0, '+')
// writes "+0" but hides the icon.
void UIChapterFinishReward::CounterView::Show(int amount, char sign) {
    count = amount;
    imgTrans->SetActive(count > 0);
    countText->SetText(fmt::format("{}{}", sign, count));
}

void UIChapterFinishReward::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    const auto* data = DataAs<UIChapterFinishRewardData>(userData);
    if (!data)
        return Close(true);
    _shown->closeAction = data->CloseAction;
    RefreshView(data->Reward);
}

void UIChapterFinishReward::RefreshView(const Reward& reward) {
    // Comes first, so that the cells' root is hidden while the cells are made.
    Enter(StatusPart::GiftBox);
    AnimManager::PlayAnimator(GetComponent<Animator>(), "pop");
    AnimManager::PlaySkeleton(_giftBoxBeauty, "idle", true);
    _live.Show(reward.counter().live(), '+');
    _diamond.Show(reward.counter().diamond(), '+');
    _coin.Show(reward.counter().coin(), '+');
    _exp.Show(reward.counter().exp(), '+');
    for (const RewardItem& goods : CounterExtension::ToRewardItemsOnlyGoods(reward))
        _shown->propItems.push_back(_rewardItemPrefab->CopyFor(goods, _rewardRoot));
}

void UIChapterFinishReward::Enter(StatusPart part) {
    _shown->statusPart = part;
    const bool boxed = part == StatusPart::GiftBox;
    _giftBoxObj->SetActive(boxed);
    _tapToOpenObj->SetActive(boxed);
    _rewardRoot->SetActive(!boxed);
    _giftBoxOpenEffectObj->SetActive(part == StatusPart::Reward);
    _tapToContinueObj->SetActive(part == StatusPart::Reward);
    _titleObj->SetActive(part != StatusPart::Close);
    _shown->breakClick = true;
    // Close gets no timer, so its lock holds until the form goes and the flights cannot start
    // twice. The other stages are left only by a tap after their timer has fired, so an old timer
    // never lifts a newer lock.
    if (part != StatusPart::Close)
        Timer::After(Opening(), TapLockSeconds, [this] { _shown->breakClick = false; });
}

void UIChapterFinishReward::OnTapToContinue() {
    if (_shown->breakClick) {
        // The prompt to tap shows already: the tap is seen, though the box or its rewards have yet to settle.
        const StatusPart part = _shown->statusPart;
        const Ref<Node> prompt = part == StatusPart::GiftBox  ? _tapToOpenObj
                                 : part == StatusPart::Reward ? _tapToContinueObj
                                                              : nullptr;
        if (prompt)
            prompt->GetOrAddComponent<TapNod>()->Play();
        return;
    }
    SoundHelper::PlayIconClick();
    // Close never unlocks, so the other stage that can arrive here is Reward.
    if (_shown->statusPart == StatusPart::GiftBox)
        OpenBox();
    else
        FlyRewards();
}

void UIChapterFinishReward::OpenBox() {
    SoundHelper::PlayAudioReward();
    Enter(StatusPart::Reward);
    for (const CounterView* counter : Counters())
        GrowIn(*counter->imgTrans);
    for (const Ref<UIRewardBase>& cell : _shown->propItems)
        GrowIn(cell->GetNode());
}

void UIChapterFinishReward::FlyRewards() {
    Enter(StatusPart::Close);
    AnimManager::PlayAnimator(GetComponent<Animator>(), "leave");
    for (const CounterView* counter : Counters()) {
        // An empty counter sends nothing. Each flight starts from its icon before that icon is
        // hidden.
        if (counter->count > 0)
            Fly(counter->type, 0, counter->imgTrans);
        counter->imgTrans->SetActive(false);
    }
    for (const Ref<UIRewardBase>& cell : _shown->propItems) {
        if (cell->ItemType == RewardType::Goods || cell->ItemType == RewardType::InfiniteLive)
            Fly(cell->ItemType, cell->ItemId, cell->IconNode());
        cell->GetNode().SetActive(false);
    }
    // The 1.5 s outlast the 1 s flights, as OnClose removes the highlights they head for.
    Timer::After(Opening(), CloseSeconds, [this] { Close(true); });
}

// Raises the flight's target one step above this form. Goods have no such target; the other types
// passed here must have a highlight type, since value() is taken unchecked.
void UIChapterFinishReward::Fly(RewardType type, int id, Ref<Node> from) const {
    if (type != RewardType::Goods)
        UiMgr::HighlightUiItem(true, UIRewardMgr::HighLightTypeOf(type).value(), Depth() + 1);
    AnimManager::Instance().PlayItemFly(type, id, from, FlySeconds, 1);
}

// With 10 diamonds shown, a won segment of 5 gives "X15" and a bonus of 5. Without a win or a
// segment the bonus is 0 and only the sign changes.
void UIChapterFinishReward::RewardFinishAction(bool rewarded, const RandomRewardBarData&,
                                               const RandomRewardBarSegmentData* segment) {
    _shown->bonusDiamondCnt = rewarded && segment ? segment->RewardCount : 0;
    _diamond.Show(_diamond.count + _shown->bonusDiamondCnt, 'X');
}

void UIChapterFinishReward::OnClose(bool isShutdown, const UserData& userData) {
    UGuiForm::OnClose(isShutdown, userData);
    // On shutdown neither the callback nor the clean-up below runs.
    if (isShutdown)
        return;
    UiMgr::RemoveAllHighLightUiItem();
    for (const Ref<UIRewardBase>& cell : _shown->propItems)
        cell->GetNode().Destroy();
    // The local copy keeps the function alive through its own call, even if that call changes
    // _shown.
    if (const auto action = _shown->closeAction)
        action(_shown->bonusDiamondCnt);
    ResourceHelper::UnloadUnusedAssets();
}

REGISTER_COMPONENT(UIChapterFinishReward);

} // namespace GameLogic

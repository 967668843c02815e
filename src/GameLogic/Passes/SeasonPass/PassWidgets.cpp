/*
 * Drives the parts of the season pass screen: reward rows, the endless reward box, countdowns,
 * text bubbles and key animations. Rows and the box keep no copy of the pass progress; they read
 * it through the pass helpers at each refresh and set their markers from it. Taps go the other
 * way, through a Listener that may be null. Timers and coroutines held in a field are cancelled
 * before a new one takes their place, so an older step cannot run into a newer one.
 */
#include "GameLogic/Passes/SeasonPass/PassWidgets.h"

#include "GameBase/NodeExtension.h"
#include "GameBase/Utils.h"
#include "GameLogic/Camera/CameraHelper.h"
#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Data/GoodsHelper.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Passes/LevelPass/UILevelPassItem.h"
#include "GameLogic/Passes/SeasonPass/FashionDataHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbFashionPass.h"
#include "GameProto/GenConfig/TbGoods.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Layout.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

// How long the start and end animations of the line get before PlayShowLine goes to idle or
// PlayHideLine removes the line.
constexpr float LineSwitchSeconds = 0.7f;
constexpr float TipsLift = 100;

void SetShown(const Ref<Node>& node, bool shown) {
    if (node)
        node->SetActive(shown);
}

// No row gives nullopt, which ItemsOf turns into an empty list, so callers need only test for
// empty.
std::optional<Reward> RewardOf(const DRFashionPass* row, bool ad) {
    if (!row)
        return std::nullopt;
    return ad ? CounterExtension::ConvertNetReward(row->AdCounter, row->AdGoods)
              : CounterExtension::ConvertNetReward(row->FreeCounter, row->FreeGoods);
}

std::vector<RewardItem> ItemsOf(const std::optional<Reward>& reward) {
    return reward ? CounterExtension::ToRewardItems(*reward) : std::vector<RewardItem>{};
}

} // namespace

// SpineController

void SpineController::OnStart() {
    // Stays 0 when there is no skeleton or no starting animation, so the effect then finishes
    // after a zero delay instead of staying.
    float seconds = 0;
    if (const Ref<SkeletonAnimation> skeleton = GetNode().GetComponentInChildren<SkeletonAnimation>()) {
        const std::string& animation = skeleton->StartingAnimation();
        seconds = animation.empty() ? 0 : skeleton->Duration(animation);
    }
    Timer::After(this, seconds, [this] { Finish(); });
}

// Runs its body once, however often it is called, because _done is set by the same step that tests
// it.
void SpineController::Finish() {
    if (std::exchange(_done, true))
        return;
    // The callback may refresh what holds the effect, so it runs before the node goes.
    if (auto callback = std::exchange(_callback, {}))
        callback();
    GetNode().Destroy();
}

REGISTER_COMPONENT(SpineController);

// PassRewardItem

void PassRewardItem::Describe(Fields& fields) {
    fields("LinePrefab", _linePrefab)("LockPrefab", _lockPrefab)("Star", _star)("TxtLevelGreen", _txtLevelGreen);
    fields("LeftBack", _leftBack)("RightBack", _rightBack)("LeftGoodsIcon", _leftGoodsIcon);
    fields("LineSelBottom", _lineSelBottom)("freeItems", _freeItems)("RightReward", _rightReward);
    fields("GreenImg", _greenImg)("LeftGray", _leftGray)("RightGray", _rightGray)("LeftGou", _leftGou);
    fields("RightGou", _rightGou)("RightLock", _rightLock)("LeftClaim", _leftClaim)("LeftAdsClaim", _leftAdsClaim);
    fields("RightClaim", _rightClaim)("AdsRewardLock", _adsRewardLock)("progressBg1", _progressBg1);
    fields("progressBg2", _progressBg2);
    fields.Method("OnFreeClaimClicked", this, &PassRewardItem::OnFreeClaimClicked);
    fields.Method("OnVipClaimClicked", this, &PassRewardItem::OnVipClaimClicked);
    fields.Method("OnFreeInfoClicked", this, &PassRewardItem::OnFreeInfoClicked);
    fields.Method("OnVipInfoClicked", this, &PassRewardItem::OnVipInfoClicked);
}

void PassRewardItem::SetDataProvider(int level, bool doRefresh) {
    _data = level;
    GetNode().SetName(std::to_string(level));
    if (doRefresh)
        RefreshView();
}

void PassRewardItem::RefreshView(int, float) {
    SetRewards();
    const int v = _data;
    SetShown(_star, v == 0);
    SetShown(_progressBg2, v == 0);
    SetShown(_progressBg1, v != 0);
    if (_txtLevelGreen) {
        _txtLevelGreen->GetNode().SetActive(v > 0);
        _txtLevelGreen->SetText(std::to_string(v));
    }

    const auto state = FashionPassHelper::GetFashionPassInfo_C();
    // Without a pass state the level counts as -1, so row 0 meets v == level + 1 and is drawn half
    // filled.
    const int64_t level = state ? state->level() : -1;
    float fill = 0;
    // At level 5, rows 0 to 5 are full, row 6 is half full with the idle line running, and row 7
    // is empty. Both outer cases hide the line, so a row that was the next level loses its old
    // one.
    if (v <= level) {
        fill = 1;
        HideLine();
    } else if (v == level + 1) {
        fill = 0.5f;
        PlayIdleLine();
    } else {
        HideLine();
    }
    if (_greenImg)
        _greenImg->SetFillAmount(fill);

    RefreshFree();
    RefreshVip();
    if (v <= 0)
        SetGuideStruct();
}

// Cells are matched by index: with 3 items and 2 cells the third item is not drawn, and with 1
// item the second cell is hidden. A null cell still uses up its index, so its item is not drawn
// either.
void PassRewardItem::SetReward(const std::vector<RewardItem>& list,
                               const std::vector<Ref<UILevelPassRewardItem>>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Ref<UILevelPassRewardItem>& cell = cells[i];
        if (!cell)
            continue;
        const bool shown = i < list.size();
        if (shown)
            cell->SetDataProvider(list[i]);
        cell->SetVisible(shown);
        cell->GetNode().SetActive(shown);
    }
}

void PassRewardItem::SetRewards() {
    const DRFashionPass* row = FashionDataHelper::GetLevelItem(_data);
    std::vector<RewardItem> free = ItemsOf(RewardOf(row, false));
    const std::vector<RewardItem> ads = ItemsOf(RewardOf(row, true));
    // True once the free part is claimed and an ad reward still waits. The free items are then
    // dropped, so with 2 free items and 1 ad item the ad one moves from the third cell to the
    // first.
    const bool onlyAds = FashionPassHelper::ClaimedLevel_C(_data, PassRewardType::Free) &&
                         !FashionPassHelper::ClaimedAdsReward_C(_data) && !ads.empty();
    if (onlyAds)
        free.clear();
    std::ranges::copy(ads, std::back_inserter(free));
    SetReward(free, _freeItems);

    if (_rightReward) {
        _rightReward->GetNode().SetActive(true);
        // A level without a VIP reward gets an empty Reward, which replaces the one set for an
        // earlier level.
        if (const std::optional<Reward> vip = FashionDataHelper::GetRewardConfig(_data, PassRewardType::Vip))
            _rightReward->SetDataProvider(*vip);
        else
            _rightReward->SetDataProvider(Reward());
    }
}

// Steps through the free side in claim order. A reached level with an ad reward shows first the
// free claim button with the ad part locked, then the ad claim button, then the done marks.
// Without an ad reward the free claim leads straight to the done marks. The nodes are all set at
// each call, so nothing is left over from the previous state.
void PassRewardItem::RefreshFree() {
    const auto state = FashionPassHelper::GetFashionPassInfo_C();
    const int v = _data;
    const bool hasAd = !ItemsOf(RewardOf(FashionDataHelper::GetLevelItem(v), true)).empty();
    bool done = false, claim = false, adClaim = false, adLock = false;
    // A missing state is treated like a level not yet reached: no claim button and no done mark.
    if (!state || v > state->level()) {
        adLock = true;
    } else if (!FashionPassHelper::ClaimedLevel_C(v, PassRewardType::Free)) {
        claim = true;
        adLock = hasAd;
    } else if (hasAd && !FashionPassHelper::ClaimedAdsReward_C(v)) {
        adClaim = true;
    } else {
        done = true;
    }
    SetShown(_leftGou, done);
    SetShown(_leftGray, done);
    SetShown(_leftClaim, claim);
    SetShown(_leftAdsClaim, adClaim);
    SetShown(_adsRewardLock, adLock);
}

// Any non-zero VIP level counts as unlocked. Both branches set the same four nodes, so a change of
// VIP state leaves no old mark behind.
void PassRewardItem::RefreshVip() {
    if (FashionPassHelper::GetVipLevel() != 0) {
        const bool claimed = FashionPassHelper::ClaimedLevel_C(_data, PassRewardType::Vip);
        SetShown(_rightGou, claimed);
        SetShown(_rightGray, claimed);
        SetShown(_rightClaim, FashionPassHelper::CanClaimLevel_C(_data, PassRewardType::Vip));
        SetShown(_rightLock, false);
    } else {
        SetShown(_rightGou, false);
        SetShown(_rightGray, false);
        SetShown(_rightClaim, false);
        SetShown(_rightLock, true);
    }
}

// A false result does not mean boxId is 0: when the first VIP goods exists but is no box, boxId
// still holds its id.
bool PassRewardItem::IsVipBoxLevel(int& boxId) const {
    boxId = 0;
    const DRFashionPass* row = TableMgr::Table().TbFashionPass().GetOrDefault(_data);
    if (!row || row->PayGoods.empty())
        return false;
    boxId = row->PayGoods.front().Id;
    const DRGoods* goods = GoodsHelper::GetGoodsRow(boxId);
    return goods && goods->MainType == GoodsMainType::Box;
}

// Can be called again, as buttons already in place are skipped. The free cells are moved through
// the parent of the first one, which carries along whatever else it holds; the check against
// _leftBack keeps that node from being made its own parent when the cells sit directly in it.
void PassRewardItem::SetGuideStruct() {
    if (_leftBack) {
        if (!_freeItems.empty() && _freeItems.front())
            if (const Ref<Node> cells = _freeItems.front()->GetNode().Parent(); cells && cells != _leftBack)
                cells->SetParent(_leftBack, true);
        if (_leftClaim && _leftClaim->Parent() != _leftBack)
            _leftClaim->SetParent(_leftBack, true);
    }
    if (_rightBack) {
        if (_rightReward && _rightReward->GetNode().Parent() != _rightBack)
            _rightReward->GetNode().SetParent(_rightBack, true);
        if (_rightClaim && _rightClaim->Parent() != _rightBack)
            _rightClaim->SetParent(_rightBack, true);
    }
}

// Passes the row itself, so the listener can read its level from Data(); without a listener the
// tap does nothing.
void PassRewardItem::OnFreeClaimClicked() {
    if (Listener)
        Listener->FreeRewardClicked(*this);
}

void PassRewardItem::OnVipClaimClicked() {
    if (Listener)
        Listener->VipRewardClicked(*this);
}

void PassRewardItem::OnFreeInfoClicked() {
    if (Listener)
        Listener->FreeInfoClicked(*this);
}

void PassRewardItem::OnVipInfoClicked() {
    if (Listener)
        Listener->VipInfoClicked(*this);
}

void PassRewardItem::PlayLine(std::string_view name, bool loop) {
    if (!_lineSelBottom)
        return;
    _lineSelBottom->SetActive(true);
    // Inactive skeletons are searched too; otherwise a switched-off line would be missed and a
    // second one made beside it.
    Ref<SkeletonAnimation> line = _lineSelBottom->GetComponentInChildren<SkeletonAnimation>(Inactive::Include);
    if (!line && _linePrefab) {
        const Ref<Node> made = _linePrefab.Instantiate(_lineSelBottom);
        line = made ? made->GetComponentInChildren<SkeletonAnimation>(Inactive::Include) : nullptr;
    }
    if (!line)
        return;
    line->SetStartingLoop(loop);
    line->Initialize();
    line->GetNode().SetActive(true);
    line->SetEnabled(true);
    line->SetAnimation(0, name, true);
}

// The timer is cancelled first, so a pending end from PlayHideLine cannot remove the line that is
// now idling.
void PassRewardItem::PlayIdleLine() {
    _lineTimer.Cancel();
    PlayLine("idle", true);
}

// If the row is refreshed during the 0.7 seconds before idle, PlayIdleLine or HideLine cancels the
// pending switch.
void PassRewardItem::PlayShowLine() {
    PlayLine("start", false);
    _lineTimer.Cancel();
    _lineTimer = Timer::After(this, LineSwitchSeconds, [this] { PlayIdleLine(); });
}

void PassRewardItem::PlayHideLine() {
    // With no line there is nothing to end; going on would make PlayLine instantiate one just to
    // remove it.
    if (!_lineSelBottom || _lineSelBottom->ChildCount() == 0)
        return;
    PlayLine("end", false);
    _lineTimer.Cancel();
    _lineTimer = Timer::After(this, LineSwitchSeconds, [this] { HideLine(); });
}

// Cancels first because a switch left pending by PlayShowLine would bring the line back through
// PlayIdleLine. The line is destroyed rather than kept, so the next PlayLine instantiates a new
// one from _linePrefab.
void PassRewardItem::HideLine() {
    _lineTimer.Cancel();
    if (!_lineSelBottom)
        return;
    for (const Ref<Node>& child : _lineSelBottom->Children())
        child->DestroyImmediate();
    _lineSelBottom->SetActive(false);
}

// Ignores the duration: the row goes straight to its refreshed state.
void PassRewardItem::PlayLevelOn(float) {
    RefreshView();
}

void PassRewardItem::PlayUnlock() {
    // When the effect cannot be shown, the row still takes on its new state, just without the
    // animation.
    if (!GetNode().ActiveInHierarchy() || !_rightLock || !_lockPrefab) {
        RefreshView();
        return;
    }
    _rightLock->SetActive(true);
    if (const Ref<Image> still = _rightLock->GetComponent<Image>())
        still->SetEnabled(false);
    // Done before the effect is instantiated under the same node, since the loop would switch that
    // off too.
    for (const Ref<Node>& child : _rightLock->Children())
        child->SetActive(false);
    const Ref<Node> effect = _lockPrefab.Instantiate(_rightLock);
    const Ref<SpineController> controller = effect->AddComponent<SpineController>();
    // Switches the still image and the children back on because RefreshVip only toggles _rightLock
    // itself, and a later locked state needs them visible. The effect is still a child here;
    // Finish destroys it after this returns.
    controller->SetCallback([this, lock = _rightLock] {
        if (const Ref<Image> still = lock ? lock->GetComponent<Image>() : nullptr)
            still->SetEnabled(true);
        if (lock)
            for (const Ref<Node>& child : lock->Children())
                child->SetActive(true);
        RefreshView();
    });
}

void PassRewardItem::OnDestroy() {
    Listener = nullptr;
    _lineTimer.Cancel();
}

REGISTER_COMPONENT(PassRewardItem);

// PassBox

void PassBox::Describe(Fields& fields) {
    fields("NumRoot", _numRoot)("TxtNum", _txtNum)("BtnClaim", _btnClaim)("BoxRoot", _boxRoot);
    fields("BoxLight", _boxLight)("boxTitleRect", _boxTitleRect);
    fields.Method("OnClaimClicked", this, &PassBox::OnClaimClicked);
    fields.Method("OnInfoClicked", this, &PassBox::OnInfoClicked);
}

void PassBox::OnStart() {
    if (_boxTitleRect)
        LayoutRebuilder::ForceRebuildLayoutImmediate(*_boxTitleRect);
    // A claim reply refreshes the box. The handler captures this, so OnDestroy has to remove it.
    NetworkManager::AddEvent(CMD_FashionPassClaimReward, this,
                             [this](const S2C_FashionPassClaimReward&) { RefreshView(); });
}

void PassBox::OnDestroy() {
    NetworkManager::RemoveAllEvent(this);
}

void PassBox::RefreshView() {
    // Without a pass state the count is taken as 0, which hides the button and the number and
    // turns off the light.
    const int n = FashionPassHelper::GetFashionPassInfo_C() ? FashionPassHelper::GetEndlessRewardCount_C() : 0;
    SetShown(_btnClaim, n > 0);
    SetShown(_numRoot, n > 0);
    if (_boxLight)
        _boxLight->SetEnabled(n > 0);
    // The count is hidden by a claim and must come back once rewards wait again: the box outlives an opening.
    if (_txtNum) {
        _txtNum->GetNode().SetActive(n > 0);
        _txtNum->SetText(std::to_string(n));
    }
}

// Hides the button and the count without waiting for the answer. The reply handler from OnStart
// runs RefreshView, which shows them again if rewards are left.
void PassBox::OnClaimClicked() {
    if (Listener)
        Listener->OnLoopClaim();
    SetShown(_btnClaim, false);
    if (_txtNum)
        _txtNum->GetNode().SetActive(false);
}

// The listener gets the position of _boxRoot, so without that node the tap does nothing.
void PassBox::OnInfoClicked() {
    if (Listener && _boxRoot)
        Listener->OnLoopInfo(_boxRoot->Position());
}

REGISTER_COMPONENT(PassBox);

// PassTimer

void PassTimer::Describe(Fields& fields) {
    fields("m_TxtTimer", _txtTimer);
}

// Updates at once so that the text is right before the first tick. If the time is already out, the
// callback runs from inside this call.
void PassTimer::OnEnable() {
    DoTimer();
    _repeat.Cancel();
    _repeat = Timer::Repeat(this, 1, 1, [this] { DoTimer(); });
}

void PassTimer::OnDestroy() {
    _callback = {};
    _repeat.Cancel();
}

void PassTimer::DoTimer() {
    // A negative remainder is shown as zero, and any value below 1 leads to the finish step.
    const int64_t remain = FashionPassHelper::GetTimeRemain_C();
    if (_txtTimer)
        _txtTimer->SetText(Utils::FormatSeconds(std::max<int64_t>(remain, 0), true));
    if (remain < 1)
        OnFinished();
}

void PassTimer::OnFinished() {
    _repeat.Cancel();
    // Taking the callback out first means it runs once per SetFinishedCallback, even if the node
    // is enabled again after the season's end.
    if (auto callback = std::exchange(_callback, {}))
        callback();
}

REGISTER_COMPONENT(PassTimer);

// The bubbles

void PassTips::Describe(Fields& fields) {
    fields("Back", _back)("tipObj", _tipObj)("rewardObj", _rewardObj)("Txt", _txt)("rewardUIs", _rewardUIs);
}

void PassTips::Show() {
    GetNode().SetActive(true);
}

void PassTips::Hide() {
    GetNode().SetActive(false);
}

bool PassTips::IsShown() const {
    return GetNode().ActiveSelf();
}

void PassTips::HideImmediate() {
    _hide.Cancel();
    Hide();
}

// Without the cancel, a bubble shown for 3 seconds and shown again at second 2 would close at
// second 3 instead of 5.
void PassTips::LazyHide(float delay) {
    _hide.Cancel();
    _hide = Timer::After(this, delay, [this] { Hide(); });
}

void PassTips::Mirror(bool left) {
    const float x = left ? -1.0f : 1.0f;
    GetNode().SetLocalScale({x, 1});
    // The text turns with the bubble, and is turned back so as to read.
    if (_txt)
        _txt->GetNode().SetLocalScale({x, 1});
}

void PassTips::ShowTextAt(std::string_view text, bool left, Ref<Node> target, float showTime) {
    if (_txt)
        _txt->SetText(std::string(text));
    Mirror(left);
    if (target)
        GetNode().SetPosition(target->Position());
    Show();
    LazyHide(showTime);
}

// Switches to the text part, which the ShowTextAt taking a node leaves alone.
void PassTips::ShowBubbleAt(std::string_view text, bool left, Ref<Node> target, float showTime) {
    ShowTextAt(text, left, target, showTime);
    SetShown(_tipObj, true);
    SetShown(_rewardObj, false);
}

void PassTips::ShowBubbleAt(std::string_view text, bool left, Ref<Node> target, float showTime, const Reward*) {
    ShowBubbleAt(text, left, target, showTime);
}

void PassTips::ShowTextAt(std::string_view text, bool left, Vec2 screenPosition, float showTime) {
    if (_txt)
        _txt->SetText(std::string(text));
    SetShown(_tipObj, true);
    SetShown(_rewardObj, false);
    Mirror(left);
    // The point and the lift are in the parent's space, so the bubble's own mirrored scale does
    // not affect them. Without a parent the bubble stays where it was.
    if (const Ref<Node> parent = GetNode().Parent())
        GetNode().SetLocalPosition(CameraHelper::ScreenToLocal_2D(*parent, screenPosition) + Vec2(0, TipsLift));
    Show();
    LazyHide(showTime);
}

// Only fills the cells; it does not switch _rewardObj on.
void PassTips::RefreshReward(const Reward* reward) {
    if (!reward)
        return;
    UIRewardMgr::ShowRewards(_rewardUIs, CounterExtension::ToRewardItems(*reward, false));
}

REGISTER_COMPONENT(PassTips);

// TimeDown

void TimeDown::Describe(Fields& fields) {
    fields("timeDownText", _timeDownText);
}

// Counts one step at once, so a start of 10 shows 9 right away. Calling it again replaces the
// callback, the count and the timer.
void TimeDown::StartTimer(int64_t seconds, std::function<void()> onEnd) {
    OnTimeDownEnd = std::move(onEnd);
    _time = seconds;
    _timer.Cancel();
    _timer = Timer::Start(
        this, {.duration = 1, .onComplete = [this] { RefreshCountDownText(); }, .looped = true, .realTime = true});
    RefreshCountDownText();
}

void TimeDown::StopTimer() {
    _timer.Cancel();
}

// The end is reached when the count goes from 1 to 0, or at once when it was started with 0 or
// less. _time then gets a new value before the callback runs, and the looped timer goes on, so the
// callback is kept for a later end.
void TimeDown::RefreshCountDownText() {
    const int64_t old = _time;
    _time = old - 1;
    if (old == 1 || _time < 0) {
        _time = Utils::GetTimestampMonthEnd(Utils::GetServerSeconds());
        if (OnTimeDownEnd)
            OnTimeDownEnd();
    }
    if (_timeDownText)
        _timeDownText->SetText(Utils::FormatSeconds(_time, true));
}

REGISTER_COMPONENT(TimeDown);

// PassKey and PropKey

void PassKey::Describe(Fields& fields) {
    fields("animator", _animator)("KeyFlyTarget", _keyFlyTarget);
}

void PassKey::OnAwake() {
    GetNode().SetActive(false);
}

void PassKey::PlayKeyChange(int) {
    GetNode().SetActive(true);
    if (_animator)
        _animator->SetEnabled(true);
    // A second change during the animation starts over instead of running two sequences on one
    // animator.
    _sequence.Stop();
    _sequence = StartCoroutine(DoKeyChange());
}

// Counted from the end of the first frame, the highlight goes on at 0.5 s, the end animation
// starts at 2.2 s and the highlight goes off at 2.7 s.
Task<> PassKey::DoKeyChange() {
    co_await EndOfFrame();
    if (_animator)
        _animator->Play("passkey_start");
    co_await Delay(0.5f);
    NodeExtension::HighLight(_keyFlyTarget, true, 200, true, false);
    co_await Delay(0.7f);
    co_await Delay(1);
    if (_animator)
        _animator->Play("passkey_end");
    co_await Delay(0.5f);
    NodeExtension::HighLight(_keyFlyTarget, false, 200, true, false);
}

void PassKey::StopFly() {
    _sequence.Stop();
}

REGISTER_COMPONENT(PassKey);

void PropKey::Describe(Fields& fields) {
    fields("animator", _animator)("fashionShowEntrance", _fashionShowEntrance)("favorEntrance", _favorEntrance);
    fields("settingEntrance", _settingEntrance);
}

// Hides the parts but leaves the component's own node as it is; PlayKeyChange switches on what it
// needs.
void PropKey::RefreshView() {
    if (_animator)
        _animator->GetNode().SetActive(false);
    for (const Ref<Node>& entrance : {_fashionShowEntrance, _favorEntrance, _settingEntrance})
        SetShown(entrance, false);
}

// Neither argument is read. Of the three entrances only _fashionShowEntrance is shown; the other
// two are left as they are.
void PropKey::PlayKeyChange(int, bool) {
    GetNode().SetActive(true);
    SetShown(_fashionShowEntrance, true);
    if (_animator) {
        _animator->GetNode().SetActive(true);
        _animator->SetEnabled(true);
    }
    _sequence.Stop();
    _sequence = StartCoroutine(DoKeyChange());
}

// Counted from the end of the first frame, OnFly runs at 0.3 s, the end animation starts at 1.8 s
// and the sequence is over at 2.1 s.
Task<> PropKey::DoKeyChange() {
    co_await EndOfFrame();
    if (_animator)
        _animator->Play("PropKey_start");
    co_await Delay(0.3f);
    OnFly();
    co_await Delay(1.5f);
    if (_animator)
        _animator->Play("PropKey_end");
    co_await Delay(0.3f);
}

void PropKey::StopFly() {
    _sequence.Stop();
}

REGISTER_COMPONENT(PropKey);

// Keeps the bindings of BaseDialog and adds the two button methods by name.
void PassNewFrame::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields.Method("OnClickCloseBtn", this, &PassNewFrame::OnClickCloseBtn);
    fields.Method("OnClickOkBtn", this, &PassNewFrame::OnClickOkBtn);
}

REGISTER_COMPONENT(PassNewFrame);

} // namespace GameLogic

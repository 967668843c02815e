/*
 * Draws one level of the season pass: free and ad rewards on the left, the paid reward on the
 * right, and the progress between levels. SetDataProvider stores the level, and RefreshView
 * rebuilds the row from the table and the last received pass state, so the same row can serve
 * another level. Taps go to the listener with the row itself; nothing is claimed here. The line's
 * animations are chained by one timer, and the unlock effect ends in a refresh through its
 * callback.
 */
#include "GameLogic/Passes/SeasonPass/PassRewardItem.h"

#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Data/GoodsHelper.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Passes/LevelPass/UILevelPassItem.h"
#include "GameLogic/Passes/SeasonPass/FashionDataHelper.h"
#include "GameLogic/Passes/SeasonPass/PassParts.h"
#include "GameLogic/Passes/SeasonPass/SpineController.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbFashionPass.h"
#include "GameProto/GenConfig/TbGoods.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

using namespace PassParts;

namespace {

// How long a "start" or "end" line plays before the timer moves on. Nothing waits for the
// animation itself, so a longer one would be cut off.
constexpr float LineSwitchSeconds = 0.7f;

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

// Without `doRefresh` the row still shows its former level until RefreshView is called.
void PassRewardItem::SetDataProvider(int level, bool doRefresh) {
    _data = level;
    GetNode().SetName(std::to_string(level));
    if (doRefresh)
        RefreshView();
}

void PassRewardItem::RefreshView(int, float) {
    SetRewards();
    const int v = _data;
    // Level 0 is marked by a star and its own progress background in place of a number.
    SetShown(_star, v == 0);
    SetShown(_progressBg2, v == 0);
    SetShown(_progressBg1, v != 0);
    if (_txtLevelGreen) {
        _txtLevelGreen->GetNode().SetActive(v > 0);
        _txtLevelGreen->SetText(std::to_string(v));
    }

    const auto state = FashionPassHelper::GetFashionPassInfo_C();
    // Without a state the player counts as below level 0, which makes row 0 the next one, with a
    // half bar.
    const int64_t level = state ? state->level() : -1;
    float fill = 0;
    // For a player at level 4, rows 0 to 4 are full, row 5 is half full with the idle line, and
    // later rows are empty. Hiding the line in the other cases also clears one left over from the
    // level the row showed before.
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
    // Regroups the nodes for the first row only.
    if (v <= 0)
        SetGuideStruct();
}

void PassRewardItem::SetReward(const std::vector<RewardItem>& list,
                               const std::vector<Ref<UILevelPassRewardItem>>& cells) {
    // Runs over the cells and not the rewards, so cells left from a longer list are hidden, and
    // rewards beyond the last cell are not shown.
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
    // Between the free claim and the ad claim only the ad rewards remain in view. Once both are
    // claimed, the full list returns under the done mark.
    const bool onlyAds = FashionPassHelper::ClaimedLevel_C(_data, PassRewardType::Free) &&
                         !FashionPassHelper::ClaimedAdsReward_C(_data) && !ads.empty();
    if (onlyAds)
        free.clear();
    std::ranges::copy(ads, std::back_inserter(free));
    SetReward(free, _freeItems);

    if (_rightReward) {
        _rightReward->GetNode().SetActive(true);
        // An empty reward is set when there is none, so that the cell does not keep that of
        // another level.
        if (const std::optional<Reward> vip = FashionDataHelper::GetRewardConfig(_data, PassRewardType::Vip))
            _rightReward->SetDataProvider(*vip);
        else
            _rightReward->SetDataProvider(Reward());
    }
}

// The steps follow one another: level reached, free reward claimed, ad reward claimed. The ad
// button appears only after the free claim, and a level without an ad is done as soon as its free
// reward is taken.
void PassRewardItem::RefreshFree() {
    const auto state = FashionPassHelper::GetFashionPassInfo_C();
    const int v = _data;
    const bool hasAd = !ItemsOf(RewardOf(FashionDataHelper::GetLevelItem(v), true)).empty();
    bool done = false, claim = false, adClaim = false, adLock = false;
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

void PassRewardItem::RefreshVip() {
    // With any pass level other than 0 the lock goes, even on levels not yet reached; those show
    // neither a claim button nor a done mark.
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

bool PassRewardItem::IsVipBoxLevel(int& boxId) const {
    boxId = 0;
    const DRFashionPass* row = TableMgr::Table().TbFashionPass().GetOrDefault(_data);
    if (!row || row->PayGoods.empty())
        return false;
    boxId = row->PayGoods.front().Id;
    const DRGoods* goods = GoodsHelper::GetGoodsRow(boxId);
    return goods && goods->MainType == GoodsMainType::Box;
}

// Moves the reward cells and claim buttons under the two backs. The free cells move through the
// parent of the first one, which takes along all that lies beneath it. Each move is skipped once
// it has been made, so repeated refreshes change nothing.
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
    // Inactive children count too, so an existing line is reused and the prefab is instantiated
    // only when there is none.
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

void PassRewardItem::PlayIdleLine() {
    // A hide still pending from PlayHideLine would otherwise destroy the line that starts here.
    _lineTimer.Cancel();
    PlayLine("idle", true);
}

void PassRewardItem::PlayShowLine() {
    PlayLine("start", false);
    _lineTimer.Cancel();
    _lineTimer = Timer::After(this, LineSwitchSeconds, [this] { PlayIdleLine(); });
}

void PassRewardItem::PlayHideLine() {
    // With no line present there is nothing to end; going on would make PlayLine create one just
    // to remove it.
    if (!_lineSelBottom || _lineSelBottom->ChildCount() == 0)
        return;
    PlayLine("end", false);
    _lineTimer.Cancel();
    _lineTimer = Timer::After(this, LineSwitchSeconds, [this] { HideLine(); });
}

void PassRewardItem::HideLine() {
    _lineTimer.Cancel();
    if (!_lineSelBottom)
        return;
    // The children must be gone at once, not later: a PlayLine in the same frame would otherwise
    // find the old line, and PlayHideLine would still count it.
    for (const Ref<Node>& child : _lineSelBottom->Children())
        child->DestroyImmediate();
    _lineSelBottom->SetActive(false);
}

void PassRewardItem::PlayLevelOn(float) {
    RefreshView();
}

void PassRewardItem::PlayUnlock() {
    // When the row is not visible, or the lock or its effect is missing, the row goes straight to
    // its final state.
    if (!GetNode().ActiveInHierarchy() || !_rightLock || !_lockPrefab) {
        RefreshView();
        return;
    }
    // RefreshVip hides the lock once the pass is owned, and the effect plays beneath it, so it has
    // to be active again.
    _rightLock->SetActive(true);
    if (const Ref<Image> still = _rightLock->GetComponent<Image>())
        still->SetEnabled(false);
    // Done before the effect is added, since the effect becomes a child of the lock and would be
    // hidden with the rest.
    for (const Ref<Node>& child : _rightLock->Children())
        child->SetActive(false);
    const Ref<Node> effect = _lockPrefab.Instantiate(_rightLock);
    const Ref<SpineController> controller = effect->AddComponent<SpineController>();
    // The lock is held by its own reference and tested, as it may be gone when the effect ends.
    // Its image and children are restored first, so it looks whole if it is shown again; the
    // refresh then decides whether it shows.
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
    // The timer's callbacks use this row, so none may be pending once it is destroyed.
    _lineTimer.Cancel();
}

REGISTER_COMPONENT(PassRewardItem);

} // namespace GameLogic

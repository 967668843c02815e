/*
 * Draws one row of the level pass and turns taps on it into claim requests. Data comes in through
 * SetDataProvider or RefreshData, and RefreshView then derives the cells, masks, buttons, progress
 * line and glow from that row and from the progress kept by LevelPassDataHelper. The row stores no
 * claim state of its own, so it must be refreshed after that progress changes. Taps are checked
 * here, but the claim itself is left to the callback that the row was given. The animation
 * component moves the same kind of line that a refresh sets at once, and the helper's last
 * animated level decides which rows still wait for their animation.
 */
#include "GameLogic/Passes/LevelPass/UILevelPassItem.h"

#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Passes/LevelPass/LevelPassDataHelper.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

constexpr float LineSeconds = 0.15f;
constexpr float FlySeconds = 1;

void SetActive(const Ref<Node>& node, bool active) {
    if (node)
        node->SetActive(active);
}

// The clamp lets callers pass a doubled progress as it is: 0.8 becomes 1.6 and fills the half to
// 1.
void SetFill(const Ref<Image>& image, float amount) {
    if (image)
        image->SetFillAmount(std::clamp(amount, 0.0f, 1.0f));
}

/// Shows the items in the cells, in order; the cells left over hide.
void FillCells(const std::vector<Ref<UILevelPassRewardItem>>& cells, const std::vector<RewardItem>& items) {
    for (size_t i = 0; i < cells.size(); ++i) {
        if (!cells[i])
            continue;
        const bool shown = i < items.size();
        // A cell left over keeps its old item and is only hidden, so Data() of a hidden cell may
        // be out of date. Items beyond the number of cells are not shown.
        if (shown)
            cells[i]->SetDataProvider(items[i]);
        cells[i]->SetVisible(shown);
    }
}

/// The red point and the glow of the cells of one side.
void PlaySideEffect(const Ref<Node>& redPoint, const std::vector<Ref<UILevelPassRewardItem>>& cells, bool show) {
    SetActive(redPoint, show);
    for (const Ref<UILevelPassRewardItem>& cell : cells) {
        if (cell && show)
            cell->PlayLightEffect();
        else if (cell)
            cell->StopEffect();
    }
}

std::vector<RewardItem> ItemsOf(const Reward& reward) {
    return CounterExtension::ToRewardItems(reward);
}

} // namespace

// UILevelPassRewardItem

void UILevelPassRewardItem::Describe(Fields& fields) {
    fields("lightAnim", _lightAnim)("reward", _reward)("levelObj", _levelObj)("levelText", _levelText);
}

void UILevelPassRewardItem::SetDataProvider(const RewardItem& itemData) {
    _data = itemData;
    if (_lightAnim)
        _lightAnim->Initialize();
    if (_reward)
        _reward->SetDataProvider(itemData);
    SetActive(_levelObj, false);
    if (_levelText)
        _levelText->GetNode().SetActive(false);
}

// The flag is kept beside the node's state because the glow and the flight both test it.
void UILevelPassRewardItem::SetVisible(bool isVisible) {
    _isVisible = isVisible;
    GetNode().SetActive(isVisible);
}

void UILevelPassRewardItem::PlayLightEffect() {
    if (!_isVisible || !_lightAnim)
        return;
    _lightAnim->GetNode().SetActive(true);
    _lightAnim->SetTimeScale(1);
    _lightAnim->Play("animation", true);
}

// Does not ask whether the cell is visible, so the glow of a cell that has since been hidden is
// switched off too.
void UILevelPassRewardItem::StopEffect() {
    if (!_lightAnim)
        return;
    _lightAnim->Initialize();
    _lightAnim->GetNode().SetActive(false);
}

void UILevelPassRewardItem::FlyReward(int uiOrder) {
    if (!_isVisible || !_data || !_reward)
        return;
    const RewardType type = _data->type;
    if (type != RewardType::Live && type != RewardType::Coin && type != RewardType::Diamond)
        return;
    // The callback tests its reference before using the cell, as the cell may be gone by the time
    // the flight reports back.
    const bool flies = _flights.Fly(type, _data->id, _reward->IconNode(), FlySeconds, uiOrder,
                                    [self = Ref<UILevelPassRewardItem>(this)] {
                                        if (self)
                                            self->_flights.Lower();
                                    });
    // Without a flight there is nothing to wait for, so the top bar is lowered here and not left
    // to the callback.
    if (!flies)
        _flights.Lower();
}

// With the item gone, FlyReward does nothing until SetDataProvider gives the cell a new one.
void UILevelPassRewardItem::Dispose() {
    if (_reward)
        _reward->Dispose();
    _data.reset();
}

REGISTER_COMPONENT(UILevelPassRewardItem);

// UILevelPassItemAnimMgr

void UILevelPassItemAnimMgr::Describe(Fields& fields) {
    fields("levelSlider", _levelSlider)("levelSliderNext", _levelSliderNext)("curLevelEffObj", _curLevelEffObj);
    fields("levelNormal", _levelNormal)("levelFinish", _levelFinish)("levelSpine", _levelSpine);
    fields("lineSpine", _lineSpine)("lockSpine", _lockSpine)("lockImage", _lockImage);
}

// Clears what an earlier use of the row left behind. It must run before the row's refresh: it
// hides the lock image, which the refresh shows again for a locked pay side.
void UILevelPassItemAnimMgr::Init() {
    for (const Ref<SkeletonAnimation>& spine : {_levelSpine, _lineSpine, _lockSpine}) {
        if (spine)
            spine->Initialize();
    }
    if (_levelSpine)
        _levelSpine->GetNode().SetActive(false);
    if (_lockSpine)
        _lockSpine->GetNode().SetActive(false);
    SetActive(_lockImage, false);
    _isShowingLine = false;
}

// The flag stays false during the start animation, so IsShowLine is true only from PlayLineIdle
// until the line ends or is hidden.
float UILevelPassItemAnimMgr::PlayLineStart() {
    _isShowingLine = false;
    if (!_lineSpine)
        return 0;
    _lineSpine->GetNode().SetActive(true);
    return _lineSpine->Play("start");
}

// The animation loops, so the returned seconds are not a time after which it stops. The glow and
// the flag are set even when the row has no line animation.
float UILevelPassItemAnimMgr::PlayLineIdle() {
    SetActive(_curLevelEffObj, true);
    _isShowingLine = true;
    if (!_lineSpine)
        return 0;
    _lineSpine->GetNode().SetActive(true);
    return _lineSpine->Play("idle", true);
}

// The glow goes at once, while the end animation still plays. The line's node stays active
// afterwards, until HideLineEff.
float UILevelPassItemAnimMgr::PlayLineEnd() {
    _isShowingLine = false;
    SetActive(_curLevelEffObj, false);
    if (!_lineSpine)
        return 0;
    _lineSpine->GetNode().SetActive(true);
    return _lineSpine->Play("end");
}

void UILevelPassItemAnimMgr::HideLineEff() {
    if (_lineSpine)
        _lineSpine->GetNode().SetActive(false);
    _isShowingLine = false;
}

// Swaps the still lock image for the animated lock, the reverse of PlayUnlockIdleAnim. Nothing
// here hides the animated lock when it has finished.
float UILevelPassItemAnimMgr::PlayUnlockAnim() {
    SetActive(_lockImage, false);
    if (!_lockSpine)
        return 0;
    _lockSpine->GetNode().SetActive(true);
    return _lockSpine->Play(_lockSpine->StartingAnimation());
}

void UILevelPassItemAnimMgr::PlayUnlockIdleAnim() {
    if (!_lockSpine)
        return;
    SetActive(_lockImage, true);
    _lockSpine->GetNode().SetActive(false);
}

// Unlike SetFill this does not clamp, so the caller has to keep the target between 0 and 1.
Tween UILevelPassItemAnimMgr::Fill(const Ref<Image>& image, float to) const {
    if (!image)
        return {};
    return Tweens::Fill(image, to, LineSeconds).SetEase(Ease::Linear);
}

void UILevelPassItemAnimMgr::ShowReached(bool reached) const {
    SetActive(_levelNormal, !reached);
    SetActive(_levelFinish, reached);
}

// Each row animates only its own part of the way. With last animated level 3, player level 6 and
// progress 0.3, row 3 fills its second half, rows 4 and 5 fill both halves, and row 6 fills its
// first half and then its second to 0.6. Rows further on are emptied and stay so.
Task<> UILevelPassItemAnimMgr::PlaySliderAnim(int itemLevel) {
    SetFill(_levelSlider, 0);
    SetFill(_levelSliderNext, 0);
    // Read before the first await, so the whole run works from one set of values even if the
    // player's progress changes meanwhile.
    const int lastAnimLevel = LevelPassDataHelper::GetLastAnimLevel();
    const int playerLevel = LevelPassDataHelper::GetPlayerLevel();
    const float progress = LevelPassDataHelper::CalculateExpectedSliderValue();
    if (itemLevel == lastAnimLevel) {
        // This row was reached in an earlier animation, so its first half is full from the start
        // and only the second one moves.
        SetFill(_levelSlider, 1);
        co_await Fill(_levelSliderNext, 1);
    } else if (itemLevel == lastAnimLevel + 1 || itemLevel == playerLevel) {
        co_await Fill(_levelSlider, 1);
        // Placed between the two fills so that the level node changes just as the line arrives at
        // it.
        ShowReached(true);
        // The first half of the progress belongs to this row: 0.3 fills to 0.6, and from 0.5 on
        // the bar is full. The rest is drawn by PlaySliderAnimNextLevel on the row after.
        co_await Fill(_levelSliderNext, playerLevel > itemLevel ? 1 : 2 * std::min(progress, 0.5f));
    } else if (playerLevel > itemLevel) {
        co_await Fill(_levelSlider, 1);
        ShowReached(true);
        co_await Fill(_levelSliderNext, 1);
    }
}

Task<> UILevelPassItemAnimMgr::PlaySliderAnimNextLevel() {
    ShowReached(false);
    SetFill(_levelSlider, 0);
    const float progress = LevelPassDataHelper::CalculateExpectedSliderValue();
    // Progress 0.75 fills this bar to 0.5. Up to 0.5 the line has not come this far, so the bar
    // stays empty and the task ends at once.
    if (progress > 0.5f)
        co_await Fill(_levelSlider, 2 * (progress - 0.5f));
}

REGISTER_COMPONENT(UILevelPassItemAnimMgr);

// UILevelPassItem

void UILevelPassItem::Describe(Fields& fields) {
    fields("animMgr", _animMgr)("freeItems", _freeItems)("payItems", _payItems)("curLevelObj", _curLevelObj);
    fields("payLockObj", _payLockObj)("freeMaskObj", _freeMaskObj)("payMaskObj", _payMaskObj);
    fields("normalLevelObj", _normalLevelObj)("finishLevelObj", _finishLevelObj);
    fields("freeRedPointObj", _freeRedPointObj)("payRedPointObj", _payRedPointObj)("btmLineObj", _btmLineObj);
    fields("slider", _slider)("sliderNext", _sliderNext)("levelText1", _levelText1)("levelText2", _levelText2);
    fields("leftClaimObj", _leftClaimObj)("leftAdsClaimObj", _leftAdsClaimObj)("rightClaimObj", _rightClaimObj);
    fields("adsRewardCoverObj", _adsRewardCoverObj);
    fields.Method("OnClickFreeBtn", this, &UILevelPassItem::OnClickFreeBtn);
    fields.Method("OnClickPayBtn", this, &UILevelPassItem::OnClickPayBtn);
}

// Init comes before the refresh, or it would undo the lock that the refresh shows. The action for
// a locked pay side is not passed here; it comes from SetPaySucAction.
void UILevelPassItem::SetDataProvider(int dataIndex, const LevelPassRow& data, ClickGetAction clickGetAction, int) {
    _dataIndex = dataIndex;
    _data = data;
    _clickGetAction = std::move(clickGetAction);
    if (_animMgr)
        _animMgr->Init();
    RefreshView();
}

// Keeps the index and the callbacks and skips Init, so an unlock animation on show is not reset
// unless the pay side is locked.
void UILevelPassItem::RefreshData(const LevelPassRow& data) {
    _data = data;
    RefreshView();
}

void UILevelPassItem::RefreshView() {
    RefreshInfo();
    RefreshRewards();
    RefreshUIEffect();
}

// A row without data has level 0 and shows that number.
void UILevelPassItem::RefreshInfo() {
    const std::string level = std::to_string(GetLevel());
    for (const Ref<Text>& text : {_levelText1, _levelText2}) {
        if (text)
            text->SetText(level);
    }
    GetNode().SetName(level);
}

// Buying the track is not enough: the lock stays until the box animation counts as finished, which
// lets PlayUnlockAnim take it away in view.
bool UILevelPassItem::IsPayLocked() {
    return !LevelPassDataHelper::IsUnlockPayReward() || !LevelPassDataHelper::IsFinishedBoxAnim();
}

void UILevelPassItem::RefreshRewards() {
    using LevelPassDataHelper::IsGotReward;
    const int level = GetLevel();
    const int playerLevel = LevelPassDataHelper::GetPlayerLevel();
    const int lastAnimLevel = LevelPassDataHelper::GetLastAnimLevel();
    const bool freeGot = IsGotReward(level, LevelPassGetRewardType::Free);
    const bool payGot = IsGotReward(level, LevelPassGetRewardType::Pay);
    const bool adsGot = IsGotReward(level, LevelPassGetRewardType::Ads);
    const bool reached = playerLevel >= level;

    const LevelPassRow row = _data.value_or(LevelPassRow());
    // Once the free reward is taken, the cells switch to the ad reward that is still to be had. In
    // the other states they show what the helper gives for the free side.
    if (freeGot && !adsGot) {
        FillCells(_freeItems, ItemsOf(row.adsreward()));
    } else {
        FillCells(_freeItems, LevelPassDataHelper::GetFreeRewardItem(row));
    }
    std::vector<RewardItem> pay = ItemsOf(row.payreward());
    // Sorts a copy, so the row's data keeps its order. The stable sort leaves items with equal ids
    // as they were configured.
    if (pay.size() >= 2)
        std::ranges::stable_sort(pay, {}, &RewardItem::id);
    FillCells(_payItems, pay);

    // With neither reward taken the cover is shown, with a claim button if the level is reached.
    // With only the free one taken, the ad button replaces that button. With both taken, the mask
    // is shown.
    SetActive(_freeMaskObj, freeGot && adsGot);
    SetActive(_leftAdsClaimObj, freeGot && !adsGot && reached);
    SetActive(_leftClaimObj, !freeGot && reached);
    SetActive(_adsRewardCoverObj, !freeGot && !adsGot);
    SetActive(_payMaskObj, payGot);

    // The line shows the progress within the player's level in two halves: the first fills this row's lower half, the
    // second the next row's upper half.
    SetFill(_slider, level == 1 && playerLevel == 1 ? 1 : 0);
    SetFill(_sliderNext, 0);
    const float progress = LevelPassDataHelper::CalculateExpectedSliderValue();
    if (reached && LevelPassDataHelper::IsFinishedAnim(level)) {
        SetFill(_slider, 1);
        SetActive(_finishLevelObj, true);
        SetActive(_normalLevelObj, false);
        if (lastAnimLevel >= level + 1)
            SetFill(_sliderNext, 1);
        else if (level != lastAnimLevel || playerLevel == lastAnimLevel)
            SetFill(_sliderNext, 2 * progress);
    } else {
        // The row after the last animated one takes the second half of the progress: 0.8 gives 0.6
        // here, while the row before is full. It stays empty while a level-up still waits for its
        // animation.
        if (level == lastAnimLevel + 1)
            SetFill(_slider,
                    progress > 0.5f && (playerLevel == lastAnimLevel || LevelPassDataHelper::IsFinishedAnim(level))
                        ? 2 * (progress - 0.5f)
                        : 0);
        SetActive(_finishLevelObj, false);
        SetActive(_normalLevelObj, true);
    }

    const bool payLocked = IsPayLocked();
    SetActive(_payLockObj, payLocked);
    if (payLocked && _animMgr)
        _animMgr->PlayUnlockIdleAnim();
    SetActive(_rightClaimObj, reached && !payGot && !payLocked);

    // Must follow the filling of the cells, since a hidden cell refuses to glow. An ad reward that
    // is left alone brings neither red point nor glow, because the free reward is already taken.
    PlayFreeRewardEffect(!freeGot && LevelPassDataHelper::IsCanGetReward(level, LevelPassGetRewardType::Free));
    PlayPayRewardEffect(!payGot && LevelPassDataHelper::IsCanGetReward(level, LevelPassGetRewardType::Pay));
}

void UILevelPassItem::RefreshUIEffect() {
    const int level = GetLevel();
    const int playerLevel = LevelPassDataHelper::GetPlayerLevel();
    SetActive(_curLevelObj, level == playerLevel);
    if (!_animMgr)
        return;
    // The line idles on the row after the player's level, and only when no level-up waits for its
    // animation: with both levels at 5, that is row 6.
    if (level == playerLevel + 1 && playerLevel == LevelPassDataHelper::GetLastAnimLevel())
        _animMgr->PlayLineIdle();
    else
        _animMgr->HideLineEff();
}

// Sets the pay claim button alone, by the same conditions as RefreshRewards, so the two have to be
// changed together.
void UILevelPassItem::CheckVipClaim() {
    const int level = GetLevel();
    SetActive(_rightClaimObj, LevelPassDataHelper::GetPlayerLevel() >= level &&
                                  !LevelPassDataHelper::IsGotReward(level, LevelPassGetRewardType::Pay) &&
                                  LevelPassDataHelper::IsUnlockPayReward() && LevelPassDataHelper::IsFinishedBoxAnim());
}

void UILevelPassItem::PlayFreeRewardEffect(bool isShowEffect) {
    PlaySideEffect(_freeRedPointObj, _freeItems, isShowEffect);
}

void UILevelPassItem::PlayPayRewardEffect(bool isShowEffect) {
    PlaySideEffect(_payRedPointObj, _payItems, isShowEffect);
}

// The cells fly the items they hold at the time of the call. A refresh after a claim of Free puts
// the ad reward into them, so it matters whether this runs before or after it.
void UILevelPassItem::FlyReward(int uiOrder, LevelPassGetRewardType passType) {
    const auto fly = [uiOrder](const Ref<UILevelPassRewardItem>& cell) {
        if (cell)
            cell->FlyReward(uiOrder);
    };
    switch (passType) {
    case LevelPassGetRewardType::Free:
        if (!_freeItems.empty())
            fly(_freeItems.front());
        break;
    case LevelPassGetRewardType::Pay:
        std::ranges::for_each(_payItems, fly);
        break;
    case LevelPassGetRewardType::FreeWithAds:
    case LevelPassGetRewardType::Ads:
        std::ranges::for_each(_freeItems, fly);
        break;
    default:
        break;
    }
}

void UILevelPassItem::OnClickFreeBtn() {
    const int level = GetLevel();
    const bool freeGot = LevelPassDataHelper::IsGotReward(level, LevelPassGetRewardType::Free);
    const bool adsGot = LevelPassDataHelper::IsGotReward(level, LevelPassGetRewardType::Ads);
    if (freeGot && adsGot)
        return;
    SoundHelper::PlayIconClick();
    // A level not yet reached only gets a hint that names it; the callback is not run.
    if (LevelPassDataHelper::GetPlayerLevel() < level) {
        UiMgr::Toast(LocalizationSet::FormatStringByKey("lvpass_upgradetip", level));
        return;
    }
    if (_clickGetAction) {
        // Asks for what is still open: both rewards while neither is taken, otherwise the one that
        // is missing.
        _clickGetAction(Ref<UILevelPassItem>(this), freeGot  ? LevelPassGetRewardType::Ads
                                                    : adsGot ? LevelPassGetRewardType::Free
                                                             : LevelPassGetRewardType::FreeWithAds);
    }
}

void UILevelPassItem::OnClickPayBtn() {
    const int level = GetLevel();
    if (LevelPassDataHelper::IsGotReward(level, LevelPassGetRewardType::Pay))
        return;
    SoundHelper::PlayIconClick();
    // The lock is tested before the level, so a tap on a locked pay side runs this action even on
    // a row that the player has not reached.
    if (!LevelPassDataHelper::IsUnlockPayReward()) {
        if (_onPaySucAction)
            _onPaySucAction();
    } else if (LevelPassDataHelper::GetPlayerLevel() >= level) {
        if (_clickGetAction)
            _clickGetAction(Ref<UILevelPassItem>(this), LevelPassGetRewardType::Pay);
    } else {
        UiMgr::Toast(LocalizationSet::FormatStringByKey("lvpass_upgradetip", level));
    }
}

// The claim button is updated as the animation starts. The returned seconds let the caller wait
// for the end.
float UILevelPassItem::PlayUnlockAnim() {
    const float seconds = _animMgr ? _animMgr->PlayUnlockAnim() : 0;
    CheckVipClaim();
    return seconds;
}

Task<> UILevelPassItem::PlaySliderAnim() {
    if (_animMgr)
        co_await _animMgr->PlaySliderAnim(GetLevel());
    else
        co_await Delay(1);
}

Task<> UILevelPassItem::PlaySliderAnimNextLevel() {
    if (_animMgr)
        co_await _animMgr->PlaySliderAnimNextLevel();
    else
        co_await Delay(0.3f);
}

float UILevelPassItem::PlayLineStart() {
    return _animMgr ? _animMgr->PlayLineStart() : 0;
}

float UILevelPassItem::PlayLineIdle() {
    return _animMgr ? _animMgr->PlayLineIdle() : 0;
}

float UILevelPassItem::PlayLineEnd() {
    return _animMgr ? _animMgr->PlayLineEnd() : 0;
}

bool UILevelPassItem::IsShowLine() const {
    return _animMgr && _animMgr->IsShowLine();
}

// Dropping the callbacks releases whatever they captured, and later taps find them empty. A row
// used again needs SetPaySucAction as well as SetDataProvider.
void UILevelPassItem::Dispose() {
    for (const auto* cells : {&_freeItems, &_payItems}) {
        for (const Ref<UILevelPassRewardItem>& cell : *cells) {
            if (cell)
                cell->Dispose();
        }
    }
    _clickGetAction = {};
    _onPaySucAction = {};
    if (_animMgr)
        _animMgr->Dispose();
    _data.reset();
    _dataIndex = 0;
}

REGISTER_COMPONENT(UILevelPassItem);

} // namespace GameLogic

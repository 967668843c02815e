/*
 * Shows the reward track as a list of recycled rows, plays the levels gained since the last visit
 * and sends the player's claims. Init loads the rows, hands them to the list and lets
 * UILevelPassAnimMgr place it, at once or by a walk down the rows. A tap on a row goes to
 * OnClickItemGetReward, through a dialog or an ad where the type asks for one, then to
 * OnGetPassReward, and the reply arrives in OnLevelPassGetRewardHandler. Between the two, _claim
 * keeps the row and the type.
 */
#include "GameLogic/Passes/LevelPass/UILevelPass.h"

#include "GameBase/NodeExtension.h"
#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Framework/Widgets/UIGray.h"
#include "GameLogic/Guide/NewUserGuideConfig.h"
#include "GameLogic/Passes/LevelPass/LevelPassDataHelper.h"
#include "GameLogic/Passes/LevelPass/UILevelPassDialogs.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameMain/Constant.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbLevel.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Animation/SkeletonData.h"
#include "Platform/Core/Timer.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

#include <limits>

namespace GameLogic {
namespace {

constexpr float ClaimCoverSeconds = 15;
constexpr float AfterRewardSeconds = 1.2f;
constexpr const char* LevelUpSound = "audio_lp_levelup";

/// Holds the input cover from its making to its end, however the routine that made it ends.
class InputCover {
public:
    // The largest float leaves the cover without a practical time limit, so it is the destructor
    // that lifts it. A copy would lift it twice, hence no copying.
    InputCover() { UiMgr::ShowTransparentLoading(std::numeric_limits<float>::max(), UiMgr::NoButton, {}, true, 0); }
    ~InputCover() { UiMgr::CloseLoading(); }
    InputCover(const InputCover&) = delete;
    InputCover& operator=(const InputCover&) = delete;
};

/// A wait of the seconds that an animation gives, to the whole millisecond below.
Wait DelayOf(float seconds) {
    return Delay(std::floor(seconds * 1000) / 1000);
}

// The need is 0 at the last level, where no next row gives a span, and the text is then empty.
// Otherwise 30 of 120 reads "30/120".
std::string ExpText(int exp, int need) {
    return need < 1 ? std::string() : fmt::format("{}/{}", exp, need);
}

/// The skeletons of the header and the rows: the box, the level's burst, the line's glow, the lock of the pay side and
/// the light of a reward that can be claimed.
constexpr const char* Skeletons[] = {"LevelPass/Box", "LevelPass/Burst", "LevelPass/Line", "LevelPass/Lock",
                                     "LevelPass/Glow"};

/// What the level pass shows though its templates do not name it: the pictures of its skeletons, and the icons of the
/// rewards of every row.
std::vector<std::string> LevelPassSprites() {
    std::vector<std::string> sprites;
    for (const char* skeleton : Skeletons)
        std::ranges::move(SkeletonData::Load(skeleton)->SpriteNames(), std::back_inserter(sprites));
    // The rows are read when this runs, not when it is registered. With no rows received, the
    // skeletons' pictures are the whole result.
    for (const LevelPassRow& row : LevelPassDataHelper::GetDataList()) {
        for (const Reward* reward : {&row.freereward(), &row.adsreward(), &row.payreward()}) {
            for (const RewardItem& item : CounterExtension::ToRewardItems(*reward)) {
                if (const SpritePtr icon = ResourceHelper::GetRewardSprite(item.type, item.id))
                    sprites.push_back(icon->name);
            }
        }
    }
    // Rows may share an icon, and unique drops only equal neighbours, so the names are sorted
    // first.
    std::ranges::sort(sprites);
    sprites.erase(std::ranges::unique(sprites).begin(), sprites.end());
    return sprites;
}

} // namespace

void UILevelPass::RegisterAhead() {
    UIExtension::RegisterTableSprites(EUIFormType::UILevelPass, &LevelPassSprites);
}

// UILevelPassAnimMgr

void UILevelPassAnimMgr::Describe(Fields& fields) {
    fields("scrollRect", _scrollRect)("levelBarLevelSpine", _levelBarLevelSpine)("boxSpine", _boxSpine);
    fields("levelSlider", _levelSlider)("levelText", _levelText)("expText", _expText);
}

// Must run before CheckAnimation, which compares the two levels read here. The burst stays hidden
// until DoAnimLevelBar shows it at the first level gained.
void UILevelPassAnimMgr::Init() {
    if (_levelBarLevelSpine) {
        _levelBarLevelSpine->Initialize();
        _levelBarLevelSpine->GetNode().SetActive(false);
    }
    if (_boxSpine)
        _boxSpine->Initialize();
    // Both levels stay fixed from here on. DoAnimation stores this player level as seen, so a
    // level gained while the form is open is left for the next opening to play.
    _shown->lastAnimLevel = LevelPassDataHelper::GetLastAnimLevel();
    _shown->curPlayerLevel = LevelPassDataHelper::GetPlayerLevel();
}

// Equal levels leave nothing to replay, so the header and the list are set at once. Otherwise two
// coroutines run side by side without waiting for each other: one fills the bar level by level,
// the other fills the list and walks its rows.
void UILevelPassAnimMgr::CheckAnimation(std::vector<LevelPassRow> passDataList) {
    _shown->passDataList = std::move(passDataList);
    if (_shown->lastAnimLevel == _shown->curPlayerLevel) {
        ShowRealLevel();
        CheckCellWhenNoAnim();
        return;
    }
    ShowAnimLevel();
    Coroutine::Start(Opening(), DoAnimLevelBar(_shown->lastAnimLevel, _shown->curPlayerLevel));
    Coroutine::Start(Opening(), DoAnimation());
}

float UILevelPassAnimMgr::LevelSlider() const {
    return _levelSlider ? _levelSlider->FillAmount() : 0;
}

void UILevelPassAnimMgr::SetLevelSlider(float value) {
    if (_levelSlider)
        _levelSlider->SetFillAmount(std::clamp(value, 0.0f, 1.0f));
}

// Only the last level is kept, not the experience within it, so the bar stands at half for the old
// level. DoAnimLevelBar reads this 0.5 back as the start of its first fill.
void UILevelPassAnimMgr::ShowAnimLevel() {
    SetLevelSlider(0.5f);
    if (_levelText)
        _levelText->SetText(std::to_string(_shown->lastAnimLevel));
}

float UILevelPassAnimMgr::CalculateExpectedSliderValue() {
    return LevelPassDataHelper::CalculateExpectedSliderValue();
}

// Exp in the table is a running total, so both numbers of the text are differences. With 100 at
// this level, 250 at the next and 160 held, the text is "60/150". The bar is set before the row is
// looked up, so a level without a table row still moves it.
void UILevelPassAnimMgr::ShowRealLevel() {
    if (_levelText)
        _levelText->SetText(std::to_string(_shown->curPlayerLevel));
    SetLevelSlider(CalculateExpectedSliderValue());
    const auto& levels = TableMgr::Table().TbLevel();
    const DRLevel* row = levels.GetOrDefault(_shown->curPlayerLevel);
    if (!row)
        return;
    const DRLevel* next = levels.GetOrDefault(_shown->curPlayerLevel + 1);
    const int need = next ? next->Exp - row->Exp : 0;
    const auto player = GameData::Instance().GetPlayerInfo();
    const int exp = player ? player->counter().exp() : -1;
    if (_expText)
        _expText->SetText(ExpText(std::max(0, exp - row->Exp), need));
}

void UILevelPassAnimMgr::PlayBoxIdleAnim() {
    if (!_boxSpine)
        return;
    _boxSpine->SetTimeScale(1);
    _boxSpine->Play("idle", true);
}

// Plays one fill for each level gained. From 3 to 5, the bar runs from 0.5 to 1 and the text turns
// to 4, then from 0 to 1 and the text turns to 5. ShowRealLevel then replaces the full bar with
// the true progress. If the last level lies above the player's, only that final step happens.
Task<> UILevelPassAnimMgr::DoAnimLevelBar(int lastLevel, int playerLevel) {
    co_await Delay(0.1f);
    const auto& levels = TableMgr::Table().TbLevel();
    for (int cur = lastLevel; cur < playerLevel;) {
        const bool first = cur == lastLevel;
        if (!first)
            SetLevelSlider(0);
        const DRLevel* row = levels.GetOrDefault(cur);
        const DRLevel* next = levels.GetOrDefault(cur + 1);
        const int need = row && next ? next->Exp - row->Exp : 0;
        // The fill starts from what the bar shows: half in the first round, 0 afterwards. The text
        // follows it, so a value of 0.5 with a need of 120 reads "60/120".
        const Tween fill = Tweens::Value(Opening(), LevelSlider(), 1, first ? 0.25f : 0.4f, [this, need](float value) {
                               SetLevelSlider(value);
                               if (_expText)
                                   _expText->SetText(ExpText(static_cast<int>(value * static_cast<float>(need)), need));
                           }).SetEase(Ease::Linear);
        co_await fill;
        fill.Kill();
        SoundHelper::PlaySound(LevelUpSound);
        if (_levelBarLevelSpine) {
            _levelBarLevelSpine->GetNode().SetActive(true);
            _levelBarLevelSpine->Play(_levelBarLevelSpine->StartingAnimation());
        }
        ++cur;
        if (_levelText)
            _levelText->SetText(std::to_string(cur));
    }
    ShowRealLevel();
}

Task<> UILevelPassAnimMgr::DoAnimation() {
    const InputCover cover;
    const int rows = RowCount();
    // Without the offset, min(rows, level + 1) rows remain, so at level 2 or below the list fills
    // from the top. With 50 rows at level 10 the offset is 39 and 11 rows remain, the last of them
    // one past the player's level if the levels run from 1 without gaps.
    const int endOffset = GetAnimationScrollIndex();
    if (rows - endOffset <= 3)
        _scrollRect->RefillCells(0);
    else
        _scrollRect->RefillCellsFromEnd(endOffset);

    co_await Delay(0.1f);
    const int first = _scrollRect->FirstVisibleIndex();
    if (FindPassItem(first)) {
        co_await Delay(0.2f);
        // Ends at the row of the player's level or at the first index without a bound row. With a
        // last level of 8 and a player's level of 10, the rows of levels 8, 9 and 10 play in turn,
        // each waiting for the one before.
        for (int index = first;; ++index) {
            const Ref<UILevelPassItem> item = FindPassItem(index);
            if (!item)
                break;
            // Taken before the wait, so that the test after it needs nothing from the row.
            const int level = item->GetLevel();
            if (level >= _shown->lastAnimLevel)
                co_await item->PlaySliderAnim();
            if (level == _shown->curPlayerLevel) {
                if (const Ref<UILevelPassItem> next = FindPassItem(index + 1)) {
                    // Runs along with the start of the line and is not awaited. The row is tested
                    // again after the wait, since it may have gone meanwhile.
                    Coroutine::Start(next, next->PlaySliderAnimNextLevel());
                    co_await DelayOf(next->PlayLineStart());
                    if (next)
                        next->PlayLineIdle();
                }
                co_await Delay(0.5f);
                break;
            }
        }
    }
    // Stored only after the walk: if the form closes earlier, the coroutine ends with the opening
    // and the gain plays again next time.
    LevelPassDataHelper::SetLastAnimLevel(_shown->curPlayerLevel);
    // The walk begins at the first row in full view. A row above it that shows in part was bound while its level still
    // counted as not reached, so it is bound again now.
    for (int index = 0; index < first; ++index)
        _scrollRect->UpdateCell(index);

    // A claimable row further down than the first one is left where it is. The wait equals the
    // scroll's time, which keeps the cover up until the scroll is over.
    const int claimable = GetCanGetRewardIndex();
    if (claimable >= 0 && claimable <= first) {
        const float seconds = claimable == first ? 0.5f : 1;
        _scrollRect->ScrollToCellWithinTime(claimable, seconds);
        co_await Delay(seconds);
    }
}

// An ad reward higher up than the first free or pay reward is shown first, and the list then
// scrolls down to that one. An ad reward on its own does not steer the list: claimable is then -1
// and the test ads < claimable fails.
void UILevelPassAnimMgr::CheckCellWhenNoAnim() {
    const int claimable = GetCanGetRewardIndex();
    const int ads = GetCanGetAdsRewardIndex();
    if (ads >= 0 && ads < claimable) {
        Coroutine::Start(Opening(), DoScrollAnim(ads, claimable, 0.5f));
    } else if (claimable >= 0) {
        if (claimable == RowCount() - 1) {
            _scrollRect->RefillCellsFromEnd(0);
        } else {
            // The place near the player's level is tried first. If the claimable row would lie
            // above the view or be its first row, the list is filled again from that row.
            _scrollRect->RefillCellsFromEnd(GetNoAnimScrollIndex());
            if (_scrollRect->FirstVisibleIndex() >= claimable)
                _scrollRect->RefillCells(claimable);
        }
    } else {
        _scrollRect->RefillCellsFromEnd(GetNoAnimScrollIndex());
    }
}

Task<> UILevelPassAnimMgr::DoScrollAnim(int fromIndex, int toIndex, float time) {
    const InputCover cover;
    _scrollRect->RefillCells(fromIndex);
    _scrollRect->ScrollToCellWithinTime(toIndex, time);
    co_await Delay(time);
}

void UILevelPassAnimMgr::CheckBoxAnim() {
    if (!LevelPassDataHelper::IsUnlockPayReward()) {
        if (_boxSpine)
            _boxSpine->Initialize();
        return;
    }
    if (LevelPassDataHelper::IsFinishedBoxAnim()) {
        PlayBoxIdleAnim();
        return;
    }
    // Stored before it plays, so that the box opens once a player.
    LevelPassDataHelper::SetFinishedBoxAnim(true);
    Coroutine::Start(Opening(), DoBoxFirstOpenAnim());
}

// The rows now in the list play their unlock beside the box and are not waited for, so they play
// even without a box skeleton.
Task<> UILevelPassAnimMgr::DoBoxFirstOpenAnim() {
    for (const Ref<UILevelPassItem>& item : _scrollRect->Content()->GetComponentsInChildren<UILevelPassItem>())
        item->PlayUnlockAnim();
    if (!_boxSpine)
        co_return;
    _boxSpine->SetTimeScale(1);
    co_await DelayOf(_boxSpine->Play("start02"));
    PlayBoxIdleAnim();
}

// Gives an index into the rows, not a level, and the first match wins. If the levels run from 1,
// the player is at 7, free rewards are claimed up to 5 and the pay track is locked, the result is
// 5, the row of level 6.
int UILevelPassAnimMgr::GetCanGetRewardIndex() const {
    const bool payUnlocked = LevelPassDataHelper::IsUnlockPayReward();
    for (int index = 0; index < RowCount(); ++index) {
        const LevelPassRow& row = _shown->passDataList[index];
        if (GameData::IsLevelReached(row.level()) &&
            (!row.freerewardstatus() || (!row.payrewardstatus() && payUnlocked)))
            return index;
    }
    return -1;
}

int UILevelPassAnimMgr::GetCanGetAdsRewardIndex() const {
    for (int index = 0; index < RowCount(); ++index) {
        const LevelPassRow& row = _shown->passDataList[index];
        if (GameData::IsLevelReached(row.level()) && !row.adsrewardstatus())
            return index;
    }
    return -1;
}

// With 50 rows at level 10 this gives 38, one less than the walk's offset, so one more row is
// taken in. From level 48 on it stays at 0.
int UILevelPassAnimMgr::GetNoAnimScrollIndex() const {
    return std::max(0, RowCount() - _shown->curPlayerLevel - 2);
}

int UILevelPassAnimMgr::GetAnimationScrollIndex() const {
    return std::max(0, RowCount() - _shown->curPlayerLevel - 1);
}

// Rows are reused, so an index has a match only while its row sits in the list. An empty result is
// a normal end of the walk, not an error.
Ref<UILevelPassItem> UILevelPassAnimMgr::FindPassItem(int dataIndex) const {
    for (const Ref<UILevelPassItem>& item : _scrollRect->Content()->GetComponentsInChildren<UILevelPassItem>()) {
        if (item->GetDataIndex() == dataIndex && item->Data())
            return item;
    }
    return {};
}

REGISTER_COMPONENT(UILevelPassAnimMgr);

// UILevelPass

void UILevelPass::Describe(Fields& fields) {
    UGuiForm::Describe(fields);
    fields("animMgr", _animMgr)("loopVerticalScrollRect", _loopVerticalScrollRect)("itemPrefab", _itemPrefab);
    fields("activeBtnObj", _activeBtnObj)("claimBtnObj", _claimBtnObj)("claimFxObj", _claimFxObj);
    fields("claimShiny", _claimShiny)("claimGrayGroup", _claimGrayGroup)("claimAllBtn", _claimAllBtn);
    fields("maskRect", _maskRect)("prefabAfterReward", _prefabAfterReward);
    fields.Method("OnClickActiveBtn", this, &UILevelPass::OnClickActiveBtn);
    fields.Method("OnClickClaimAllBtn", this, &UILevelPass::OnClickClaimAllBtn);
    fields.Method("OnClickHowToPlayBtn", this, &UILevelPass::OnClickHowToPlayBtn);
    fields.Method("OnClickCloseBtn", this, &UILevelPass::OnClickCloseBtn);
}

void UILevelPass::OnAwake() {
    UGuiForm::OnAwake();
    // The list shows the rows in its viewport and a fifth of its height beyond each end.
    constexpr float Reach = 1.4f;
    // The pool needs its factory before the first Acquire. One row is taken to measure its height
    // and goes straight back, which is why the loop below counts from 1. With a viewport of 1000
    // and rows of 200, the reach is 1400 and 7 rows are built.
    SetUpPool();
    RecyclableCellPool& pool = _loopVerticalScrollRect->Pool();
    const Ref<Node> first = pool.Acquire();
    const float rowHeight = first->Size().y;
    pool.Release(first);
    const float reach = _loopVerticalScrollRect->Viewport().Size().y * Reach;
    const int rows = rowHeight > 0 ? static_cast<int>(std::ceil(reach / rowHeight)) : 1;
    for (int built = 1; built < rows; ++built)
        pool.Build();
}

void UILevelPass::SetUpPool() {
    _loopVerticalScrollRect->Pool().Setup(GetNode(), [this] { return _itemPrefab.Instantiate(GetNode()); });
}

void UILevelPass::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    Init();
    NetworkManager::AddEvent(CMD_LevelPassGetReward, Opening(), this, &UILevelPass::OnLevelPassGetRewardHandler);
    // The pay track can open while the form shows.
    NetworkManager::AddEvent(CMD_PlayerStatistics, Opening(), [this](const S2C_PlayerStatistics&) { RefreshButton(); });
    GameEvent::AddEventListener(Events::NewUserGuideEnd, Opening(),
                                [this](const NewUserGuideData&) { OnNewUserGuideEnd(); });
    UiMgr::SetMapRayCasterEnable(false);
}

void UILevelPass::OnClose(bool isShutdown, const UserData& userData) {
    UGuiForm::OnClose(isShutdown, userData);
    if (!isShutdown)
        Dispose();
    UiMgr::SetMapRayCasterEnable(true);
}

// The order matters. ProvideData reads _dataList, so the rows come first; the source and the count
// must be set before CheckAnimation fills the list; CheckBoxAnim comes last, because the box's
// first opening also plays on the rows in the list.
void UILevelPass::Init(bool) {
    _dataList = LevelPassDataHelper::GetDataList();
    _animMgr->Init();
    _loopVerticalScrollRect->ClearCells();
    SetUpPool();
    _loopVerticalScrollRect->SetCellSource(*this);
    _loopVerticalScrollRect->SetTotalCount(static_cast<int>(_dataList.size()));
    _animMgr->CheckAnimation(_dataList);
    RefreshButton();
    _animMgr->CheckBoxAnim();
}

Ref<Node> UILevelPass::GetObject(int) {
    return _loopVerticalScrollRect->Pool().Acquire();
}

void UILevelPass::ReturnObject(Ref<Node> trans) {
    _loopVerticalScrollRect->Pool().Release(trans);
}

// Binds a reused row to its data. The callback passes the row itself back, so a tap refers to the
// level the row shows at that moment.
void UILevelPass::ProvideData(Ref<Node> trans, int idx) {
    const Ref<UILevelPassItem> item = trans->GetComponent<UILevelPassItem>();
    if (!item || idx < 0 || idx >= std::ssize(_dataList))
        return;
    item->SetDataProvider(idx, _dataList[idx], [this](Ref<UILevelPassItem> row, LevelPassGetRewardType passType) {
        OnClickItemGetReward(row, passType);
    });
    item->SetPaySucAction([this] { OpenUILevelPassActive(); });
}

void UILevelPass::OnClickItemGetReward(Ref<UILevelPassItem> item, LevelPassGetRewardType passType) {
    // Kept before anything is sent, because the reply handler needs the row to let its reward fly
    // and to refresh it.
    _claim->item = item;
    // Copied now, as the row can be bound to another level while a dialog or an ad is up.
    const int level = item ? item->GetLevel() : 0;
    if (passType == LevelPassGetRewardType::FreeWithAds) {
        const std::optional<LevelPassRow> row = LevelPassDataHelper::GetPassData(level);
        // The dialog can outlive this form, so the claim goes out only if the form still exists
        // and is open.
        const auto send = [self = Ref<UILevelPass>(this), level](LevelPassGetRewardType type) {
            if (self && self->IsOpen())
                self->OnGetPassReward(level, type);
        };
        UIExtension::OpenUIForm(EUIFormType::UILevelPassFreeSelection,
                                UILevelPassFreeSelectionData::Create(
                                    row ? LevelPassDataHelper::GetFreeRewardItem(*row) : std::vector<RewardItem>{},
                                    [send] { send(LevelPassGetRewardType::Free); },
                                    [send] { send(LevelPassGetRewardType::FreeWithAds); }));
    } else if (passType == LevelPassGetRewardType::Ads) {
        AdManager::Instance().ShowRewardedAd(Opening(), AdPlacement::LevelPassExtra,
                                             [this, level] { OnGetPassReward(level, LevelPassGetRewardType::Ads); });
    } else {
        OnGetPassReward(level, passType);
    }
}

// The callback travels through two forms: the dialog hands it to the reward form, which runs it on
// closing. By then this form may be gone, hence the test.
void UILevelPass::OpenUILevelPassActive() {
    UIExtension::OpenUIForm(EUIFormType::UILevelPassActive,
                            UILevelPassActiveData::Create([self = Ref<UILevelPass>(this)] {
                                if (self && self->IsOpen())
                                    self->_animMgr->CheckBoxAnim();
                            }));
}

// The cover goes up only once the request is sent, since the reply is what lifts it early. The
// type asked for is kept, because the handler uses it to choose what flies.
void UILevelPass::OnGetPassReward(int level, LevelPassGetRewardType passType) {
    C2S_LevelPassGetReward request;
    request.set_level(level);
    request.set_getrewardtype(passType);
    if (!NetworkManager::SendClaim(Opening(), CMD_LevelPassGetReward, request))
        return;
    UiMgr::ShowTransparentLoading(ClaimCoverSeconds, UiMgr::NoButton, {}, true, 0);
    _claim->type = passType;
}

// A failed claim leaves the rows as they are. After a successful one the rows are read again, so
// those bound later by scrolling show the new state too. The cover is lifted on both paths.
void UILevelPass::OnLevelPassGetRewardHandler(const S2C_LevelPassGetReward& msg) {
    if (msg.errcode() != 0) {
        _claim->item = {};
    } else {
        _dataList = LevelPassDataHelper::GetDataList();
        if (_claim->type == LevelPassGetRewardType::CollectAll) {
            _loopVerticalScrollRect->RefreshCells();
            UiMgr::OpenUISimpleReward(msg.reward());
        } else if (_claim->item) {
            // What flies is what the row showed as claimed, so it flies before the row shows its new state.
            _claim->item->FlyReward(Depth() + 1, _claim->type);
            if (const std::optional<LevelPassRow> row = LevelPassDataHelper::GetPassData(_claim->item->GetLevel()))
                _claim->item->RefreshData(*row);
        }
        RefreshButton();
        ShowAfterRewardEffect(msg.getrewardtype());
    }
    UiMgr::CloseLoading();
}

// Goes by the type in the reply, not the one in _claim. Collecting everything matches no anchor,
// so it makes no effect even if the row of an earlier claim is still held.
void UILevelPass::ShowAfterRewardEffect(LevelPassGetRewardType replyType) {
    if (!_claim->item || !_prefabAfterReward)
        return;
    Ref<Node> anchor;
    if (replyType == LevelPassGetRewardType::Free || replyType == LevelPassGetRewardType::FreeWithAds ||
        replyType == LevelPassGetRewardType::Ads)
        anchor = _claim->item->FreeMaskObj();
    else if (replyType == LevelPassGetRewardType::Pay)
        anchor = _claim->item->PayMaskObj();
    if (!anchor)
        return;
    const Ref<Node> effect = _prefabAfterReward.Instantiate(anchor->Parent());
    effect->SetAnchors(anchor->AnchorMin(), anchor->AnchorMax());
    effect->SetAnchoredPosition(anchor->AnchoredPosition());
    NodeExtension::HighLightUI(effect, true, Depth() + 1);
    // A row is shown again for other levels, so the effect leaves once it has played.
    Timer::After(effect, AfterRewardSeconds, [effect] {
        if (effect)
            effect->Destroy();
    });
}

// The activate and claim buttons exclude each other. While the pay track is locked the claim
// button is hidden, so its look is left alone. A waiting ad reward by itself leaves it gray.
void UILevelPass::RefreshButton() {
    const bool unlocked = LevelPassDataHelper::IsUnlockPayReward();
    if (_activeBtnObj)
        _activeBtnObj->SetActive(!unlocked);
    if (_claimBtnObj)
        _claimBtnObj->SetActive(unlocked);
    if (!unlocked || !_claimGrayGroup)
        return;
    const bool claimable = LevelPassDataHelper::HasAnyCanGetRewardItem();
    _claimGrayGroup->SetGray(!claimable);
    if (_claimFxObj)
        _claimFxObj->SetActive(claimable);
    if (_claimShiny)
        _claimShiny->SetActive(claimable);
    if (_claimAllBtn)
        _claimAllBtn->SetEnabled(claimable);
}

void UILevelPass::OnClickActiveBtn() {
    SoundHelper::PlayIconClick();
    OpenUILevelPassActive();
}

void UILevelPass::OnClickClaimAllBtn() {
    if (!LevelPassDataHelper::HasAnyCanGetRewardItem())
        return;
    SoundHelper::PlayIconClick();
    OnGetPassReward(0, LevelPassGetRewardType::CollectAll);
}

void UILevelPass::OnClickHowToPlayBtn() {
    SoundHelper::PlayIconClick();
    UIExtension::OpenUIForm(EUIFormType::UILevelPassTip);
}

void UILevelPass::OnClickCloseBtn() {
    SoundHelper::PlayIconClick();
    Close();
}

void UILevelPass::OnNewUserGuideEnd() {
    _loopVerticalScrollRect->SetVertical(true);
    if (_maskRect) {
        _maskRect->SetEnabled(false);
        _maskRect->SetEnabled(true);
    }
}

void UILevelPass::Dispose() {
    // The list hands every row back to the pool, where each is disposed and destroyed.
    _loopVerticalScrollRect->ClearCells();
    // Rows still under the content, hidden ones included, are disposed before RemoveChildren drops
    // their nodes, while they can still be found here.
    for (const Ref<UILevelPassItem>& item :
         _loopVerticalScrollRect->Content()->GetComponentsInChildren<UILevelPassItem>(Inactive::Include))
        item->Dispose();
    NodeExtension::RemoveChildren(_loopVerticalScrollRect->Content());
    _loopVerticalScrollRect->Pool().Clear([](Node& row) {
        if (const Ref<UILevelPassItem> item = row.GetComponent<UILevelPassItem>())
            item->Dispose();
    });
}

REGISTER_COMPONENT(UILevelPass);

} // namespace GameLogic

/*
 * Runs the season pass screen: it builds the list of level rows with the endless box beneath,
 * replays level-ups gained since the last replay, and sends reward claims. Opening the form and
 * the got-point event lead to RefreshView, whose coroutine creates or refreshes the list and ends
 * in OnScrollListInited. From there the saved key count is compared with the current state, and
 * either the view settles or a progress tween runs, followed by the row animation that saves the
 * new count. Claims start at a row's tap, are checked and sent, and redraw the row when the reply
 * arrives.
 */
#include "GameLogic/Passes/SeasonPass/UIPass.h"

#include "GameBase/GameEvent.h"
#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Camera/CameraHelper.h"
#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Framework/Widgets/ProgressBar.h"
#include "GameLogic/Framework/Widgets/ScrollViewNavigation.h"
#include "GameLogic/Guide/NewUserGuideManager.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Passes/LevelPass/UILevelPassDialogs.h"
#include "GameLogic/Passes/SeasonPass/FashionDataHelper.h"
#include "GameLogic/Passes/SeasonPass/PassActiveBubble.h"
#include "GameLogic/Passes/SeasonPass/SpineController.h"
#include "GameLogic/Passes/SeasonPass/UIPassHowToPlay.h"
#include "GameLogic/Passes/SeasonPass/UIPassReward.h"
#include "GameLogic/Passes/SeasonPass/UIPassportPromotion.h"
#include "GameLogic/SDK/GlobalConfig.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameMain/Constant.h"
#include "GameMain/GameModule.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbBox.h"
#include "GameProto/GenConfig/TbStoreItem.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/ScrollRect.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

constexpr const char* KeyAnimSetting = "_fashion_pass_key_anim_";
constexpr const char* LevelUpSound = "audio_lp_levelup";
constexpr float InfoSeconds = 2;
constexpr float DefaultRowHeight = 280;
/// Rows beyond this start hidden, until the first scroll shows what is in view.
constexpr int RowsShownAtFirst = 4;
constexpr float LevelTweenSeconds = 0.5f;

float HeightOf(const Node& node) {
    return node.Size().y;
}

std::vector<RewardItem> ItemsOf(const GameConfig::Counter& counter, const std::vector<GameConfig::Pair>& goods) {
    return CounterExtension::ToRewardItems(CounterExtension::ConvertNetReward(counter, goods));
}

} // namespace

// The key count up to which level-ups have been replayed. With nothing saved it is 0, so the first
// replay starts from the level that 0 keys give.
int UIPass::KeyAnim() {
    return GameModule::Setting().GetInt(KeyAnimSetting, 0);
}

void UIPass::SetKeyAnim(int keys) {
    GameModule::Setting().SetInt(KeyAnimSetting, keys);
    GameModule::Setting().SaveSoon();
}

void UIPass::Describe(Fields& fields) {
    UGuiForm::Describe(fields);
    fields("LevelAnimContent", _levelAnimContent)("Content", _content)("PrefabCenterItem", _prefabCenterItem);
    fields("PrefabBox", _prefabBox)("TopActivate", _topActivate)("TxtTopPrice", _txtTopPrice);
    fields("HeaderItem", _headerItem)("ActiveBubble", _activeBubble)("Tips", _tips)("Timer", _timer);
    fields("Progress", _progress)("TxtLevel", _txtLevel)("TxtTitle", _txtTitle);
    fields("EffectProgressPrefab", _effectProgressPrefab)("Scroll", _scroll);
    fields.Method("OnInfoClicked", this, &UIPass::OnInfoClicked);
    fields.Method("OnBackClicked", this, &UIPass::OnBackClicked);
    fields.Method("OnActivateClicked", this, &UIPass::OnActivateClicked);
    fields.Method("OnClickVipTagBtn", this, &UIPass::OnClickVipTagBtn);
}

// Lifecycle

void UIPass::OnStart() {
    // The form stays open when the time runs out: the season ends with the server's word (6151).
    if (_timer)
        _timer->SetFinishedCallback([] {});
}

void UIPass::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    NetworkManager::AddEvent(CMD_FashionPassClaimReward, Opening(), this, &UIPass::OnFashionPassClaimRewardHandler);
    if (_scroll)
        _scroll->onValueChanged.Connect(Opening(), [this](Vec2) { OnScrollViewChanged(); });
    VemtRecord::Record_fashionpass_show(FashionPassHelper::GetFashionPassPoint());
    // Must be set before OnFashionPassInfo is registered below, because that handler detects a new
    // VIP unlock by comparing the incoming level with this one.
    _shown->vipLevel = FashionPassHelper::GetVipLevel();
    RefreshView();
    GameEvent::AddEventListener(Events::SeasonPassOnGotPoint, Opening(), [this] {
        OnGotPoint();
        OnGotSeasonPassPoint();
    });
    GameEvent::AddEventListener(Events::SeasonPassActivityOver, Opening(), [this] { Close(); });
    NetworkManager::AddEvent(CMD_FashionPassInfo, Opening(), this, &UIPass::OnFashionPassInfo);
}

void UIPass::OnClose(bool isShutdown, const UserData& userData) {
    UGuiForm::OnClose(isShutdown, userData);
    ForceToCloseTips();
}

// The guide is polled, so scrolling comes back at the first step after guiding ends; an enabled
// state set elsewhere is overwritten here.
void UIPass::FixedUpdate() {
    // The guide's mask points at rows that must stay where it found them.
    if (_scroll)
        _scroll->SetEnabled(!NewUserGuideManager::Instance().Guiding());
}

// The list

void UIPass::RefreshView() {
    // Stops a build or refresh still under way, so that two coroutines never work on the same
    // rows.
    _build.Stop();
    // DoCreate sets _box only after the last row, so an empty _box means no list or an unfinished
    // one. Leftover rows are then destroyed and the build starts anew; with a box present the
    // existing rows are kept and refreshed.
    if (!_box) {
        if (_content)
            for (const Ref<Node>& child : _content->Children())
                if (child->GetComponent<PassRewardItem>() || child->GetComponent<PassBox>())
                    child->DestroyImmediate();
        _items.clear();
        _build = Coroutine::Start(Opening(), DoCreate());
    } else {
        _build = Coroutine::Start(Opening(), DoRefresh());
    }
    UpdateTop();
}

Task<> UIPass::DoCreate() {
    // Rows hang below the header with y falling: a header at 0 that is 300 high puts the first row
    // at -300, and a row height of 280 puts the second at -580.
    float y = _headerItem ? _headerItem->LocalPosition().y - HeightOf(*_headerItem) : 0;
    for (const DRFashionPass& row : TableMgr::Table().TbFashionPass().DataList()) {
        // The first loop row ends the list, so normal levels have to precede it in the table. The
        // single box stands in for the endless levels.
        if (row.IsLoop)
            break;
        const Ref<Node> node = _prefabCenterItem.Instantiate(_content);
        const Ref<PassRewardItem> item = node->GetComponent<PassRewardItem>();
        item->SetDataProvider(row.Id, false);
        item->RefreshView();
        item->Listener = this;
        node->SetActive(row.Id <= RowsShownAtFirst);
        _items.push_back(item);
        node->SetLocalPosition({node->LocalPosition().x, y});
        y -= HeightOf(*node);
        // Waiting after each id divisible by 3 spreads the instantiation over several frames. A
        // RefreshView can therefore arrive between two groups of rows.
        if (row.Id % 3 == 0)
            co_await EndOfFrame();
    }
    const Ref<Node> box = _prefabBox.Instantiate(_content);
    _box = box->GetComponent<PassBox>();
    _box->RefreshView();
    _box->Listener = this;
    box->SetLocalPosition({box->LocalPosition().x, y});
    co_await EndOfFrame();
    AutoSetHeight();
    OnScrollListInited();
}

// Refreshes one row per frame to spread the cost, so 30 rows take about half a second at 60 frames
// per second. Layout and the level-up check wait until the last row and the box are up to date.
Task<> UIPass::DoRefresh() {
    co_await EndOfFrame();
    for (const Ref<PassRewardItem>& item : _items) {
        if (item)
            item->RefreshView();
        co_await NextFrame();
    }
    co_await NextFrame();
    if (_box)
        _box->RefreshView();
    AutoSetHeight();
    OnScrollListInited();
}

void UIPass::OnScrollListInited() {
    CheckLevelAnim();
    GameEvent::Send(Events::InitPassListFinished);
}

// Stacks the rows and the box again from their current heights, counting hidden rows too, and
// gives the content the total. A header of 300, two rows of 280 and a box of 400 make 1260. The
// scroll range depends on this size.
void UIPass::AutoSetHeight() {
    const float header = _headerItem ? HeightOf(*_headerItem) : 0;
    float y = _headerItem ? _headerItem->LocalPosition().y - header : 0;
    float height = header;
    for (const Ref<PassRewardItem>& item : _items) {
        Node& node = item->GetNode();
        node.SetLocalPosition({node.LocalPosition().x, y});
        y -= HeightOf(node);
        height += HeightOf(node);
    }
    if (_box) {
        Node& box = _box->GetNode();
        box.SetLocalPosition({box.LocalPosition().x, y});
        height += HeightOf(box);
    }
    if (_content)
        _content->SetSizeDelta({_content->SizeDelta().x, height});
}

void UIPass::OnScrollViewChanged() {
    if (!_scroll || !_content)
        return;
    const Node& view = _scroll->GetNode();
    const float h = HeightOf(view);
    const float v = CameraHelper::GetLocalPosition_2D(*_content, view).y;
    const float r = _items.empty() || !_items.front() ? DefaultRowHeight : HeightOf(_items.front()->GetNode());
    // The visible span of y, widened by one row height at both ends. With v at -600, a view 1000
    // high and rows of 280, it runs from -1880 to -320.
    _scrollViewRange = {v - h - r, v + r};
    UpdateScrollItemsView();
    ForceToCloseTips();
}

void UIPass::UpdateScrollItemsView() {
    for (const Ref<PassRewardItem>& item : _items) {
        if (!item)
            continue;
        Node& node = item->GetNode();
        const float top = node.LocalPosition().y;
        const float bottom = top - HeightOf(node);
        const auto inside = [this](float y) { return y >= _scrollViewRange.x && y <= _scrollViewRange.y; };
        // Both edges must lie in the range. Because of the one-row margin, a row partly in view
        // still passes: in the range -1880 to -320, a row from -400 to -680 stays active, while
        // one from -40 to -320 is hidden.
        node.SetActive(inside(top) && inside(bottom));
    }
}

void UIPass::ForceToCloseTips() {
    if (_activeBubble)
        _activeBubble->HideImmediate();
    if (_tips && _tips->IsShown())
        _tips->HideImmediate();
}

// The header

void UIPass::UpdateTop() {
    UpdateProgress(static_cast<float>(FashionPassHelper::GetFashionPassPoint()));
    const auto state = FashionPassHelper::GetFashionPassInfo_C();
    if (_txtLevel)
        _txtLevel->SetText(std::to_string(state ? state->level() : 0));
    if (_topActivate)
        _topActivate->SetActive(FashionPassHelper::GetVipLevel() == 0);
    if (_txtTopPrice)
        _txtTopPrice->SetText(UIPassportPromotion::PriceText());
}

// Draws the bar for any key count, not just the current one, so the level-up tween can pass
// in-between values. Fractions of a key are cut off before the level is looked up.
void UIPass::UpdateProgress(float keys) {
    const auto state = FashionPassHelper::GetFashionPassInfo_C();
    if (!state)
        return;
    const auto [level, points] = FashionDataHelper::GetLevelOfKey(static_cast<int>(keys));
    // For the level the player is on, the state's own figure is used; levels passed during a
    // replay take theirs from the table.
    const int64_t most = level == state->level() ? state->nextlevelpoint() : FashionDataHelper::GetLevelUpPoint(level);
    if (_progress) {
        // The check for a positive maximum avoids dividing by zero and leaves the bar empty. With
        // 37 points of 50 the bar stands at 0.74 and the text reads 37/50.
        _progress->SetProgress(most > 0 ? static_cast<float>(points) / static_cast<float>(most) : 0);
        _progress->ShowText(fmt::format("{}/{}", points, most));
    }
    if (_txtLevel)
        _txtLevel->SetText(std::to_string(level + 1));
}

// The replay of level-ups

void UIPass::CheckLevelAnim() {
    const auto state = FashionPassHelper::GetFashionPassInfo_C();
    if (!state)
        return;
    const int last = KeyAnim();
    const int cur = FashionPassHelper::GetFashionPassPoint();
    const int level = FashionDataHelper::GetLevelOfKey(last).level;
    // The replay depends on levels, not keys: keys gained within the same level only move the bar.
    // If the saved keys give level 2 and the state says 4, two level-ups are replayed.
    if (level < state->level()) {
        PlayLevelAnim(last, cur);
        return;
    }
    UpdateProgress(static_cast<float>(cur));
    for (const Ref<PassRewardItem>& item : _items)
        item->RefreshView();
    // Aims at the row being worked towards, so level 7 looks for entry 8; past the end of the list
    // the last row is taken. The earliest rows need no scrolling.
    Ref<PassRewardItem> target = ItemOf(static_cast<int>(state->level()) + 1);
    if (!target && !_items.empty())
        target = _items.back();
    if (target && target->Data() >= 3)
        ScrollToView(target->GetNode());
}

// Needs a pass state and a saved level below the current one, both of which CheckLevelAnim has
// established. A tween from an earlier refresh is killed first, or two would drive the same bar.
void UIPass::PlayLevelAnim(int last, int cur) {
    _lastTween.Kill();
    UpdateProgress(static_cast<float>(last));
    const int64_t level = FashionPassHelper::GetFashionPassInfo_C()->level();
    const int from = FashionDataHelper::GetLevelOfKey(last).level;
    for (const Ref<PassRewardItem>& item : _items)
        item->RefreshView();
    _lastAnimLevel = from;
    // Half a second per level gained, so going from level 3 to level 6 takes 1.5 seconds. The
    // linear easing then spends that time evenly over the keys, not over the levels.
    const auto seconds = static_cast<float>(level - from) * LevelTweenSeconds;
    _lastTween = Tweens::Value(Opening(), static_cast<float>(last), static_cast<float>(cur), seconds,
                               [this](float keys) {
                                   // The hit check comes with each tween step and compares whole
                                   // levels, so the effect appears in the step where the bar
                                   // enters a new level.
                                   CheckHitEffect(static_cast<int>(keys));
                                   UpdateProgress(keys);
                               })
                     .SetEase(Ease::Linear)
                     .OnComplete([this] { OnProgressLevelFinished(); });
}

void UIPass::CheckHitEffect(int keys) {
    const int level = FashionDataHelper::GetLevelOfKey(keys).level;
    // Steps within one level do nothing. A step that crosses several levels at once still gives
    // one effect and one sound, since only the last level is remembered.
    if (level == _lastAnimLevel)
        return;
    _lastAnimLevel = level;
    if (_effectProgressPrefab && _levelAnimContent) {
        const Ref<Node> effect = _effectProgressPrefab.Instantiate(_levelAnimContent);
        // The effect is not kept anywhere here; the added SpineController destroys the node once
        // its animation has played.
        effect->AddComponent<SpineController>();
    }
    SoundHelper::PlaySound(LevelUpSound);
}

void UIPass::OnProgressLevelFinished() {
    _coroutine.Stop();
    _coroutine = Coroutine::Start(Opening(), PlayRewardItemAnim());
}

// Moves the highlight line up the list in timed steps. From level 3 to 5, the line leaves entry 4,
// entries 4 and 5 light up one after the other, and the line appears at entry 6.
Task<> UIPass::PlayRewardItemAnim() {
    // Still the old count, because it is saved only at the end of this coroutine. Saving it
    // earlier would make the start and end levels equal and leave no rows to light.
    const int last = KeyAnim();
    const auto state = FashionPassHelper::GetFashionPassInfo_C();
    const int level = state ? static_cast<int>(state->level()) : 0;
    const int from = FashionDataHelper::GetLevelOfKey(last).level;
    const int rows = static_cast<int>(_items.size());
    Ref<PassRewardItem> light;
    if (level >= from) {
        for (int i = from; i <= level; ++i)
            if (i < rows)
                _items[i]->RefreshView();
        light = ItemOf(from + 1);
    }
    // When there is no entry after the old level, the last row is used in its place.
    if (!light && rows > 0)
        light = _items.back();
    if (light && light->Data() >= 4) {
        ScrollToView(light->GetNode());
        // Matches the 0.5 seconds given to Navigate, so the row has time to come into view before
        // its line is hidden.
        co_await Delay(0.5f);
    }
    if (light) {
        light->PlayHideLine();
        co_await Delay(0.7f);
    }
    for (int i = from + 1; i <= level; ++i) {
        if (i >= rows)
            break;
        _items[i]->PlayLevelOn(0.3f);
        co_await Delay(0.3f);
    }
    // At the highest normal level, or with no further row, there is nothing to work towards and
    // the line stays hidden.
    if (level < FashionDataHelper::GetMaxNormalLevel() && level + 1 < rows)
        _items[level + 1]->PlayShowLine();
    OnTotalLevelAnimFinished();
    co_await EndOfFrame();
}

void UIPass::OnTotalLevelAnimFinished() {
    // Reached only when the whole row animation has run, so a replay cut short by closing the form
    // is still due at the next opening.
    SetKeyAnim(FashionPassHelper::GetFashionPassPoint());
}

void UIPass::ScrollToView(Ref<Node> target) {
    if (!_scroll || !target)
        return;
    if (const Ref<ScrollViewNavigation> navigation = _scroll->GetNode().GetComponent<ScrollViewNavigation>())
        navigation->Navigate(*target, 0.5f, true, true);
}

// The level serves directly as the index, which holds as long as the table's ids count up from 0
// without gaps. Anything outside the list, such as -1, gives an empty reference that callers have
// to test.
Ref<PassRewardItem> UIPass::ItemOf(int level) const {
    return level >= 0 && level < std::ssize(_items) ? _items[level] : Ref<PassRewardItem>();
}

// Claims

void UIPass::ClaimReward(int vipLevel, int level, bool isAds) {
    // As used by the callers, vip is 0 for the free side and 1 for the VIP side, and a level of -1
    // means the endless box. Nothing is redrawn here; that waits for the reply.
    C2S_FashionPassClaimReward request;
    request.set_level(level);
    request.set_vip(vipLevel);
    request.set_ads(isAds);
    NetworkManager::SendClaim(Opening(), CMD_FashionPassClaimReward, request);
}

namespace {

// A level missing from the table counts as having no ad reward, just like one whose goods list is
// empty.
bool HasAdReward(int level) {
    const DRFashionPass* row = FashionDataHelper::GetLevelItem(level);
    return row && !ItemsOf(row->AdCounter, row->AdGoods).empty();
}

} // namespace

void UIPass::FreeRewardClicked(PassRewardItem& row) {
    GameEvent::Send(Events::UGClickBtn, std::string("ClickClaimBtn"));
    const int v = row.Data();
    const auto state = FashionPassHelper::GetFashionPassInfo_C();
    // A level without an ad reward is done once its free reward is claimed.
    const bool adDone = !HasAdReward(v) || FashionPassHelper::ClaimedAdsReward_C(v);
    // The tap is ignored without a state, above the reached level, or when both halves are done. A
    // claimed free reward alone does not stop it, as the ad reward may still be open.
    if (!state || v > state->level() || (FashionPassHelper::ClaimedLevel_C(v, PassRewardType::Free) && adDone))
        return;
    // Levels up to 1 are claimed directly, without the round trip for the server time and its
    // expiry check.
    if (v <= 1) {
        DoClaimFree(v);
        return;
    }
    // The loading cover has no practical time limit, so both callbacks below must close it; a path
    // that forgot to would leave the screen blocked.
    UiMgr::ShowLoading(std::numeric_limits<float>::max());
    const Ref<UIPass> self(this);
    // The form may be closed, or closed and opened again, before the answer comes. The reference
    // covers the first case and the opening's owner the second, so a late answer claims nothing.
    const Owner opening = Opening();
    C2STimeSyncMgr::Instance().RequestServerTime(
        [self, opening, v](int64_t) {
            UiMgr::CloseLoading();
            if (self && opening.IsAlive() && FashionPassHelper::InExpireDate_C())
                self->DoClaimFree(v);
        },
        [] {
            UiMgr::Toast(LocalizationSet::FormatStringByKey("err_disconnect_title"));
            UiMgr::CloseLoading();
        });
}

void UIPass::DoClaimFree(int level) {
    const DRFashionPass* row = FashionDataHelper::GetLevelItem(level);
    if (!row)
        return;
    // With the free reward already taken, only the ad reward can be left, so the choice is skipped
    // and the claim is sent from the ad's callback.
    if (FashionPassHelper::ClaimedLevel_C(level, PassRewardType::Free)) {
        if (!HasAdReward(level))
            return;
        AdManager::Instance().ShowRewardedAd(Opening(), AdPlacement::SeasonPassExtra,
                                             [this, level] { ClaimReward(0, level, true); });
        return;
    }
    // The choice shows one free and one ad prize; a level without an ad reward has nothing to choose.
    const std::vector<RewardItem> free = ItemsOf(row->FreeCounter, row->FreeGoods);
    const std::vector<RewardItem> ads = ItemsOf(row->AdCounter, row->AdGoods);
    if (free.empty() || ads.empty()) {
        ClaimReward(0, level, false);
        return;
    }
    const Ref<UIPass> self(this);
    const Owner opening = Opening();
    // Shared by both buttons of the choice. It checks the form again because the dialog can
    // outlast the opening that started it.
    const auto send = [self, opening, level](bool isAds) {
        if (self && opening.IsAlive())
            self->ClaimReward(0, level, isAds);
    };
    UIExtension::OpenUIForm(EUIFormType::UILevelPassFreeSelection,
                            UILevelPassFreeSelectionData::Create(
                                {free.front(), ads.front()}, [send] { send(false); }, [send] { send(true); }));
}

void UIPass::VipRewardClicked(PassRewardItem& row) {
    const int v = row.Data();
    const auto state = FashionPassHelper::GetFashionPassInfo_C();
    // Being high enough is not sufficient here: CanClaimLevel_C also has to agree before the
    // server time is requested.
    if (!state || v > state->level() || !FashionPassHelper::CanClaimLevel_C(v, PassRewardType::Vip))
        return;
    const Ref<UIPass> self(this);
    const Owner opening = Opening();
    C2STimeSyncMgr::Instance().RequestServerTime(
        [self, opening, v](int64_t) {
            if (self && opening.IsAlive() && FashionPassHelper::InExpireDate_C())
                self->ClaimReward(1, v, false);
        },
        [] {
            UiMgr::Toast(LocalizationSet::FormatStringByKey("err_disconnect_title"));
            UiMgr::CloseLoading();
        });
}

void UIPass::OnLoopClaim() {
    ClaimReward(1, -1, false);
}

void UIPass::OnFashionPassClaimRewardHandler(const S2C_FashionPassClaimReward& reply) {
    // On an error no reward is shown and the rows keep their present look.
    if (reply.errcode() != 0)
        return;
    UiMgr::OpenUISimpleReward(CounterExtension::ToRewardItems(reply.reward()), [] {});
    if (reply.vip() > 0) {
        if (const Ref<PassRewardItem> item = ItemOf(reply.level()))
            item->RefreshView();
    } else {
        if (_box)
            _box->RefreshView();
        if (const Ref<PassRewardItem> item = ItemOf(reply.level()))
            item->RefreshView();
    }
}

// Info

void UIPass::FreeInfoClicked(PassRewardItem& row) {
    ForceToCloseTips();
    const auto state = FashionPassHelper::GetFashionPassInfo_C();
    // Only a level not yet reached gets a bubble; for a reached one the tap merely closes whatever
    // was open.
    if (_tips && state && row.Data() > state->level())
        _tips->ShowBubbleAt(LocalizationSet::FormatStringByKey("fashionpass_pass_unlock_level"), true, row.LeftBack(),
                            InfoSeconds);
}

void UIPass::VipInfoClicked(PassRewardItem& row) {
    // One bubble at a time, so that a new one never sits on an old one.
    ForceToCloseTips();
    int boxId = 0;
    // A box shows its contents whatever the VIP state or level. The return below also applies when
    // the box is not in the table, so such a row never falls through to the lock texts.
    if (row.IsVipBoxLevel(boxId)) {
        const DRBox* box = TableMgr::Table().TbBox().GetOrDefault(boxId);
        if (_activeBubble && box && row.RightBack()) {
            _activeBubble->SetRewards(ItemsOf(box->RewardCounter, box->RewardGoods));
            _activeBubble->ShowAtWorldPos(row.RightBack()->Position(), InfoSeconds);
        }
        return;
    }
    const auto state = FashionPassHelper::GetFashionPassInfo_C();
    std::string key;
    // Missing VIP takes precedence over a missing level: without VIP, a player at level 5 who taps
    // level 10 is told about VIP first, and about the level only once VIP is active.
    if (FashionPassHelper::GetVipLevel() != 1)
        key = "fashionpass_pass_unlock_vip";
    else if (state && row.Data() > state->level())
        key = "fashionpass_pass_unlock_level";
    if (!key.empty() && _tips)
        _tips->ShowBubbleAt(LocalizationSet::FormatStringByKey(key), false, row.RightBack(), InfoSeconds);
}

void UIPass::OnLoopInfo(Vec2 position) {
    ForceToCloseTips();
    const DRFashionPass* loop = FashionDataHelper::GetLoopItem();
    if (!_activeBubble || !loop)
        return;
    _activeBubble->SetRewards(ItemsOf(loop->PayCounter, loop->PayGoods));
    _activeBubble->ShowAtWorldPos(position, InfoSeconds);
}

// Buttons

void UIPass::OnInfoClicked() {
    SoundHelper::PlayIconClick();
    UIExtension::OpenUIForm(EUIFormType::UIPassHowToPlay, {}, true);
}

void UIPass::OnBackClicked() {
    SoundHelper::PlayIconClick();
    Close();
}

void UIPass::OnActivateClicked() {
    GameEvent::Send(Events::UGClickBtn, std::string("BtnActivate"));
    SoundHelper::PlayIconClick();
    UIExtension::OpenUIForm(EUIFormType::UIPassUnlock, std::string("pass"), true);
}

// The VIP track

void UIPass::OnFashionPassInfo(const S2C_FashionPassInfo& info) {
    const int64_t before = std::exchange(_shown->vipLevel, info.info().viplevel());
    // Passes only on the change from 0 to a VIP level. Later info messages carry the same level,
    // find it already stored, and do not open the reward form again.
    if (before != 0 || info.info().viplevel() == 0)
        return;
    const DRStoreItem* pack = UIPassportPromotion::PassPack();
    std::vector<RewardItem> rewards =
        pack ? ItemsOf(pack->RewardCounter, pack->RewardGoods) : std::vector<RewardItem>{};
    // The form's callback sends the got-point event, which leads to OnGotPoint and from there to
    // the unlock animation.
    UIExtension::OpenUIForm(EUIFormType::UIPassReward, UIPassRewardData::Create(std::move(rewards), 1, [] {
                                GameEvent::Send(Events::SeasonPassOnGotPoint);
                            }));
    // Waits a moment and then asks the helper for the VIP level instead of relying on the message.
    // The flag set here is what OnGotPoint looks for.
    Timer::After(Opening(), 0.01f, [this, before] {
        if (before == 0 && FashionPassHelper::GetVipLevel() > 0) {
            _shown->isUnlockVIP = true;
            if (_box)
                _box->RefreshView();
            UpdateTop();
        }
    });
}

void UIPass::OnGotPoint() {
    // Reading the flag also clears it, so the locks open once per unlock and ordinary point gains
    // just refresh the list.
    if (std::exchange(_shown->isUnlockVIP, false))
        Coroutine::Start(Opening(), LatePlayUnlock());
    RefreshView();
}

Task<> UIPass::LatePlayUnlock() {
    co_await Delay(0.5f);
    for (const Ref<PassRewardItem>& item : _items)
        if (item)
            item->PlayUnlock();
}

REGISTER_COMPONENT(UIPass);

} // namespace GameLogic

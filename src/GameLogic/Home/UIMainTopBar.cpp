/*
 * Shows the player's level, lives, coins and diamonds, and keeps a reward out of the numbers until
 * its flight has landed. A purse's text is what the player owns less what is held back and what is
 * still to come. HoldBack sets the held amount, CountUp lets it run down to zero, and Update
 * releases one that nobody claims. The level bar, the red points and the highlights are components
 * of their own; the highlight part calls back into the bar to hide or restore the add marks of a
 * lifted purse.
 */
#include "GameLogic/Home/UIMainTopBar.h"

#include "GameBase/NodeExtension.h"
#include "GameBase/Utils.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Framework/Reward/HeldInFlight.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Lives/LivesStatus.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Passes/LevelPass/LevelPassDataHelper.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Store/UIStoreData.h"
#include "GameMain/Constant.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbGameFunc.h"
#include "GameProto/GenConfig/TbLevel.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Core/Time.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

// Lives are left out, as their text comes from LivesStatus and is redrawn by a timer.
constexpr RewardType Currencies[] = {RewardType::Coin, RewardType::Diamond};
// The order matters: HeldOf uses a type's position here as its index into the held amounts.
constexpr RewardType Purses[] = {RewardType::Coin, RewardType::Diamond, RewardType::Live};

/// Longer than any flight that outlasts its dialog. An amount still held back by then has been dropped.
constexpr float UnclaimedLimit = 3;
constexpr float UnclaimedCountUp = 0.5f;

constexpr float ExpFillSeconds = 1;
constexpr float ExpRefillSeconds = 0.5f;

// Before the player's data has come this is an empty counter, so amounts read as 0 rather than
// fail.
PlayerCounter CachedCounter() {
    const auto player = GameData::Instance().GetPlayerInfo();
    return player ? player->counter() : PlayerCounter();
}

// Asked both on lifting and on removal, so that the group added by the one is destroyed by the
// other.
bool HasOwnGroupWhenLifted(EHighLightType type) {
    return type == EHighLightType::Coin || type == EHighLightType::Diamond;
}

} // namespace

// UIMainTopBarLevel

void UIMainTopBarLevel::Describe(Fields& fields) {
    fields("levelText", _levelText)("levelIcon", _levelIcon)("expImageMask", _expImageMask);
    fields.Method("OnClickLevelBtn", this, &UIMainTopBarLevel::OnClickLevelBtn);
}

void UIMainTopBarLevel::OnClickLevelBtn() {
    SoundHelper::PlayIconClick();
    UIExtension::OpenUIForm(EUIFormType::UILevelPass);
    VemtRecord::Record_home_click("top_level");
}

float UIMainTopBarLevel::CalculateExpectedFillAmount(const DRLevel* current, const DRLevel* next, int exp) {
    // A missing current level fills the bar; a missing next one, or one that asks no more
    // experience, empties it and avoids a division by zero. From 100 to 300, an experience of 150
    // gives 50 / 200 = 0.25.
    if (!current)
        return 1;
    if (!next || next->Exp <= current->Exp)
        return 0;
    return Clamp01(static_cast<float>(exp - current->Exp) / static_cast<float>(next->Exp - current->Exp));
}

void UIMainTopBarLevel::OnOpen(const UserData&) {
    GameEvent::AddEventListener(Events::UGUIFormClose, Opening(), [this](EUIFormType) {
        // Experience that came under a dialog was not drawn, since RefreshExp turns back without
        // focus. Closing the dialog tries again.
        if (const int exp = CachedCounter().exp(); exp > 0)
            RefreshExp(exp);
    });
}

void UIMainTopBarLevel::OnClose(bool, const UserData&) {
    // Jumps to the end of the fill, so the bar is not left halfway or with the old level number.
    _fill.Complete();
}

void UIMainTopBarLevel::RefreshLevel(int level) {
    _levelText->SetText(std::to_string(level));
}

void UIMainTopBarLevel::RefreshExp(int exp) {
    const auto& levels = TableMgr::Table().TbLevel();
    const DRLevel* current = levels.FindLevelByExp(exp);
    // Returns before anything is recorded, so a change that comes while the screen is covered
    // still counts as new later and gets its animation.
    if (!current || exp == _lastRefreshExp || !UiMgr::IsFocusOnMainUI())
        return;

    // Levels are taken to have consecutive ids; after the last there is no next row and the fill
    // is 0.
    const float fill = CalculateExpectedFillAmount(current, levels.GetOrDefault(current->Id + 1), exp);
    const auto showLevel = [this, level = current->Id](float amount) {
        _levelText->SetText(std::to_string(level));
        _expImageMask->SetFillAmount(amount);
    };
    // The running fill is brought to its end first, level number included, so that the new one
    // starts from a settled bar.
    _fill.Complete();
    // Nothing has been drawn yet, so there is nothing to animate from.
    if (_lastRefreshLevelOfExp < 1) {
        showLevel(fill);
    } else if (_lastRefreshLevelOfExp < current->Id) {
        // On a level-up the bar fills, changes number while full, empties and fills to the new
        // share. A jump from level 3 to 5 still fills the bar once and shows 5 straight away.
        _fill = Tweens::Sequence(this)
                    .Append(Tweens::Fill(_expImageMask, 1, ExpFillSeconds))
                    .AppendCallback([showLevel] { showLevel(0); })
                    .Append(Tweens::Fill(_expImageMask, fill, ExpRefillSeconds));
    } else {
        // No rise in level, so the mask alone moves and the number stays.
        _fill = Tweens::Sequence(this).Append(Tweens::Fill(_expImageMask, fill, ExpFillSeconds));
    }
    _lastRefreshLevelOfExp = current->Id;
    _lastRefreshExp = exp;
}

void UIMainTopBarLevel::ResetIcon() {
    NodeExtension::SetTransformValue(_levelIcon, 1, 0);
}

// UIMainTopBarRedPoint

void UIMainTopBarRedPoint::Describe(Fields& fields) {
    fields("levelPassRedPoint", _levelPassRedPoint)("shopRedPoint", _shopRedPoint);
}

void UIMainTopBarRedPoint::OnOpen(const UserData&) {
    Refresh();
    // The timer first fires after a second, hence the direct call before it.
    Timer::Repeat(Opening(), 1, 1, [this] { Refresh(); });
}

void UIMainTopBarRedPoint::Refresh() {
    // Either mark may be left unset in the scene and is then skipped.
    if (_levelPassRedPoint) {
        const int fromLevel = TableConfigHelper::GetGlobalConfigValueInt("redpoint_level_levelpass");
        // The level is tested first, so rewards are not searched for a player below the configured
        // level.
        _levelPassRedPoint->SetActive(GameData::Instance().GetPlayerLevel() >= fromLevel &&
                                      LevelPassDataHelper::HasAnyCanGetRewardItem());
    }
    if (_shopRedPoint)
        _shopRedPoint->SetActive(GameFuncMgr::IsNeedShowRedPoint(EGameFuncType::Store));
}

// UIMainTopBarHighLight

void UIMainTopBarHighLight::Describe(Fields& fields) {
    fields("levelRoot", _levelRoot)("liveRoot", _liveRoot)("coinRoot", _coinRoot)("diamondRoot", _diamondRoot);
    fields("topBar", _topBar);
}

void UIMainTopBarHighLight::OnOpen(const UserData&) {
    GameEvent::AddEventListener(Events::UIHighLightEvent, Opening(),
                                [this](const UIHighLightArgs& args) { OnUiHighLightHandler(args); });
}

void UIMainTopBarHighLight::OnClose(bool, const UserData&) {
    // Without restoring, so that no lift or saved order carries over into the next opening.
    RemoveAllHighlightTopBar(false);
}

void UIMainTopBarHighLight::OnUiHighLightHandler(const UIHighLightArgs& args) {
    // IsRemove outweighs IsLight. Putting out a light without IsRemove goes back to the lift
    // beneath it, while IsRemove drops them all. The type All works for removal alone, as RootOf
    // has no node for it.
    if (args.IsLight && !args.IsRemove)
        HighlightTopBarItem(args.LightType, args.SortOrder);
    else if (args.LightType == EHighLightType::All)
        RemoveAllHighlightTopBar(!args.IsRemove);
    else
        RemoveHighlightTopBarItem(args.LightType, !args.IsRemove);
}

Ref<Node> UIMainTopBarHighLight::RootOf(EHighLightType type) const {
    switch (type) {
    case EHighLightType::Live:
        return _liveRoot;
    case EHighLightType::Coin:
        return _coinRoot;
    case EHighLightType::Diamond:
        return _diamondRoot;
    case EHighLightType::Exp:
        return _levelRoot;
    default:
        // Highlights meant for other parts of the screen, such as the play button, end up here,
        // and the callers ignore them.
        return {};
    }
}

void UIMainTopBarHighLight::HighlightTopBarItem(EHighLightType type, int sortOrder) {
    const Ref<Node> root = RootOf(type);
    if (!root)
        return;
    // A canvas on the root means it is lifted already. Its order is saved before the new one
    // replaces it: lifted at 100 and then at 200, the stack holds 100, and putting out the light
    // returns to 100 before a second one removes the lift.
    if (const Ref<Canvas> lifted = root->GetComponent<Canvas>())
        _cacheSortOrder[type].push_back(lifted->SortingOrder());
    NodeExtension::HighLightUI(root, true, sortOrder);
    _topBar->HideAddBtn(type);
    // With a group of its own the lifted purse is no longer dimmed or blocked by the groups above
    // it.
    if (HasOwnGroupWhenLifted(type))
        root->GetOrAddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
}

void UIMainTopBarHighLight::RemoveHighlightTopBarItem(EHighLightType type, bool restore) {
    const Ref<Node> root = RootOf(type);
    if (!root)
        return;
    std::vector<int>& outer = _cacheSortOrder[type];
    // A saved order of zero or less does not count as a lift to go back to, and the highlight is
    // removed instead.
    if (restore && !outer.empty() && outer.back() > 0) {
        NodeExtension::HighLightUI(root, true, outer.back());
        outer.pop_back();
    } else {
        // The outer orders are forgotten with it, or a later lift could return to one that no
        // longer exists.
        outer.clear();
        NodeExtension::RemoveHighLight(root);
        if (HasOwnGroupWhenLifted(type))
            NodeExtension::DestroyComponentImmediate<CanvasGroup>(root);
    }
    // Asks again whether the store is open instead of simply showing the marks that the lift had
    // hidden.
    _topBar->RefreshAddBtnState(type);
}

void UIMainTopBarHighLight::RemoveAllHighlightTopBar(bool restore) {
    for (const auto type : {EHighLightType::Live, EHighLightType::Exp, EHighLightType::Coin, EHighLightType::Diamond})
        RemoveHighlightTopBarItem(type, restore);
}

// UIMainTopBar

void UIMainTopBar::Describe(Fields& fields) {
    fields("levelComponent", _levelComponent);
    fields("coinText", _coins.text)("coinIcon", _coins.icon)("coinAddObjs", _coins.addObjs);
    fields("diamondText", _diamonds.text)("diamondIcon", _diamonds.icon)("diamondAddObjs", _diamonds.addObjs);
    fields("liveText", _lives.text)("liveIcon", _lives.icon)("liveAddObjs", _lives.addObjs)("liveAddObj", _liveAddObj);
    fields("normalLive", _normalLive)("infiniteLive", _infiniteLive);
    fields("liveTimeDownBgObj", _liveTimeDownBgObj)("liveTimeDownText", _liveTimeDownText);
    fields("goDisconnect", _goDisconnect);
    fields.Method("OnClickSettingBtn", this, &UIMainTopBar::OnClickSettingBtn);
    fields.Method("OnClickLiveBtn", this, &UIMainTopBar::OnClickLiveBtn);
    fields.Method("OnClickCoinBtn", this, &UIMainTopBar::OnClickCoinBtn);
    fields.Method("OnClickDiamondBtn", this, &UIMainTopBar::OnClickDiamondBtn);
    fields.Method("OnClickShopBtn", this, &UIMainTopBar::OnClickShopBtn);
}

void UIMainTopBar::OnOpen(const UserData&) {
    // A new level may open the store, on which the add marks depend.
    NetworkManager::AddEvent(CMD_LevelUpdate, Opening(), [this](const S2C_LevelUpdate& reply) {
        if (reply.errcode() == 0)
            RefreshAddBtnStates();
    });
    NetworkManager::AddEvent(CMD_PlayerCounter, Opening(),
                             [this](const S2C_PlayerCounter& reply) { OnPlayerCounterUpdate(reply); });
    NetworkManager::AddEvent(CMD_ScrewInfo, Opening(), [this](const S2C_ScrewInfo& reply) {
        if (reply.errcode() == 0)
            CheckLiveTimer();
    });
    GameEvent::AddEventListener(Events::RefreshCounterTopView, Opening(), [this](const std::vector<RewardType>& types) {
        // An empty list means both currencies. Lives in the list have no effect here.
        for (const RewardType type : Currencies) {
            if (types.empty() || std::ranges::count(types, type) > 0)
                RefreshPurse(type);
        }
    });
    GameEvent::AddEventListener(Events::LiveUpdate, Opening(), [this] { CheckLiveTimer(); });
    GameEvent::AddEventListener(Events::AddDelayAddTopViewRes, Opening(),
                                [this](const TopViewResDelayAddData& data) { HoldBack(data.Type, data.Value); });
    GameEvent::AddEventListener(Events::PlayDelayAddTopViewResAni, Opening(),
                                [this](const TopViewResDelayAddAniData& data) { CountUp(data.Type, data.time); });
    // The baseline for livesGained: the first reply with lives then counts what was gained since
    // opening, not the whole stock.
    _shown->knownLives = LivesStatus::Now().lives;
    RefreshView();
    ResetIcon();
}

void UIMainTopBar::RefreshView() {
    for (const RewardType type : Currencies)
        RefreshPurse(type);
    RefreshAddBtnStates();
    // The number is set directly because RefreshExp may return without drawing, for instance under
    // a dialog.
    _levelComponent->RefreshLevel(GameData::Instance().GetPlayerLevel());
    _levelComponent->RefreshExp(CachedCounter().exp());
    CheckLiveTimer();
}

void UIMainTopBar::ResetIcon() {
    for (const Ref<Node>& icon : {_lives.icon, _diamonds.icon, _coins.icon})
        NodeExtension::SetTransformValue(icon, 1, 0);
    _levelComponent->ResetIcon();
}

bool UIMainTopBar::HoldsBack() const {
    // Stays true during a count-up too, until the last of the amount is released.
    return std::ranges::any_of(_shown->held, [](const Held& held) { return held.amount > 0; });
}

void UIMainTopBar::Update() {
    _goDisconnect->SetActive(NetworkManager::Instance().State() == NetworkState::Closed);
    // What is still to come changes with other screens, such as a level-up that a win brought.
    for (const RewardType type : Currencies)
        RefreshPurse(type);
    for (const RewardType type : Purses) {
        Held& held = *HeldOf(type);
        // Time adds up just while the amount waits with no count-up running and the main screen in
        // front. Any break sets it back to 0, so a dialog that is still to send its flight gets
        // the full limit after it closes.
        const bool unclaimed = held.amount > 0 && !held.countUp.IsActive() && UiMgr::IsFocusOnMainUI();
        held.unclaimedSeconds = unclaimed ? held.unclaimedSeconds + Time::Delta() : 0;
        // Once the count-up is active the amount no longer passes for unclaimed, so the next frame
        // resets the time and does not start it again.
        if (held.unclaimedSeconds >= UnclaimedLimit)
            CountUp(type, UnclaimedCountUp);
    }
}

UIMainTopBar::Purse* UIMainTopBar::PurseOf(RewardType type) {
    switch (type) {
    case RewardType::Coin:
        return &_coins;
    case RewardType::Diamond:
        return &_diamonds;
    case RewardType::Live:
        return &_lives;
    default:
        return nullptr;
    }
}

UIMainTopBar::Held* UIMainTopBar::HeldOf(RewardType type) {
    const auto purse = std::ranges::find(Purses, type);
    // Null for a type that has no purse, which HoldBack and CountUp check for.
    return purse == std::end(Purses) ? nullptr : &_shown->held[purse - std::begin(Purses)];
}

void UIMainTopBar::RefreshPurse(RewardType type) {
    // Callers must pass a type that has a purse: below, whatever is not coins is read as diamonds,
    // and the held amount is used unchecked.
    if (type == RewardType::Live)
        return UpdateLiveCd();
    const PlayerCounter counter = CachedCounter();
    const int owned = type == RewardType::Coin ? counter.coin() : counter.diamond();
    // With 500 owned, 120 held back and 30 still to come, the text is 350. The floor of 0 covers a
    // player who has spent more than the remainder.
    const std::string shown =
        std::to_string(std::max(owned - HeldOf(type)->amount - UiMgr::TopViewStillToCome(type), 0));
    // Update comes here in each frame, so the text is touched just when it differs.
    if (PurseOf(type)->text->GetText() != shown)
        PurseOf(type)->text->SetText(shown);
}

void UIMainTopBar::HoldBack(RewardType type, int amount) {
    if (Held* held = HeldOf(type)) {
        // A count-up still running would overwrite the new amount with its own.
        held->countUp.Kill();
        // The amount replaces the earlier one and is not added to it. Lives are capped at what the
        // last counter reply really brought: a reward of 3 that raised them by 1 holds back 1, or
        // the text would fall below the number from before.
        held->amount = type == RewardType::Live ? std::min(amount, _shown->livesGained) : amount;
        held->unclaimedSeconds = 0;
        RefreshPurse(type);
    }
}

void UIMainTopBar::CountUp(RewardType type, float seconds) {
    Held* held = HeldOf(type);
    if (!held || seconds <= 0) {
        // No time to count means the whole amount is released at once; for a type without a purse
        // this does nothing.
        HoldBack(type, 0);
        return;
    }
    // The value passed in is what remains hidden, not what is shown. As it falls from 100 to 0
    // with 500 owned, the text climbs from 400 to 500.
    const auto show = [this, type](int heldBack) {
        HeldOf(type)->amount = heldBack;
        RefreshPurse(type);
    };
    held->countUp.Kill();
    held->countUp = CountHeldIn(Opening(), held->amount, seconds, show);
}

void UIMainTopBar::OnPlayerCounterUpdate(const S2C_PlayerCounter& reply) {
    const PlayerCounter& changed = reply.counter();
    // A reply carries just the counters that changed, hence the test for each. The purses are then
    // drawn from the cached counter, not from the reply.
    if (changed.has_coin())
        RefreshPurse(RewardType::Coin);
    if (changed.has_diamond())
        RefreshPurse(RewardType::Diamond);
    if (changed.has_exp())
        _levelComponent->RefreshExp(changed.exp());
    if (changed.has_live()) {
        const int lives = LivesStatus::Now().lives;
        // The exchange stores the new number and yields the old. From 3 to 5 the gain is 2; from 5
        // to 4 it is 0, so a lost life leaves nothing to hold back.
        _shown->livesGained = std::max(lives - std::exchange(_shown->knownLives, lives), 0);
        CheckLiveTimer();
    }
}

void UIMainTopBar::CheckLiveTimer() {
    // Each call replaces the timer, so repeated events do not pile up several of them.
    _liveTimer.Cancel();
    _liveTimer =
        Timer::Repeat(Opening(), LivesStatus::PollSeconds, LivesStatus::PollSeconds, [this] { UpdateLiveCd(); });
    UpdateLiveCd();
}

void UIMainTopBar::UpdateLiveCd() {
    const LivesStatus status = LivesStatus::Now();
    // Infinite lives take precedence: their remaining time stands in place of the number, and the
    // recovery countdown is hidden even if one is running.
    const bool infinite = status.infiniteSeconds > 0;
    const bool recovering = !infinite && status.recoverSeconds > 0;
    _normalLive->SetActive(!infinite);
    _infiniteLive->SetActive(infinite);
    // Held lives are taken off the number alone; during infinite lives the text is a time and
    // nothing is subtracted.
    _lives.text->SetText(infinite ? Utils::FormatSeconds(status.infiniteSeconds, true)
                                  : std::to_string(std::max(status.lives - HeldOf(RewardType::Live)->amount, 0)));
    _liveTimeDownBgObj->SetActive(recovering);
    _liveTimeDownText->SetText(recovering ? Utils::FormatSeconds(status.recoverSeconds) : "");
    if (infinite)
        _liveAddObj->SetActive(false);
}

void UIMainTopBar::ShowAddObjs(EHighLightType counter, bool shown) {
    const auto show = [shown](const std::vector<Ref<Node>>& marks) {
        for (const Ref<Node>& mark : marks)
            mark->SetActive(shown);
    };
    // Other types, such as Exp when all highlights are removed, have no add marks and pass through
    // without effect.
    if (counter == EHighLightType::Live)
        show(_lives.addObjs);
    else if (counter == EHighLightType::Coin)
        show(_coins.addObjs);
    else if (counter == EHighLightType::Diamond)
        show(_diamonds.addObjs);
}

void UIMainTopBar::RefreshAddBtnState(EHighLightType counter) {
    ShowAddObjs(counter, GameFuncMgr::IsCanEnterFunction(EGameFuncType::Store));
    // Comes after ShowAddObjs, so that infinite lives have the last word on this mark.
    if (LivesStatus::Now().infiniteSeconds > 0)
        _liveAddObj->SetActive(false);
}

void UIMainTopBar::HideAddBtn(EHighLightType counter) {
    ShowAddObjs(counter, false);
}

void UIMainTopBar::RefreshAddBtnStates() {
    for (const auto counter : {EHighLightType::Live, EHighLightType::Coin, EHighLightType::Diamond})
        RefreshAddBtnState(counter);
}

void UIMainTopBar::OnClickSettingBtn() {
    // A locked function gives neither sound nor message here, unlike the shop button.
    if (!GameFuncMgr::IsCanEnterFunction(EGameFuncType::Setting))
        return;
    SoundHelper::PlayIconClick();
    UIExtension::OpenUIForm(EUIFormType::UISetting);
}

void UIMainTopBar::OnClickLiveBtn() {
    SoundHelper::PlayIconClick();
    UIExtension::OpenUIForm(EUIFormType::UIMoreLive);
    VemtRecord::Record_home_click("top_live");
}

void UIMainTopBar::OnClickCoinBtn() {
    if (!GameFuncMgr::IsCanEnterFunction(EGameFuncType::Store))
        return;
    SoundHelper::PlayIconClick();
    // Coins and diamonds open the same form, and the data passed along tells it which goods were
    // asked for.
    UIExtension::OpenUIForm(EUIFormType::UIStore, UIStoreData::GetDailyItem());
    VemtRecord::Record_home_click("top_coin");
}

void UIMainTopBar::OnClickDiamondBtn() {
    if (!GameFuncMgr::IsCanEnterFunction(EGameFuncType::Store))
        return;
    SoundHelper::PlayIconClick();
    UIExtension::OpenUIForm(EUIFormType::UIStore, UIStoreData::GetDiamondData());
    VemtRecord::Record_home_click("top_diamond");
}

void UIMainTopBar::OnClickShopBtn() {
    SoundHelper::PlayIconClick();
    // A locked store answers with a toast that names the unlock value from its row; without a row
    // there is just the click sound.
    if (GameFuncMgr::IsCanEnterFunction(EGameFuncType::Store))
        UIExtension::OpenUIForm(EUIFormType::UIStore);
    else if (const DRGameFunc* row = GameFuncMgr::GetData(EGameFuncType::Store))
        UiMgr::Toast(LocalizationSet::FormatStringByKey("comm_lockedtoast", row->UnlockValue1));
}

REGISTER_COMPONENT(UIMainTopBarLevel);
REGISTER_COMPONENT(UIMainTopBarRedPoint);
REGISTER_COMPONENT(UIMainTopBarHighLight);
REGISTER_COMPONENT(UIMainTopBar);

} // namespace GameLogic

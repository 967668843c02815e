#include "GameLogic/Home/UIMainAutoOpenMgr.h"

#include "GameBase/Utils.h"
#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Chest/LevelChestHelper.h"
#include "GameLogic/Chest/UILevelChest.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Dressing/GameTask/GTaskMgr.h"
#include "GameLogic/Framework/Forms/UGuiForm.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Guide/NewUserGuideManager.h"
#include "GameLogic/Home/UIMainBottom.h"
#include "GameLogic/Home/UIMainFunc.h"
#include "GameLogic/Home/UIPlayerLevelUp.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Manager/SceneTransition.h"
#include "GameLogic/Screw/UI/UILevelFeatureUnlock.h"
#include "GameLogic/Settings/UIScoreGuide.h"
#include "GameLogic/SignIn/DaySignDataHelper.h"
#include "GameLogic/Store/NoAds/NoAdsDialogs.h"
#include "GameLogic/Store/OfferDataHelpers.h"
#include "GameLogic/Story/UIStory.h"
#include "GameMain/Constant.h"
#include "GameMain/GameModule.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Core/Time.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Ui/EventSystem.h"

namespace GameLogic {
namespace {

constexpr float CheckDelay = 0.5f;
/// The player level whose dialog waits for home.
constexpr auto PENDING_PLAYER_LEVEL = "_pending_player_level_key_";

/// The unlock popup is followed by its pointer, whose close goes on with the chain.
bool CloseStartsNoCheck(EUIFormType form) {
    return form == EUIFormType::UILoading || form == EUIFormType::UIMainFuncUnlock;
}

/// The tasks are open, and nothing but them stands in front of home.
bool AreTasksAloneInFront() {
    bool tasks = false;
    for (const Ref<UIFormLogic>& form : GameModule::UI().GetAllLoadedUIForms()) {
        const auto type = static_cast<EUIFormType>(form->Form()->uiType);
        if (type == EUIFormType::UITaskPanel)
            tasks = form->Enabled();
        else if (form->Enabled() && type != EUIFormType::UIMain && type != EUIFormType::UILoading &&
                 type != EUIFormType::UIScrewTopBar)
            return false;
    }
    return tasks;
}

/// What a dialog sent flying at home has not all landed: Play nods a tap meanwhile.
bool HomeAwaitsFlights() {
    const Ref<UGuiForm> home = UIExtension::GetUIForm(EUIFormType::UIMain);
    const Ref<UIMainBottom> bottom = home ? home->GetNode().GetComponentInChildren<UIMainBottom>() : nullptr;
    return bottom && bottom->AwaitsFlights();
}

bool IsScreenFree() {
    return !NewUserGuideManager::Instance().InGuide() && UiMgr::IsFocusOnMainUI() && !UiMgr::IsShowScoreGuide();
}

} // namespace

void UIMainAutoOpenMgr::OnEnter(const std::function<void()>& onEnter) {
    Reset();
    const bool home = SceneTransition::IsDressUpScene();
    _holdsPlay = home && _enteredInLevel;
    RestartPlayWait();
    _enteredInLevel = !home;
    // What waited belongs to the visit that has ended; the enter action asks for it again.
    _cacheChapterId = 0;
    _cachePlot.clear();
    _cachePriorityPlot.clear();
    _isEntered = true;
    GameEvent::AddEventListener(Events::UGUIFormClose, _entered,
                                [this](EUIFormType form) { OnUIFormCloseHandler(form); });
    GameEvent::AddEventListener(Events::UGUIFormOpen, _entered, [this](EUIFormType form) {
        if (form == EUIFormType::UITaskPanel)
            ShowLevelUpOverTasks();
        if (form == EUIFormType::UIPlayerLevelUp && _isShowLevelUp)
            _isLevelUpOpen = true;
    });
    GameEvent::AddEventListener(Events::NewUserGuideEnd, _entered, [this](const NewUserGuideData&) {
        if (!_cacheFunctionalGuide.empty())
            DelayCheckAutoOpenDlg();
    });
    if (onEnter)
        onEnter();
    CheckAutoOpenDlg();
}

void UIMainAutoOpenMgr::OnExit() {
    Reset();
}

void UIMainAutoOpenMgr::Reset() {
    _isEntered = false;
    _entered.Cancel();
    _delayedCheck.Cancel();
    _autoOpenDlgList.clear();
    _cacheFunctionalGuide.clear();
    _cacheLimitGift.clear();
    _signOfferedAt = 0;
    _chestOffered = 0;
    _featureOffered = false;
    _holdsPlay = false;
    // A level that home had no moment to show (a dressing screen stood in front, and then a level began) waits for the
    // next visit, as one gained away from home does.
    if (!_isShowLevelUp)
        KeepPendingPlayerLevel(_cachePlayerLevel);
    ClearPlayerNewLevel();
}

void UIMainAutoOpenMgr::CheckAutoOpenDlg() {
    struct Step {
        bool (UIMainAutoOpenMgr::*check)();
        bool homeOnly;
    };
    // The chapter's own steps come first: until they have run, no task can be worked on.
    static constexpr Step ChapterSteps[] = {
        {&UIMainAutoOpenMgr::CheckAutoOpen_Story, true},
        {&UIMainAutoOpenMgr::CheckAutoOpen_PriorityPlot, true},
        {&UIMainAutoOpenMgr::CheckAutoOpen_NormalPlot, true},
    };
    static constexpr Step Steps[] = {
        {&UIMainAutoOpenMgr::CheckAutoOpen_LevelUp, true},
        {&UIMainAutoOpenMgr::CheckAutoOpen_ScoreGuide, true},
        {&UIMainAutoOpenMgr::CheckAutoOpen_SideFuncUnlock, true},
        {&UIMainAutoOpenMgr::CheckAutoOpen_FunctionalGuide, false},
        {&UIMainAutoOpenMgr::CheckAutoOpen_AdPreview, true},
        {&UIMainAutoOpenMgr::CheckAutoOpen_GiftNoAd, true},
        {&UIMainAutoOpenMgr::CheckAutoOpen_LevelFeatureUnlock, false},
        {&UIMainAutoOpenMgr::CheckAutoOpen_DaySign, true},
        {&UIMainAutoOpenMgr::CheckAutoOpen_Gifts, true},
        {&UIMainAutoOpenMgr::CheckAutoOpen_LevelChestClaim, true},
        {&UIMainAutoOpenMgr::CheckAutoOpen_PiggyBank, true},
    };

    if (!IsScreenFree() || _tasksHolding > 0) {
        RestartPlayWait();
        return;
    }
    // Nothing opens under a tap that is on its way: the check comes again once it has landed.
    if (EventSystem::IsTapOnItsWay())
        return DelayCheckAutoOpenDlg();
    // Nor over the flights of what a dialog gave: the nod of a tap on Play meanwhile is seen, not covered.
    if (HomeAwaitsFlights()) {
        RestartPlayWait();
        return DelayCheckAutoOpenDlg();
    }
    _delayedCheck.Cancel();
    // No form closes when a transition lifts, and a form that is on its way takes the focus only once it has opened.
    if (SceneTransition::Instance().InTransition() || UiMgr::HasAnyLoadingUIForm()) {
        DelayCheckAutoOpenDlg();
        return;
    }
    for (const Step& step : ChapterSteps) {
        if ((!step.homeOnly || SceneTransition::IsDressUpScene()) && (this->*step.check)())
            return;
    }
    if (!GTaskMgr::IsCanDoingTask()) {
        _holdsPlay = false;
        return;
    }
    for (const Step& step : Steps) {
        if ((!step.homeOnly || SceneTransition::IsDressUpScene()) && (this->*step.check)())
            return;
    }
    _holdsPlay = false;
}

void UIMainAutoOpenMgr::RestartPlayWait() {
    _playWaitEnds = Time::Now() + PlayWaitCap;
}

bool UIMainAutoOpenMgr::HoldsPlay() {
    // A guide that points at Play, or anywhere, leads the way instead.
    if (!_holdsPlay || NewUserGuideManager::Instance().InGuide())
        return _holdsPlay = false;
    // Only the time that Play stands free counts: not while a dialog, or what it flies home, is in front of it.
    const double now = Time::Now();
    if (!UiMgr::IsFocusOnMainUI() || UiMgr::HasAnyLoadingUIForm() || HomeAwaitsFlights())
        RestartPlayWait();
    if (now < _playWaitEnds)
        return true;
    _holdsPlay = false;
    return false;
}

void UIMainAutoOpenMgr::HoldForTasks(bool held) {
    if (held) {
        ++_tasksHolding;
        return;
    }
    if (_tasksHolding > 0 && --_tasksHolding == 0 && _isEntered)
        DelayCheckAutoOpenDlg();
}

void UIMainAutoOpenMgr::DelayCheckAutoOpenDlg() {
    _delayedCheck.Cancel();
    _delayedCheck = Timer::After(this, CheckDelay, [this] { CheckAutoOpenDlg(); });
}

void UIMainAutoOpenMgr::OnUIFormCloseHandler(EUIFormType formType) {
    RestartPlayWait();
    if (CloseStartsNoCheck(formType) || !UiMgr::IsFocusOnMainUI())
        return;
    if (_autoOpenDlgList.erase(formType) > 0) {
        _delayedCheck.Cancel();
        CheckAutoOpenDlg();
    } else {
        DelayCheckAutoOpenDlg();
    }
}

void UIMainAutoOpenMgr::SetFunctionalGuideId(std::string guideId, std::function<void()> start) {
    if (std::ranges::none_of(_cacheFunctionalGuide, [&](const auto& waiting) { return waiting.first == guideId; }))
        _cacheFunctionalGuide.emplace_back(std::move(guideId), std::move(start));
}

void UIMainAutoOpenMgr::CachePlot(UIPlotOpenData openData, bool priority) {
    const int plotId = openData.PlotId;
    (priority ? _cachePriorityPlot : _cachePlot).try_emplace(plotId, std::move(openData));
}

bool UIMainAutoOpenMgr::CheckAutoOpen_Story() {
    if (_cacheChapterId <= 0)
        return false;
    UIExtension::OpenUIForm(EUIFormType::UIStory, UIStoryOpenData{_cacheChapterId, GTaskMgr::CheckPlayStartPlotAndGoOn},
                            true, false);
    _cacheChapterId = 0;
    CacheAutoOpenDlg(EUIFormType::UIStory);
    return true;
}

bool UIMainAutoOpenMgr::CheckAutoOpen_Plot(bool priority) {
    auto& plots = priority ? _cachePriorityPlot : _cachePlot;
    if (plots.empty())
        return false;
    UIPlotOpenData data = std::move(plots.begin()->second);
    plots.erase(plots.begin());
    UIExtension::OpenUIForm(EUIFormType::UIPlot, std::move(data), true, false);
    return true;
}

void UIMainAutoOpenMgr::ClearPlayerNewLevel() {
    _cachePlayerLevel = 0;
    _isShowLevelUp = false;
    _isLevelUpOpen = false;
}

void UIMainAutoOpenMgr::KeepPendingPlayerLevel(int level) {
    if (level <= _pendingPlayerLevel)
        return;
    _pendingPlayerLevel = level;
    Settings().SetInt(PENDING_PLAYER_LEVEL, level);
    Settings().SaveSoon();
}

int UIMainAutoOpenMgr::StoredPendingLevel() {
    const int stored = Settings().GetInt(PENDING_PLAYER_LEVEL);
    return stored <= GameData::Instance().GetPlayerLevel() ? stored : 0;
}

int UIMainAutoOpenMgr::TakePendingPlayerLevel() {
    // A level whose dialog was never closed, a start ago or in a visit that ended while it showed.
    _pendingPlayerLevel = std::max(_pendingPlayerLevel, StoredPendingLevel());
    return std::exchange(_pendingPlayerLevel, 0);
}

int UIMainAutoOpenMgr::LevelUpToShow() const {
    // The dialog that shows holds its own level back; one gained meanwhile waits for its close. One that went without
    // its close let go of what it held: its level is still to come.
    if (_isLevelUpOpen && UIExtension::HasUIForm(EUIFormType::UIPlayerLevelUp))
        return _pendingPlayerLevel;
    return std::max({_cachePlayerLevel, _pendingPlayerLevel, StoredPendingLevel()});
}

int UIMainAutoOpenMgr::LevelUpStillToCome(RewardType type) const {
    const int level = LevelUpToShow();
    if (level < 1)
        return 0;
    int amount = 0;
    for (const RewardItem& reward : UIPlayerLevelUp::CounterRewards(level))
        amount += reward.type == type ? reward.cnt : 0;
    return amount;
}

void UIMainAutoOpenMgr::OnPlayerLevelUp(int level) {
    KeepPendingPlayerLevel(level);
    // While the dialog shows, the newer level waits for its close; in a level, it waits for home.
    if (!_isEntered || _isShowLevelUp || !SceneTransition::IsDressUpScene())
        return;
    SetPlayerNewLevel(std::max(_cachePlayerLevel, TakePendingPlayerLevel()));
    if (!ShowLevelUpOverTasks())
        DelayCheckAutoOpenDlg();
}

bool UIMainAutoOpenMgr::ShowLevelUpOverTasks() {
    if (!_isEntered || _isShowLevelUp || _cachePlayerLevel < 1 || !SceneTransition::IsDressUpScene() ||
        NewUserGuideManager::Instance().InGuide() || !AreTasksAloneInFront())
        return false;
    return CheckAutoOpen_LevelUp();
}

void UIMainAutoOpenMgr::OnLevelUpClosed() {
    ClearPlayerNewLevel();
    // Seen: the level waits no longer, neither here nor after a restart.
    Settings().Remove(PENDING_PLAYER_LEVEL);
    Settings().SaveSoon();
    if (_pendingPlayerLevel > 0)
        OnPlayerLevelUp(TakePendingPlayerLevel());
}

void UIMainAutoOpenMgr::CacheLimitGift(const S2C_LimitGiftUpdate& update) {
    for (const LimitGiftItemData& gift : update.giftlist())
        _cacheLimitGift.push_back(gift.id());
    if (!update.giftlist().empty() && !UiMgr::HasAnyLoadingUIForm())
        DelayCheckAutoOpenDlg();
}

bool UIMainAutoOpenMgr::OpenFunction(EGameFuncType function, EUIFormType form) {
    if (!GameFuncMgr::IsCanShowFunction(function) || !GameFuncMgr::TestOpenFunction(function, true))
        return false;
    CacheAutoOpenDlg(form);
    return true;
}

bool UIMainAutoOpenMgr::CheckAutoOpen_LevelUp() {
    if (_isShowLevelUp || _cachePlayerLevel < 1)
        return _isShowLevelUp;
    _isShowLevelUp = true;
    UIExtension::OpenUIForm(EUIFormType::UIPlayerLevelUp,
                            UIPlayerLevelUpData{_cachePlayerLevel, [] { Instance().OnLevelUpClosed(); }});
    CacheAutoOpenDlg(EUIFormType::UIPlayerLevelUp);
    return true;
}

bool UIMainAutoOpenMgr::CheckAutoOpen_ScoreGuide() {
    const int level = TableConfigHelper::GetScoreGuideShowLevel();
    if (level < 1 || !GameData::IsLevelProgressReached(level) || !UIScoreGuide::Show())
        return false;
    CacheAutoOpenDlg(EUIFormType::UIScoreGuide);
    return true;
}

bool UIMainAutoOpenMgr::CheckAutoOpen_SideFuncUnlock() {
    return GameFuncMgr::CheckAndTestOpenSideUnlockUI();
}

bool UIMainAutoOpenMgr::CheckAutoOpen_BtmFuncUnlock() {
    if (!GameFuncMgr::CheckAndTestOpenBtmUnlockUI())
        return false;
    CacheAutoOpenDlg(EUIFormType::UIMainBtmUnlock);
    return true;
}

bool UIMainAutoOpenMgr::CheckAutoOpen_FunctionalGuide() {
    if (_cacheFunctionalGuide.empty() || !NewUserGuideManager::Instance().CanStartFunctionalGuide())
        return false;
    const std::function<void()> start = std::move(_cacheFunctionalGuide.front().second);
    _cacheFunctionalGuide.erase(_cacheFunctionalGuide.begin());
    start();
    return true;
}

bool UIMainAutoOpenMgr::CheckAutoOpen_AdPreview() {
    if (!UIAdPreview::IsNeedAutoOpen() || !UIExtension::OpenUIForm(EUIFormType::UIAdPreview))
        return false;
    CacheAutoOpenDlg(EUIFormType::UIAdPreview);
    return true;
}

bool UIMainAutoOpenMgr::CheckAutoOpen_GiftNoAd() {
    const bool due = NoAdOfferTrigger::NeedFirstShow() || NoAdOfferTrigger::NeedSecondShow();
    return due && OpenFunction(EGameFuncType::GiftNoAd, EUIFormType::UIGiftNoAd);
}

bool UIMainAutoOpenMgr::CheckAutoOpen_LevelFeatureUnlock() {
    // Once a visit: not again when a win moves on to a level whose feature, or one that could not be saved before,
    // would then show over the win.
    if (_featureOffered || !UILevelFeatureUnlock::ShowUnlock())
        return false;
    _featureOffered = true;
    CacheAutoOpenDlg(EUIFormType::UILevelFeatureUnlock);
    return true;
}

bool UIMainAutoOpenMgr::CheckAutoOpen_DaySign() {
    if (Utils::InSameDay(_signOfferedAt) || !DaySignDataHelper::IsNeedAutoOpen() ||
        !OpenFunction(EGameFuncType::Sign, EUIFormType::UIDaySign))
        return false;
    _signOfferedAt = Utils::GetServerSeconds();
    return true;
}

bool UIMainAutoOpenMgr::CheckAutoOpen_Gifts() {
    struct Gift {
        EGameFuncType function;
        GiftDataHelper::AutoOpenTest isDue;
        EUIFormType form;
    };
    static constexpr Gift Gifts[] = {
        {EGameFuncType::GiftStarterPack, GiftDataHelper::IsNeedAutoOpenGiftStarterPack, EUIFormType::UIGiftStarterPack},
        {EGameFuncType::GiftNewPlayer, GiftDataHelper::IsNeedAutoOpenGiftNewPlayer, EUIFormType::UIGiftNewPlayer},
        {EGameFuncType::GiftDaily, GiftDataHelper::IsNeedAutoOpenGiftDaily, EUIFormType::UIGiftDaily},
        {EGameFuncType::GiftLuck, GiftDataHelper::IsNeedAutoOpenGiftLuck, EUIFormType::UIGiftLuck},
        {EGameFuncType::GiftTravelPack, GiftDataHelper::IsNeedAutoOpenGiftTravelPack, EUIFormType::UIGiftTravelPack},
    };
    return std::ranges::any_of(
        Gifts, [this](const Gift& gift) { return gift.isDue() && OpenFunction(gift.function, gift.form); });
}

bool UIMainAutoOpenMgr::CheckAutoOpen_LevelChestClaim() {
    const auto progress = GameData::Instance().GetScrewInfo();
    const int levelId = LevelChestHelper::GetLastChestLevel(false);
    if (!progress || !GiftDataHelper::IsCanShowLevelChest() || levelId < 1 || progress->levelid() != levelId + 1 ||
        Contains(progress->claimlevelchests(), levelId) || levelId == _chestOffered)
        return false;
    _chestOffered = levelId;
    // The chest's own form, not the claim popup, so that the popup's close leads to a delayed check.
    CacheAutoOpenDlg(EUIFormType::UILevelChest);
    UIExtension::OpenUIForm(EUIFormType::UILevelChestReward,
                            UILevelChestReward::Data{.levelId = levelId,
                                                     .isAuto = true,
                                                     .targetPath = UIMainFunc::EntryPath(EGameFuncType::LevelChest)});
    return true;
}

bool UIMainAutoOpenMgr::CheckAutoOpen_PiggyBank() {
    return PiggyBankDataHelper::IsCanShowPiggyBank() && PiggyBankDataHelper::IsNeedAutoOpenPiggyBank() &&
           OpenFunction(EGameFuncType::PiggyBank, EUIFormType::UIPiggyBank);
}

} // namespace GameLogic

#pragma once

#include "GameBase/SceneSingleton.h"
#include "GameLogic/Data/RewardItem.h"
#include "GameLogic/Data/UIPlotOpenData.h"
#include "GameProto/GenConfig/Enums.h"

#include <map>
#include <set>

namespace pb {
class S2C_LimitGiftUpdate;
}

namespace GameLogic {

/// Opens dialogs by itself, one at a time and in a fixed order, whenever nothing stands in front of the main screen or
/// the level. It checks when that screen has appeared and after a dialog has closed.
class UIMainAutoOpenMgr : public SceneSingleton<UIMainAutoOpenMgr> {
public:
    /// The screen has appeared. Forgets what was waiting, runs `onEnter`, and checks.
    void OnEnter(const std::function<void()>& onEnter = {});
    void OnExit();

    /// Opens the first dialog that is due, if the screen is free.
    void CheckAutoOpenDlg();
    /// The same half a second later, in place of any check that is pending.
    void DelayCheckAutoOpenDlg();

    /// The close of this form leads to the next check without the delay.
    void CacheAutoOpenDlg(EUIFormType formType) { _autoOpenDlgList.insert(formType); }

    /// Has `start` run once no guide is running and the screen is free. A guide that already waits keeps its place.
    void SetFunctionalGuideId(std::string guideId, std::function<void()> start);

    /// Announces the next new tab of the bottom bar; false when there is none. Not a step of the chain.
    bool CheckAutoOpen_BtmFuncUnlock();

    /// Queues a chapter's plot until the home screen is free; end plots (`priority`) go before start plots. A plot
    /// that waits already keeps its first data.
    void CachePlot(UIPlotOpenData openData, bool priority);
    /// Has the story list show this chapter's card unlocking.
    void SetUnlockChapter(int chapterId) { _cacheChapterId = chapterId; }

    /// Has the level-up dialog shown for this player level.
    void SetPlayerNewLevel(int level) { _cachePlayerLevel = level; }
    void ClearPlayerNewLevel();
    /// A player level gained. At home it is shown as soon as the screen is free; elsewhere, or when home is left
    /// before that, it waits for the next `OnEnter`, whose action hands it on with `TakePendingPlayerLevel`. Several
    /// levels gained meanwhile show once, as the last.
    void OnPlayerLevelUp(int level);
    /// The level that waits, or 0; it waits no longer. A gained level is kept in the settings too until its dialog
    /// closes, so that a quit before home showed it does not lose the dialog: this takes it back from there, unless it
    /// is above the player's level.
    int TakePendingPlayerLevel();
    /// The player level whose dialog is still to come, here or at the next visit, without taking it; 0 when none waits.
    /// A dialog that has opened holds its own level's coins back, so from then on it is not counted here.
    int LevelUpToShow() const;
    /// The coins or diamonds that the dialog of `LevelUpToShow` will fly in: granted already, and not yet shown.
    int LevelUpStillToCome(RewardType type) const;

    /// The tasks are on their way back, as while a finished task's change of idle plays: until then the chain opens
    /// nothing, since the tasks would open over it. A level that the task brought comes over them as they open, and
    /// the rest once they have closed; the release checks again, for when the tasks do not come. Holds nest: the chain
    /// waits for the last release.
    void HoldForTasks(bool held);

    /// Home came back from a level and the chain has not yet shown what this arrival brought (a level-up, a gift, a
    /// chest): Play nods a tap meanwhile rather than leaving under them. The wait ends at the first check that finds
    /// nothing left to open, or after `PlayWaitCap` seconds of home in front with nothing on its way to it.
    bool HoldsPlay();
    static constexpr double PlayWaitCap = 3.0;

    /// The limited gifts that were announced and are not finished, in the order of arrival.
    const std::vector<int>& CachedLimitGifts() const { return _cacheLimitGift; }
    /// Whether the chain counts the form as one that it opened.
    bool IsRecorded(EUIFormType formType) const { return _autoOpenDlgList.contains(formType); }
    void CacheLimitGift(const pb::S2C_LimitGiftUpdate& update);
    /// Every announcement of the gift; an id of 0 or less names none.
    void RemoveCacheLimitGift(int limitGiftId) {
        if (limitGiftId > 0)
            std::erase(_cacheLimitGift, limitGiftId);
    }

private:
    void Reset();
    void OnUIFormCloseHandler(EUIFormType formType);
    /// A level gained while the dialog showed has its own dialog next.
    void OnLevelUpClosed();
    /// Home is not free yet, or has just been covered: the wait of `HoldsPlay` counts afresh from now.
    void RestartPlayWait();
    /// Opens the level-up dialog over the tasks when they are all that stands in front of home, as they are when a
    /// task has brought the level: before the player goes on to another task or leaves home for a level, and before
    /// the coins that the level pays show uncounted. True when it opened.
    bool ShowLevelUpOverTasks();
    /// Has the level wait, here and in the settings.
    void KeepPendingPlayerLevel(int level);
    /// The level kept in the settings, when it is not above the player's level; else 0.
    static int StoredPendingLevel();

    // The steps. True ends the check.
    bool CheckAutoOpen_Story();
    bool CheckAutoOpen_Plot(bool priority);
    bool CheckAutoOpen_PriorityPlot() { return CheckAutoOpen_Plot(true); }
    bool CheckAutoOpen_NormalPlot() { return CheckAutoOpen_Plot(false); }
    bool CheckAutoOpen_LevelUp();
    bool CheckAutoOpen_ScoreGuide();
    bool CheckAutoOpen_SideFuncUnlock();
    bool CheckAutoOpen_FunctionalGuide();
    bool CheckAutoOpen_AdPreview();
    bool CheckAutoOpen_GiftNoAd();
    bool CheckAutoOpen_LevelFeatureUnlock();
    bool CheckAutoOpen_DaySign();
    bool CheckAutoOpen_Gifts();
    bool CheckAutoOpen_LevelChestClaim();
    bool CheckAutoOpen_PiggyBank();

    bool OpenFunction(EGameFuncType function, EUIFormType form);

    Lifetime _entered{this};
    Timer _delayedCheck;
    std::set<EUIFormType> _autoOpenDlgList;
    std::vector<std::pair<std::string, std::function<void()>>> _cacheFunctionalGuide;
    std::vector<int> _cacheLimitGift;
    std::map<int, UIPlotOpenData> _cachePlot;
    std::map<int, UIPlotOpenData> _cachePriorityPlot;
    int _cacheChapterId = 0;
    int _cachePlayerLevel = 0;
    bool _isShowLevelUp = false;
    /// The dialog that `_isShowLevelUp` asked for has opened.
    bool _isLevelUpOpen = false;
    int _pendingPlayerLevel = 0; ///< Outlives `Reset`, unlike the cached level.
    bool _isEntered = false;
    int _tasksHolding = 0;        ///< The holds of `HoldForTasks` not yet released.
    bool _enteredInLevel = false; ///< The last `OnEnter` was the level's.
    bool _holdsPlay = false;      ///< See `HoldsPlay`.
    double _playWaitEnds = 0;     ///< When the wait of `HoldsPlay` gives up, unless pushed on.

    // A refused claim stays due. Each is offered once a visit, or its dialog would come back for ever.
    int64_t _signOfferedAt = 0;
    int _chestOffered = 0;
    /// Whether a new feature was offered; one that could not be saved waits for the next visit.
    bool _featureOffered = false;
};

} // namespace GameLogic

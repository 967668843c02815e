#pragma once

#include "GameLogic/Data/RewardItem.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameProto/GenConfig/Enums.h"
#include "Platform/Core/Object.h"

#include <any>
#include <functional>

namespace Platform {
class UIFormLogic;
} // namespace Platform

namespace pb {
class Reward;
}

namespace GameLogic {
struct UIAlertData;
struct UINetErrTipData;
struct UISimpleRewardData;
} // namespace GameLogic

/// Common UI behaviour for callers that need not know the forms behind it. Any action may be empty.
namespace GameLogic::UiMgr {

using Action = std::function<void()>;

// Focus.

/// Whether nothing stands in front of the main screen or the level's top bar. The loading cover does not count.
bool IsFocusOnMainUI();
/// Whether a dialog or screen stands open in front of the main screen or the level's top bar (the loading cover does
/// not count), besides `besides` when it is given.
bool HasFormInFrontOfMainUI(const UIFormLogic* besides = nullptr);
bool HasAnyLoadingUIForm();
/// 0 when the form is not open.
int GetFormDepth(EUIFormType form);

/// While this is set, no dialog opens by itself.
void SetIsShowScoreGuide(bool isShowScoreGuide);
bool IsShowScoreGuide();

// The cover that blocks input while a request is under way.

inline constexpr float NoButton = -1;
inline constexpr float RequestTimeOut = 15;

/// The cover closes by itself after `durClose` seconds, and then runs `timeOutBlock`.
void ShowLoading(float durClose = RequestTimeOut, float durShowButton = NoButton, Action timeOutBlock = {},
                 bool transparent = false, float delayToLoadingSeconds = 0);
inline void ShowTransparentLoading(float durClose = RequestTimeOut, float durShowButton = NoButton,
                                   Action timeOutBlock = {}, bool transparent = true, float delayToLoadingSeconds = 0) {
    ShowLoading(durClose, durShowButton, std::move(timeOutBlock), transparent, delayToLoadingSeconds);
}
/// Also takes back a cover that is still loading or queued.
void CloseLoading();
bool IsLoading();

// The main screen.

void SetUIMainVisible(bool bIsVisible);
/// The main screen ignores taps for half a second.
void BlockUIMainWaitSecond();
/// The gate behind every play button: starts the next level, or says why it cannot. `cancelPlayAct` runs when lives
/// are missing; with no level left, neither action runs.
void TryPlayScrew(const Action& onCanPlay = {}, const Action& cancelPlayAct = {});
/// What takes the player from home into the level: the scene switch registers it (`Data/Wiring.h`).
void SetPlayLevel(std::function<void()> playLevel);

/// Hooks of the store and pass screens that this game has no use for.
inline void SetMapRayCasterEnable(bool bIsEnable) {}
inline void OpenUIMoreLive() {}

// Dialogs and toasts.

void ShowAlert(std::string msgStr, std::string titleStr, Action confirm = {}, Action close = {});
void ShowAlert(UIAlertData data);
/// "Not Saved": what the player did could not be written, most often for want of storage space, and nothing of it was
/// kept. `message` says what; OK runs `retry`, the close button `close`. A win that could not be saved and every claim
/// that could not (`NetworkManager::claimNotSaved`) show this one dialog.
void ShowNotSaved(std::string message, Action retry = {}, Action close = {});
/// Dropped while the tip is open.
void ShowNetErrTip(UINetErrTipData data);
/// Whether the form tells the player of something that failed, as "Not Saved" and the network's tips do: the player
/// must hear of it, whatever screen it came for.
bool TellsOfAFailure(EUIFormType form);
/// Asks before diamonds are spent, unless the player has waived the question under `funcKey` for today.
void ShowDiamondUseConfirm(const std::string& funcKey, int diamondCnt, Action onConfirm, Action onClose = {},
                           std::string contentMsg = {});
/// The floating ad needs no confirmation: `onConfirm` runs at once.
void ShowFloatAdsAlert(const Action& onConfirm, const Action& onClose = {});

void Toast(std::string_view msg);
/// Toasts the translation of `key`.
void ToastKey(std::string_view key);

/// `msg` with {0} filled in. Throws when it is empty.
template <class Argument>
void Toast(std::string_view msg, const Argument& argument) {
    if (msg.empty())
        throw Error("Format is invalid.");
    Toast(LocalizationSet::FormatString(msg, argument));
}

/// Both tell the player when the answer is yes.
bool IsLessCoin(int costCoin);
bool IsLessDiamondWithJumpShop(int costDiamondCount);

// Rewards. With nothing to show, the close action runs at once.

void OpenUISimpleReward(const pb::Reward& rewardBody, Action onCloseAction = {});
void OpenUISimpleReward(std::vector<RewardItem> rewards, Action onCloseAction = {});
void OpenUISimpleReward(UISimpleRewardData openData);
void FlyReward(const pb::Reward& reward, Action onFinish = {});

// Lifting items of the main screen above a dialog. Lifts nest: "hide" and "recover" go back to the lift before,
// "remove" drops them all.

void HighlightUiItem(bool isHighLight, EHighLightType highLightType, int sortOrder, std::any data = {});
void HideAllHighLightUiItem();
void RecoverHighLightUiItem(EHighLightType highLightType);
void RemoveAllHighLightUiItem();
void RemoveHighLightUiItem(EHighLightType highLightType);

// Lives, coins and diamonds that are granted but still in the air.

/// The top bar shows `count` less until `PlayTopViewDelayAddAni`.
void AddTopViewDelayAddReward(RewardType rewardType, int count);
/// Counts the held-back amount in; with a time of 0, at once.
void PlayTopViewDelayAddAni(RewardType rewardType, float playTime);
/// A count-in of `PlayTopViewDelayAddAni` is under way: a counter hidden now would come back showing more.
bool IsTopViewCountingIn(RewardType rewardType);
/// Holds `count` back on the top bars for a flight that a screen will make later, beside what a dialog in sight holds
/// back and counts in meanwhile, as the win panel's rewards wait while its chest flies: until `ReleaseTopViewLater`, or
/// until the owner ends. A second hold of the owner's replaces its first.
void HoldTopViewForLater(Owner owner, RewardType rewardType, int count);
void ReleaseTopViewLater(Owner owner, RewardType rewardType);
/// Names what a screen still to come will fly in of its own accord, beyond the holds above: home's level-up, whose
/// coins are granted with the level, wherever it was gained.
void SetTopViewStillToCome(std::function<int(RewardType)> stillToCome);
/// What every counter of coins or diamonds leaves out until a flight brings it: the holds for later flights and what
/// a screen still to come will fly in. A dialog in sight holds back its own beside this.
int TopViewStillToCome(RewardType rewardType);

} // namespace GameLogic::UiMgr

/*
 * Gives game code short calls for common interface tasks: the loading cover, alerts, toasts,
 * rewards, highlights and the counters of the top bars. Dialogs go through `UIExtension`, while
 * requests to the main screen, highlights and top bars are sent as events. What must outlast a
 * call, such as the loading form's id and the amounts held back from the top bars, lives in one
 * state object per run. Callbacks may be empty in most places and are then skipped.
 */
#include "GameLogic/Framework/UiMgr/UiMgr.h"

#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Data/UIEventArgs.h"
#include "GameLogic/Data/Wiring.h"
#include "GameLogic/Framework/Common/CurrencyDialogs.h"
#include "GameLogic/Framework/Common/MessageDialogs.h"
#include "GameLogic/Framework/Common/UIAlert.h"
#include "GameLogic/Framework/Common/UILoading.h"
#include "GameLogic/Framework/Common/UIToast.h"
#include "GameLogic/Framework/Forms/UGuiForm.h"
#include "GameLogic/Framework/Reward/UISimpleReward.h"
#include "GameLogic/Framework/Reward/UISimpleRewardFly.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameMain/Constant.h"
#include "GameMain/GameModule.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Core/Time.h"
#include "Platform/Framework/UIComponent.h"

#include <map>

namespace GameLogic::UiMgr {
namespace {

PerRun<std::function<void()>> playLevel;

constexpr float ToastSeconds = 1;

// An amount that one owner keeps out of a top bar. It counts only while the owner is alive, so an
// owner that goes away without releasing it does not hold it forever.
struct HeldForLater {
    Owner owner;
    RewardType type = RewardType::Unknown;
    int count = 0;
};

struct State {
    /// What the last ShowLoading got back from the form manager.
    std::optional<int> loadingSerialId;
    bool isShowScoreGuide = false;
    std::vector<HeldForLater> heldForLater;
    // Asked anew on each `TopViewStillToCome`; while unset it adds nothing.
    std::function<int(RewardType)> stillToCome;
    /// Until when, in game seconds, the top bars count in the coins and the diamonds.
    std::map<RewardType, double> countingInUntil;
};
PerRun<State> state;

// The main screen, the loading cover and the screw top bar never count as being in front, nor does
// a disabled form.
bool TakesFocus(const Ref<UIFormLogic>& form) {
    const auto type = static_cast<EUIFormType>(form->Form()->uiType);
    return form->Enabled() && type != EUIFormType::UIMain && type != EUIFormType::UILoading &&
           type != EUIFormType::UIScrewTopBar;
}

void Run(const Action& action) {
    if (action)
        action();
}

} // namespace

bool IsFocusOnMainUI() {
    const std::vector<Ref<UIFormLogic>> forms = GameModule::UI().GetAllLoadedUIForms();
    // With no form loaded at all the answer is false, as there is no main screen to have the
    // focus. `HasFormInFrontOfMainUI` is false in that case too, so the two are not exact
    // opposites.
    return !forms.empty() && std::ranges::none_of(forms, TakesFocus);
}

bool HasFormInFrontOfMainUI(const UIFormLogic* besides) {
    // With `besides` null no form is left out.
    return std::ranges::any_of(GameModule::UI().GetAllLoadedUIForms(),
                               [&](const Ref<UIFormLogic>& form) { return form.Get() != besides && TakesFocus(form); });
}

bool HasAnyLoadingUIForm() {
    return !GameModule::UI().GetAllLoadingUIFormSerialIds().empty();
}

int GetFormDepth(EUIFormType form) {
    const Ref<UGuiForm> open = UIExtension::GetUIForm(form);
    // A result of 0 can mean a form that is not open as well as one at depth 0.
    return open ? open->Depth() : 0;
}

void SetIsShowScoreGuide(bool isShowScoreGuide) {
    state->isShowScoreGuide = isShowScoreGuide;
}

bool IsShowScoreGuide() {
    return state->isShowScoreGuide;
}

void ShowLoading(float durClose, float durShowButton, Action timeOutBlock, bool transparent,
                 float delayToLoadingSeconds) {
    UILoadingData data{durClose, durShowButton, std::move(timeOutBlock), transparent, delayToLoadingSeconds};
    // When nothing opens because the cover is already loading or open, the earlier id is kept, so
    // `CloseLoading` can still use it.
    if (const std::optional<int> serialId = UIExtension::OpenUIForm(EUIFormType::UILoading, std::move(data)))
        state->loadingSerialId = serialId;
}

void CloseLoading() {
    UIComponent& ui = GameModule::UI();
    // The cover may be waiting in the queue, loading or open, and each state needs its own
    // removal. Left in the queue, it would appear after the caller had closed it.
    std::erase_if(ui.CacheUIInfo(),
                  [](const SingleUIInfo& queued) { return queued.uiType == static_cast<int>(EUIFormType::UILoading); });
    // Taking the id out as it is read keeps a second call from using it again.
    if (const std::optional<int> serialId = std::exchange(state->loadingSerialId, std::nullopt))
        ui.TryRemoveLoadingUIForm(*serialId);
    UIExtension::TryCloseUIFrom(EUIFormType::UILoading);
}

bool IsLoading() {
    const Ref<UGuiForm> cover = UIExtension::GetUIForm(EUIFormType::UILoading);
    // A cover that is still loading or queued does not count, nor does an open one whose node is
    // inactive.
    return cover && cover->GetNode().ActiveInHierarchy();
}

void SetUIMainVisible(bool bIsVisible) {
    GameEvent::Send(Events::UIMainVisibleEvent, bIsVisible);
}

void BlockUIMainWaitSecond() {
    GameEvent::Send(Events::UIMainBlockWaitSeconds);
}

void TryPlayScrew(const Action& onCanPlay, const Action& cancelPlayAct) {
    // When no level is left, neither action runs; the player only gets the toast.
    if (GameData::Instance().NoMoreLevel()) {
        ToastKey("level/comingsoon_toast");
    } else if (GameData::Instance().CanStartLevel()) {
        // The caller's action runs before the level starts, so it can still prepare or close
        // things.
        Run(onCanPlay);
        // The function to play a level is set from elsewhere, so the wiring is asked for before it
        // is read.
        Wiring::EnsureWired();
        if (*playLevel)
            (*playLevel)();
    } else {
        UIExtension::OpenUIForm(EUIFormType::UIMoreLive);
        // Runs as soon as the dialog for more lives has been asked for, without waiting for the
        // player's answer to it.
        Run(cancelPlayAct);
    }
}

void SetPlayLevel(std::function<void()> play) {
    *playLevel = std::move(play);
}

void ShowAlert(std::string msgStr, std::string titleStr, Action confirm, Action close) {
    UIAlertData data;
    data.MsgText = std::move(msgStr);
    data.TitleText = std::move(titleStr);
    data.ConfirmAction = std::move(confirm);
    data.CloseAction = std::move(close);
    data.AlertMode = UIAlertMode::TEXT_CONFIRM_CLOSE;
    ShowAlert(std::move(data));
}

void ShowAlert(UIAlertData data) {
    // One that has been answered makes way, or a retry that fails while it scales out would lose its alert.
    if (const auto alert = UIExtension::GetUIForm<UIAlert>(EUIFormType::UIAlert); alert && !alert->Data())
        UIExtension::CloseUIForm(*alert);
    // An alert still waiting for its answer was not closed above; whether this one then opens
    // beside it depends on `AllowMultiInstance` in the row.
    UIExtension::OpenUIForm(EUIFormType::UIAlert, std::move(data));
}

void ShowNotSaved(std::string message, Action retry, Action close) {
    ShowAlert(std::move(message), LocalizationSet::FormatStringByKey("level/save_failed_title"), std::move(retry),
              std::move(close));
}

void ShowNetErrTip(UINetErrTipData data) {
    if (!UIExtension::HasUIForm(EUIFormType::UINetErrTip))
        UIExtension::OpenUIForm(EUIFormType::UINetErrTip, std::move(data));
}

bool TellsOfAFailure(EUIFormType form) {
    return form == EUIFormType::UIAlert || form == EUIFormType::UINetErrTip || form == EUIFormType::UINoNetWorkTip ||
           form == EUIFormType::UILoginFailed;
}

void ShowDiamondUseConfirm(const std::string& funcKey, int diamondCnt, Action onConfirm, Action onClose,
                           std::string contentMsg) {
    // Without a key neither action runs, so a caller must pass one to get any answer.
    if (funcKey.empty())
        return;
    // A player who ticked the box today has agreed in advance: the purchase goes on at once, with
    // no dialog.
    if (DontShowAgain::IsTickedToday(funcKey)) {
        Run(onConfirm);
        return;
    }
    // The diamond count appears only in this default text; a caller's own text has to name the
    // price itself.
    if (contentMsg.empty())
        contentMsg = LocalizationSet::FormatStringByKey("diaconfirm_content", diamondCnt);
    UIExtension::OpenUIForm(EUIFormType::UIDiamondUseConfirm,
                            UIDiamondUseConfirmData{LocalizationSet::FormatStringByKey("diaconfirm_title"),
                                                    std::move(contentMsg),
                                                    LocalizationSet::FormatStringByKey("comm_confirm"),
                                                    std::move(onConfirm), std::move(onClose), funcKey});
}

void ShowFloatAdsAlert(const Action& onConfirm, const Action&) {
    Run(onConfirm);
}

void Toast(std::string_view msg) {
    UIToast::Show(std::string(msg), ToastSeconds);
}

void ToastKey(std::string_view key) {
    Toast(LocalizationSet::FormatStringByKey(key));
}

bool IsLessCoin(int costCoin) {
    // True means that the coins do not suffice, and by then the dialog and the toast have been
    // asked for. Calling this just to look would show them as well.
    if (GameData::IsCoinFull(costCoin))
        return false;
    UIExtension::OpenUIForm(EUIFormType::UIMoreCoin);
    ToastKey("comm_nocoin");
    return true;
}

bool IsLessDiamondWithJumpShop(int costDiamondCount) {
    if (GameData::IsDiamondFull(costDiamondCount))
        return false;
    ToastKey("comm_nogem");
    return true;
}

void OpenUISimpleReward(const pb::Reward& rewardBody, Action onCloseAction) {
    OpenUISimpleReward(CounterExtension::ToRewardItems(rewardBody), std::move(onCloseAction));
}

void OpenUISimpleReward(std::vector<RewardItem> rewards, Action onCloseAction) {
    OpenUISimpleReward(UISimpleRewardData::Create(std::move(rewards), std::move(onCloseAction)));
}

void OpenUISimpleReward(UISimpleRewardData openData) {
    // With nothing to show, the closing action runs at once, so a caller that continues from it is
    // not left waiting.
    if (openData.RewardList.empty())
        return Run(openData.OnCloseAction);
    // This needs the list before the opening below moves the data away.
    UISimpleReward::HoldCountersBack(openData.RewardList);
    UIExtension::OpenUIForm(EUIFormType::UISimpleReward, std::move(openData));
}

void FlyReward(const pb::Reward& reward, Action onFinish) {
    UIExtension::OpenUIForm(EUIFormType::UISimpleRewardFly, UISimpleRewardFlyData{reward, std::move(onFinish)});
}

void HighlightUiItem(bool isHighLight, EHighLightType highLightType, int sortOrder, std::any data) {
    // The false after the sort order tells hiding or showing from removal; `RemoveHighLightUiItem`
    // sends true there.
    GameEvent::Send(Events::UIHighLightEvent, {isHighLight, highLightType, sortOrder, false, std::move(data)});
}

void HideAllHighLightUiItem() {
    RecoverHighLightUiItem(EHighLightType::All);
}

void RecoverHighLightUiItem(EHighLightType highLightType) {
    HighlightUiItem(false, highLightType, 0);
}

void RemoveAllHighLightUiItem() {
    RemoveHighLightUiItem(EHighLightType::All);
}

void RemoveHighLightUiItem(EHighLightType highLightType) {
    GameEvent::Send(Events::UIHighLightEvent, {false, highLightType, 0, true, {}});
}

void AddTopViewDelayAddReward(RewardType rewardType, int count) {
    // A count of zero or less sends nothing.
    if (count > 0)
        GameEvent::Send(Events::AddDelayAddTopViewRes, {rewardType, count});
}

void PlayTopViewDelayAddAni(RewardType rewardType, float playTime) {
    double& until = state->countingInUntil[rewardType];
    // Overlapping animations keep the later end. One of 2 seconds begun at 10 ends at 12; another
    // of 0.5 begun at 11 would end at 11.5, so 12 stays. The time is stored before the event goes
    // out, so its listeners already see the new end.
    until = std::max(until, Time::Now() + playTime);
    GameEvent::Send(Events::PlayDelayAddTopViewResAni, {rewardType, playTime});
}

bool IsTopViewCountingIn(RewardType rewardType) {
    // Looking up with `find` adds no entry for a type that never counted in.
    const auto until = state->countingInUntil.find(rewardType);
    return until != state->countingInUntil.end() && Time::Now() < until->second;
}

void HoldTopViewForLater(Owner owner, RewardType rewardType, int count) {
    // A new hold replaces the owner's earlier one for the type: 5 and then 3 leave 3, not 8. A
    // count of 0 only releases.
    ReleaseTopViewLater(owner, rewardType);
    if (count > 0)
        state->heldForLater.push_back({owner, rewardType, count});
}

void ReleaseTopViewLater(Owner owner, RewardType rewardType) {
    std::erase_if(state->heldForLater, [&](const HeldForLater& held) {
        // Holds of owners that are gone are swept out here as well, whatever their type.
        return !held.owner.IsAlive() || (held.owner == owner && held.type == rewardType);
    });
}

void SetTopViewStillToCome(std::function<int(RewardType)> stillToCome) {
    state->stillToCome = std::move(stillToCome);
}

int TopViewStillToCome(RewardType rewardType) {
    int sum = state->stillToCome ? state->stillToCome(rewardType) : 0;
    for (const HeldForLater& held : state->heldForLater) {
        // Owners are checked again because the sweep runs only on a hold or a release. If the
        // callback gives 10 and live owners hold 5 and 3, the sum is 18.
        if (held.type == rewardType && held.owner.IsAlive())
            sum += held.count;
    }
    return sum;
}

} // namespace GameLogic::UiMgr

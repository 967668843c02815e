/*
 * Takes a form through its openings and hands each step on to the parts found below it. `OnInit`
 * gathers the parts once, `OnBeforeOpen` renews what belongs to one opening, and `OnClose` cancels
 * `_opening`, the owner under which the page-end timer and the fades run. Taps are governed by the
 * canvas group: a form that the player did not ask for is deaf until `FirePageEnd`, and one that
 * fades out is deaf from the start of the fade.
 */
#include "GameLogic/Framework/Forms/UGuiForm.h"

#include "GameLogic/Framework/Forms/FormPart.h"
#include "GameLogic/Framework/UIExtension/LayoutHelpers.h"
#include "GameLogic/Framework/UIExtension/UIDepth.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameMain/Constant.h"
#include "GameMain/GameModule.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbDRUIForm.h"
#include "GameProto/GenConfig/TbSound.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Core/Error.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Ui/Canvas.h"

namespace GameLogic {
namespace {

// Seconds from the opening to the page end, unless a subclass cancels the timer and calls
// `FirePageEnd` itself, as `ScalingDialog` does.
constexpr float PageEndDelay = 0.05f;

} // namespace

EUIFormType UGuiForm::FormType() const {
    // Reads as 0 while the logic has no form yet.
    return static_cast<EUIFormType>(Form() ? Form()->uiType : 0);
}

bool UGuiForm::IsOpen() const {
    return Form() && GameModule::UI().HasUIForm(Form()->serialId);
}

int UGuiForm::Depth() const {
    return _cachedCanvas->SortingOrder();
}

void UGuiForm::Close(bool ignoreFade) {
    if (!IsOpen())
        return;
    StopAllCoroutines();
    // The fade was started under `_opening` and is stopped through its own handle. A second
    // `Close` during a fade-out therefore ends that fade, then closes at once or begins a new one.
    _fade.Stop();
    if (ignoreFade) {
        CloseNow();
    } else {
        StopTakingTaps();
        _fade = Coroutine::Start(_opening, CloseCo(FadeTime));
    }
}

void UGuiForm::CloseWithSound(bool ignoreFade) {
    SoundHelper::PlayIconClick();
    Close(ignoreFade);
}

Task<> UGuiForm::CloseCo(float duration) {
    co_await UIExtension::FadeToAlpha(_canvasGroup, 0, duration);
    CloseNow();
}

void UGuiForm::CloseNow() {
    Guarded(this, [this] { UIExtension::CloseUIForm(*this); });
}

void UGuiForm::Describe(Fields& fields) {
    fields.Method("Close", this, &UGuiForm::CloseFromTemplate);
    fields.Method("CloseWithSound", this, &UGuiForm::CloseWithSoundFromTemplate);
}

void UGuiForm::OnInit(const UserData& userData) {
    UIFormLogic::OnInit(userData);
    Node& node = GetNode();
    _cachedCanvas = node.GetOrAddComponent<Platform::Canvas>();
    _cachedCanvas->SetOverrideSorting(true);
    _canvasGroup = node.GetOrAddComponent<Platform::CanvasGroup>();
    node.GetOrAddComponent<GraphicRaycaster>();
    // Inactive nodes are included, because a part such as `RunCover` waits inactive in the
    // template and still needs its `OnOpen`.
    for (const Ref<FormPart>& part : GetComponentsInChildren<FormPart>(Inactive::Include)) {
        // The parts of a form nested in this one belong to that form and would otherwise be run
        // twice.
        if (part->GetComponentInParent<UGuiForm>() == this)
            _parts.push_back(part);
    }
    for (const Ref<FormPart>& part : _parts)
        part->OnInit(userData);
}

void UGuiForm::OnBeforeOpen() {
    // Must come before `OnOpen`, whose overrides already write to the renewed state.
    RenewOpeningStates();
    for (const Ref<FormPart>& part : _parts) {
        part->RenewOpeningStates();
        // Its own owner, so that two parts that listen alike are two listeners.
        part->_opening = std::make_unique<Lifetime>(Owner(_opening));
    }
}

void UGuiForm::OnAfterClose() {
    ForgetClosingStates();
    for (const Ref<FormPart>& part : _parts)
        part->ForgetClosingStates();
}

void UGuiForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    for (const Ref<FormPart>& part : _parts)
        part->OnUpdate(elapseSeconds, realElapseSeconds);
}

void UGuiForm::OnOpen(const UserData& userData) {
    // An override may have closed the form before it called this.
    if (!IsOpen())
        return;
    StopAllCoroutines();
    UIFormLogic::OnOpen(userData);
    BeginChangeBGMusic();
    _pageEnd = Timer::After(_opening, PageEndDelay, [this] { FirePageEnd(); });
    // A form opened by the game ignores taps for the first 0.05 s, or until a dialog's panel is in
    // place; one opened by the player's tap answers at once.
    _deafUntilPageEnd = !Form()->askedByPlayer;
    _canvasGroup->SetInteractable(!_deafUntilPageEnd);
    // Whatever keeps an open form from taking taps is a wait, such as the one until its page end: a tap then shows it
    // was seen.
    _canvasGroup->SetSignsRefusedTaps(true);
    _canvasGroup->SetAlpha(EnableOpenFadeInAnim() ? 0 : 1);
    if (EnableOpenFadeInAnim())
        _fade = Coroutine::Start(_opening, UIExtension::FadeToAlpha(_canvasGroup, 1, FadeTime));
    GameEvent::Send(Events::UGUIFormOpen, FormType());
    for (const Ref<FormPart>& part : _parts)
        part->OnOpen(userData);
}

Owner UGuiForm::OpeningOf(const Component& part) {
    const Ref<UGuiForm> form = part.GetComponentInParent<UGuiForm>();
    return form ? form->Opening() : Owner(part);
}

void UGuiForm::OnClose(bool isShutdown, const UserData& userData) {
    // Comes first, so that no timer or fade of this opening acts on a form that is closing.
    _opening.Cancel();
    *_closesAtQuit = isShutdown;
    UIFormLogic::OnClose(isShutdown, userData);
    NetworkManager::RemoveAllEvent(this);
    // When the game quits, nobody must take the close for the player's and go on to the next step.
    if (!isShutdown) {
        GameEvent::Send(Events::UGUIFormClose, FormType());
        UIExtension::ServeQueue();
    }
    for (const Ref<FormPart>& part : _parts)
        part->OnClose(isShutdown, userData);
}

Owner FormPart::Opening() const {
    // `_opening` is empty until the form's first `OnBeforeOpen`; until then the form's own opening
    // stands in.
    return _opening ? Owner(*_opening) : UGuiForm::OpeningOf(*this);
}

void UGuiForm::OnClosed() {
    EndCHangeBGMusic();
    GameEvent::Send(Events::UGUIFormCloseEnd, FormType());
}

void UGuiForm::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
    // Group depth 2 and form depth 3 give 2 * `UGuiGroupHelper::DepthFactor` + 3 * `DepthFactor`.
    // Nested canvases get the same number, whatever they had before, except those with a
    // `StopCanvasUpdateNode`.
    const int order = uiGroupDepth * UGuiGroupHelper::DepthFactor + depthInUIGroup * DepthFactor;
    for (const auto& canvas : GetComponentsInChildren<Platform::Canvas>(Inactive::Include)) {
        if (!canvas->GetComponent<StopCanvasUpdateNode>())
            canvas->SetSortingOrder(order);
    }
    // Refreshed after the canvases, once the new order is in place.
    for (const Ref<UIDepth>& depth : GetComponentsInChildren<UIDepth>())
        depth->Refresh(false);
    for (const Ref<UIEffectDepth>& depth : GetComponentsInChildren<UIEffectDepth>())
        depth->Refresh();
    GameEvent::Send(Events::UGUIFormDepthChanged, FormType());
}

void UGuiForm::BeginChangeBGMusic() {
    const DRUIForm* row = UIExtension::FindRow(FormType());
    if (!row || row->UISound.empty())
        return;
    const DRSound* music =
        TableMgr::Table().TbSound().FindFirst([row](const DRSound& sound) { return sound.AssetKey == row->UISound; });
    // Remembers whether this form really pushed music, so that `EndCHangeBGMusic` takes off only
    // what was put on. A row with an id of 0 counts as none.
    _pushedMusic = music && music->Id > 0;
    if (_pushedMusic)
        SoundHelper::OpenPlayerSound(music->Id);
}

void UGuiForm::EndCHangeBGMusic() {
    // Clearing the flag as it is read makes a second call do nothing.
    if (std::exchange(_pushedMusic, false))
        SoundHelper::ClosePlayerSound();
}

std::string UGuiForm::GetLocalize(std::string_view localizeKey) const {
    // A key of blanks alone is not looked up and comes back unchanged, blanks included.
    return Trim(localizeKey).empty() ? std::string(localizeKey) : LocalizationSet::FormatStringByKey(localizeKey);
}

void UGuiForm::UiAttachTimer(Timer& timer, float duration, std::function<void()> onComplete,
                             std::function<void(float)> onUpdate, bool isLooped, bool useRealTime) {
    std::exchange(timer, {}).Cancel();
    // Called right away and also handed to the timer, so `onComplete` must bear running before
    // `duration` has passed.
    if (onComplete)
        onComplete();
    // Owned by the opening, so the timer ends with the close.
    timer = Timer::Start(_opening, {duration, std::move(onComplete), std::move(onUpdate), isLooped, useRealTime});
}

void UGuiForm::FirePageEnd() {
    // A subclass may call this before the timer is due; without the cancel the page end would be
    // sent twice.
    CancelPageEnd();
    *_finishedOpening = true;
    // Taps are given back only if the form was still waiting for them. `StopTakingTaps` clears the
    // flag, so a page end that comes during a close leaves the form deaf.
    if (std::exchange(_deafUntilPageEnd, false))
        _canvasGroup->SetInteractable(true);
    GameEvent::Send(Events::UGUIFormOpenEnd, FormType());
}

bool UGuiForm::IsLeaving() const {
    // A form can be deaf for two reasons, and the flag tells them apart: set, it waits for its
    // page end; clear, it is on its way out.
    return !_deafUntilPageEnd && !_canvasGroup->Interactable();
}

void UGuiForm::StopTakingTaps() {
    _deafUntilPageEnd = false;
    _canvasGroup->SetInteractable(false);
    // A tap during the close is no longer answered with a sign, as there is no wait left to show.
    _canvasGroup->SetSignsRefusedTaps(false);
}

REGISTER_COMPONENT(UGuiForm);

} // namespace GameLogic

/*
 * Runs the loading screen's bar, tips and buttons. BeginShowSlider stores the finish action and
 * starts the bar, Update moves it on, and SetDataReady lifts the limit that holds it back; near
 * the end the action is taken out and run. ShowPlay swaps the bar for a button with an action of
 * its own. Flags decide what Update does, so pausing is only a matter of clearing one.
 */
#include "GameLogic/Procedure/Launcher/UIGameBackground.h"

#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Procedure/Launcher/LoadText.h"
#include "GameLogic/Procedure/Launcher/UILoadMgr.h"
#include "GameLogic/SDK/RemoteConfigManager.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameMain/DeploymentSettings.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Host/Shell.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

// Seconds for a whole bar, while there is still something to wait for and once there is not.
constexpr float SlowFillSeconds = 10;
constexpr float FastFillSeconds = 1;
/// How long the remote configuration may keep the bar slow.
constexpr float RemoteConfigPatience = 6;
// Slightly above 0.8, so the percentage, which is cut to a whole number, reads 80: 80.01 becomes
// 80.
constexpr float FillWithoutData = 0.8001f;
constexpr float FillShownAsFull = 0.97f;
// Above FillShownAsFull, so the bar can be drawn full shortly before the finish action runs; at
// the fast rate the gap lasts 0.02 seconds.
constexpr float FillFinished = 0.99f;

constexpr float TipSeconds = 3;
constexpr int TipCount = 4;

PerRun<Ref<UIGameBackground>> instance;

} // namespace

Ref<UIGameBackground> UIGameBackground::Instance() {
    return *instance;
}

void UIGameBackground::Describe(Fields& fields) {
    fields("rootCanvasObj", _rootCanvasObj)("feedBackObj", _feedBackObj)("playRootObj", _playRootObj);
    fields("slider", _slider)("sliderFill", _sliderFill)("sliderTipText", _sliderTipText);
    fields("loadingText", _loadingText)("loadingPercentText", _loadingPercentText)("linkText", _linkText);
    fields.Method("OnClickPlayBtn", this, &UIGameBackground::OnClickPlayBtn);
    fields.Method("OnClickFeedBackBtn", this, &UIGameBackground::OnClickFeedBackBtn);
}

void UIGameBackground::OnAwake() {
    // The first screen to wake becomes the instance, and a later one does not replace it.
    if (!*instance)
        *instance = this;
    ShowBg(false);
}

void UIGameBackground::ShowBg(bool isShowLoadingText) {
    // This clears the data-ready flag, so SetDataReady has to come after ShowBg; called before, it
    // is lost and the bar stops at 80%.
    ResetData();
    ResetUI();
    if (isShowLoadingText)
        ShowLoadingText();
}

void UIGameBackground::HideBg() {
    _rootCanvasObj->SetActive(false);
    _isUpdateSliderTipText = false;
    HideFeedBack();
}

void UIGameBackground::ResetData() {
    _isDataReady = _isUpdateSlider = _isUpdateSliderTipText = false;
    // The fill and the stored actions are kept: ReStartSlider resets the first and HideSlider
    // drops the others.
    _timePassed = 0;
}

void UIGameBackground::ResetUI() {
    if (_sliderTipText)
        _sliderTipText->GetNode().SetActive(true);
    _playRootObj->SetActive(false);
    _loadingText->GetNode().SetActive(false);
    SetSliderVisible(false);
    HideFeedBack();
    _rootCanvasObj->SetActive(true);
}

void UIGameBackground::ShowLoadingText() {
    _loadingText->SetText(LoadText::Instance().Label_Loading());
    _loadingText->GetNode().SetActive(true);
}

void UIGameBackground::HideLoadingText() {
    _loadingText->GetNode().SetActive(false);
}

void UIGameBackground::ShowFeedBack() {
    // Without an address to write to, the button would lead nowhere.
    if (_feedBackObj)
        _feedBackObj->SetActive(!Deployment().supportAddress.empty());
}

void UIGameBackground::HideFeedBack() {
    if (_feedBackObj)
        _feedBackObj->SetActive(false);
}

void UIGameBackground::BeginShowSlider(std::function<void()> sliderRunFinish) {
    // Replaces an earlier action that has not run yet; that one is then never called.
    _sliderRunFinished = std::move(sliderRunFinish);
    ReStartSlider();
    RandomSliderTipText();
    _loadingText->GetNode().SetActive(false);
    // Not sooner: the links read the deployment settings, whose faults are the launch step's to report.
    _linkText->SetActive(true);
}

void UIGameBackground::ReStartSlider() {
    // The data-ready flag is left alone, so a bar restarted after the data came can run to its
    // end. The patience for the remote configuration is counted anew from here.
    _timePassed = _fill = 0;
    ShowFill(0);
    ResumeSlider();
    SetSliderVisible(true);
}

void UIGameBackground::HideSlider() {
    _isUpdateSlider = _isUpdateSliderTipText = false;
    _sliderRunFinished = _onClickPlayAction = nullptr;
    SetSliderVisible(false);
}

void UIGameBackground::ShowPlay(std::function<void()> onClickPlayAction) {
    // HideSlider drops this action too, so it must not be called between here and the click.
    _onClickPlayAction = std::move(onClickPlayAction);
    SetSliderVisible(false);
    if (_sliderTipText)
        _sliderTipText->GetNode().SetActive(false);
    _playRootObj->SetActive(true);
}

void UIGameBackground::OpenLegalLink(const std::string& link) {
    // The names are those that LegalText writes into its links; another name opens nothing.
    if (link == "YSZC")
        OpenUrl(Deployment().privacyUrl);
    else if (link == "EULA")
        OpenUrl(Deployment().termsUrl);
}

void UIGameBackground::Update() {
    if (_isUpdateSlider)
        UpdateSlider();
    // The tips have a flag of their own, so they keep changing while PauseSlider holds the bar.
    if (_isUpdateSliderTipText && (_tipTotalTime += Time::Delta()) >= TipSeconds) {
        _tipTotalTime = 0;
        RandomSliderTipText();
    }
}

void UIGameBackground::UpdateSlider() {
    _timePassed += Time::Delta();
    const bool remoteConfigLoaded = RemoteConfigManager::Instance().RemoteConfigFetchFinished();
    const bool consentFinished = AdManager::Instance().IsConsentFlowFinished();
    // With the data ready from the start and no remote configuration, six seconds at the slow rate
    // fill 0.6 and the remaining 0.39 takes about 0.4 seconds. With both there, the whole bar
    // takes about one second.
    const bool mayHurry = _isDataReady && (_timePassed >= RemoteConfigPatience || remoteConfigLoaded);
    _fill += Time::Delta() / (mayHurry ? FastFillSeconds : SlowFillSeconds);
    // Without the data the fill stays at 0.8001, below FillFinished, so the finish action cannot
    // run.
    _fill = std::min(_fill, _isDataReady ? 1 : FillWithoutData);
    // The consent flow affects only what is drawn: until it has finished, the real fill is shown
    // instead of 100%.
    ShowFill(_fill >= FillShownAsFull && consentFinished ? 1 : _fill);
    if (_fill < FillFinished)
        return;
    // The flag is cleared and the action taken out before the call, so the action may itself call
    // BeginShowSlider without its new state being wiped afterwards.
    _isUpdateSlider = false;
    if (const auto finished = std::exchange(_sliderRunFinished, nullptr))
        finished();
}

void UIGameBackground::ShowFill(float fill) {
    _sliderFill->SetFillAmount(fill);
    _loadingPercentText->SetText(fmt::format("{}%", static_cast<int>(fill * 100)));
}

void UIGameBackground::SetSliderVisible(bool visible) {
    _slider->SetActive(visible);
    _loadingPercentText->GetNode().SetActive(visible);
}

void UIGameBackground::RandomSliderTipText() {
    if (_sliderTipText)
        _sliderTipText->SetKey(fmt::format("loadingtips_{}", Random::Cosmetic().Range(1, TipCount + 1)));
}

void UIGameBackground::OnClickPlayBtn() {
    _playRootObj->SetActive(false);
    SoundHelper::PlayIconClick();
    // Taken out first, so it runs once per ShowPlay and may store a new action while it runs.
    if (const auto play = std::exchange(_onClickPlayAction, nullptr))
        play();
}

void UIGameBackground::OnClickFeedBackBtn() {
    UILoadMgr::Show(UIDefine::UINativeFeedBack);
}

REGISTER_COMPONENT(UIGameBackground);

} // namespace GameLogic

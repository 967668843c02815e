/*
 * Moves an ad bubble along four anchors and turns a tap on it into a confirmation dialog whose
 * answers go back to FloatAdsManager. The manager calls Show, which picks the bubble's content and
 * starts the DoBezierMove coroutine; a flight that runs to its end passes through OnFinished and
 * so starts the manager's pause. IsRuning tells the manager's check that a bubble is out, while
 * _flight lets a late callback see that its own flight was cancelled. Form and scene events change
 * just the layer and camera, not the flight.
 */
#include "GameLogic/FloatAds/FloatAds.h"

#include "GameBase/GameEvent.h"
#include "GameLogic/Anim/BezierHelper.h"
#include "GameLogic/FloatAds/FloatAdsManager.h"
#include "GameLogic/Framework/Common/UIAlert.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Guide/NewUserGuideManager.h"
#include "GameLogic/Manager/SceneTransition.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameMain/Constant.h"
#include "Platform/Render/Camera.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"

#include <numeric>

namespace GameLogic {
namespace {

/// Points of a leg's curve: the ends of five even steps, the start left out.
constexpr int LegSegments = 5;
/// How far a leg's curve is bent from the straight way: one world unit, in canvas units.
constexpr float BendUnits = 100;

} // namespace

// FloatAds

void FloatAds::Describe(Fields& fields) {
    fields("AdsTrans", _adsTrans)("StartPos", _startPos)("MiddleR", _middleR)("MiddleL", _middleL)("EndPos", _endPos);
    fields("canvas", _canvas)("inMapCamera", _inMapCamera)("dragMapCamera", _dragMapCamera);
    fields("gift", _gift)("reward", _reward);
    fields.Method("OnBtnClick", this, &FloatAds::OnBtnClick);
}

void FloatAds::OnStart() {
    // A dialog may already stand open when the level's bubble comes in (opened while the scene was being built, or
    // before it): the bubble then starts beneath the screens, as that dialog's opening would have put it there.
    ChangeLayer(!UiMgr::HasFormInFrontOfMainUI());
    // Registering also hides the bubble, so it stays out of sight until the manager's check calls
    // Show.
    FloatAdsManager::Instance().SetFloatAds(this);
    GameEvent::AddEventListener(Events::UGUIFormOpen, this, &FloatAds::OnFormOpen);
    GameEvent::AddEventListener(Events::UGUIFormClose, this, &FloatAds::OnFormClose);
    GameEvent::AddEventListener(Events::TriggerSceneTransition, this, &FloatAds::OnSceneTransition);
}

void FloatAds::OnDestroy() {
    // Unregisters just itself: if another bubble has registered in the meantime, that one stays in
    // place.
    if (const Ref<FloatAdsManager> manager = FloatAdsManager::IfMade(); manager && manager->FloatAdsPanel() == this)
        manager->SetFloatAds({});
    CancelFlight();
}

void FloatAds::Show() {
    GetNode().SetActive(true);
    ShowWhatItPays();
    StartFloat();
}

void FloatAds::ShowWhatItPays() {
    // An empty result also covers statistics that have not arrived yet; the gift then stands in
    // for the reward.
    const std::optional<RewardItem> known = FloatAdsManager::Instance().KnownReward();
    if (_gift)
        _gift->SetActive(!known);
    if (!_reward)
        return;
    _reward->GetNode().SetActive(known.has_value());
    if (known)
        _reward->SetDataProvider(*known);
}

void FloatAds::Hide() {
    GetNode().SetActive(false);
    if (_adsTrans)
        Tweens::Kill(_adsTrans);
    // Lets the manager's check consider a new bubble, which still has to wait out the interval
    // since the last finish time.
    IsRuning = false;
}

void FloatAds::StartFloat() {
    const DRFloatAdsConfig* config = FloatAdsManager::GetConfig();
    if (!config)
        return;
    // Must come before the start: the coroutine copies _flight when it begins, and two flights at
    // once would pull the same node along two paths.
    CancelFlight();
    Coroutine::Start(_tokenSource, DoBezierMove(_adsTrans, static_cast<float>(config->FlyDuration)));
    IsRuning = true;
}

void FloatAds::CancelFlight() {
    _tokenSource.Cancel();
    // The last leg ends in a tween callback that is not tied to _tokenSource, so cancelling the
    // timers does not disown it; the changed count does.
    ++_flight;
}

void FloatAds::ChangeLayer(bool show) {
    const int layer = show ? FloatAdsLayer::DragMapUI : FloatAdsLayer::InMapUI;
    // The canvas camera is left alone too when the layer already matches.
    if (GetNode().Layer() == layer)
        return;
    GetNode().SetLayerRecursively(layer);
    // A canvas on the screen is drawn by its camera alone, so it goes with the camera that sees its layer.
    for (const Ref<Camera>& camera : {_dragMapCamera, _inMapCamera}) {
        if (_canvas && camera && camera->Sees(layer)) {
            _canvas->SetWorldCamera(camera);
            break;
        }
    }
}

void FloatAds::OnBtnClick() {
    if (NewUserGuideManager::Instance().InGuide())
        return;
    ClickAds();
}

void FloatAds::ClickAds() {
    UiMgr::ShowFloatAdsAlert([this] { ConfirmCallback(); }, [this] { CancelCallback(); });
}

void FloatAds::ConfirmCallback() {
    // The finish time is written when the ad grants its reward, not here. That grant also sets the
    // click time, which selects the WhenClick interval.
    FloatAdsManager::Instance().PlayAds();
    Hide();
}

void FloatAds::CancelCallback() {
    // Stops the coroutine before hiding, so no later leg starts. CancelAds then starts the pause
    // at once, and as Show was followed by a click time of 0, the NotClick interval applies.
    CancelFlight();
    Hide();
    FloatAdsManager::Instance().CancelAds();
}

void FloatAds::OnFinished() {
    Hide();
    // Starts the pause from the end of the flight. The check needs more than the interval to have
    // passed, so with a pause of 60 the next bubble can fly from second 61.
    FloatAdsManager::Instance().FlyOver();
}

void FloatAds::StartLeg(Ref<Node> target, Vec2 from, Vec2 to, Vec2 bend, float seconds) {
    // With ends (0, 0) and (0, 400) and a bend of (100, 0), the control point is (100, 200). A
    // zero bend leaves it on the straight line between the ends.
    const Vec2 control = (from + to) * 0.5f + bend;
    Tweens::LocalPath(target, BezierHelper::GetCubicBeizerList(from, control, to, LegSegments), seconds)
        .SetEase(Ease::InOutQuad);
}

Task<> FloatAds::DoBezierMove(Ref<Node> target, float totalSeconds) {
    const int flight = _flight;
    target->SetLocalPosition(_startPos->LocalPosition());
    // Undoes the deactivation that ends a completed flight; Show activates the component's own
    // node, not this target.
    target->SetActive(true);
    Tweens::Kill(target);

    // The anchors share the bubble's parent, so their local positions are the path's points.
    const std::array<Vec2, 4> anchors{_startPos->LocalPosition(), _middleR->LocalPosition(), _middleL->LocalPosition(),
                                      _endPos->LocalPosition()};
    // Lengths are measured straight from anchor to anchor, not along the bent curve.
    std::array<float, 3> lengths{};
    for (std::size_t leg = 0; leg < lengths.size(); ++leg)
        lengths[leg] = glm::length(anchors[leg + 1] - anchors[leg]);
    // The floor keeps the division below defined when all anchors coincide. With lengths 300, 100
    // and 100 and a flight of 10 seconds, the legs take 6, 2 and 2 seconds.
    const float total = std::max(std::accumulate(lengths.begin(), lengths.end(), 0.0f), 1e-3f);
    const auto legSeconds = [&](std::size_t leg) { return lengths[leg] / total * totalSeconds; };
    // The first two legs bend across the picture's depth, which a flat scene does not show; the last bends sideways.
    const std::array<Vec2, 3> bends{Vec2(0), Vec2(0), Vec2(BendUnits, 0)};

    StartLeg(target, anchors[0], anchors[1], bends[0], legSeconds(0));
    co_await Delay(legSeconds(0));
    // The wait and the tween have the same length but need not end in the same frame. Whatever
    // remains of the old leg is dropped, and the next one starts from its anchor rather than from
    // where the bubble happens to be.
    Tweens::Kill(target);
    StartLeg(target, anchors[1], anchors[2], bends[1], legSeconds(1));
    co_await Delay(legSeconds(1));
    Tweens::Kill(target);
    // Written out instead of calling StartLeg, which returns nothing to attach the completion
    // callback to.
    const Vec2 control = (anchors[2] + anchors[3]) * 0.5f + bends[2];
    Tweens::LocalPath(target, BezierHelper::GetCubicBeizerList(anchors[2], control, anchors[3], LegSegments),
                      legSeconds(2))
        .SetEase(Ease::InOutQuad)
        .OnComplete([this, target, flight] {
            // Without this test, the callback of a cancelled flight could hide a newer flight's
            // bubble and restart the pause.
            if (flight != _flight)
                return;
            Tweens::Kill(target);
            target->SetPosition(_startPos->Position());
            target->SetActive(false);
            OnFinished();
        });
}

void FloatAds::OnFormOpen(EUIFormType form) {
    if (std::ranges::find(_whiteList, form) == _whiteList.end())
        ChangeLayer(false);
}

void FloatAds::OnFormClose(EUIFormType) {
    // One closed form is not enough: the bubble stays beneath the screens until the main UI has
    // the focus and no loading form is left.
    if (UiMgr::IsFocusOnMainUI() && !UiMgr::HasAnyLoadingUIForm())
        ChangeLayer(true);
}

void FloatAds::OnSceneTransition(ESceneType) {
    if (SceneTransition::IsMergeScene())
        ChangeLayer(false);
}

REGISTER_COMPONENT(FloatAds);

// UIFloatAdsAlert

void UIFloatAdsAlert::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("uiToggle", _uiToggle);
    fields.Method("OnConfirm", this, &UIFloatAdsAlert::OnConfirm);
    fields.Method("OnCloseButton", this, &UIFloatAdsAlert::OnCloseButton);
}

void UIFloatAdsAlert::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    const auto* data = DataAs<UIFloatAdsAlertData>(userData);
    // Without its data the dialog has no choices to offer, so it closes and runs neither action.
    if (!data) {
        Close();
        return;
    }
    _shown->data = *data;
    // Shows the remembered tick without raising a change. Later changes are stored as they happen,
    // so the tick counts whichever button closes the dialog.
    _uiToggle->SetIsOnWithoutNotify(DontShowAgain::IsTickedToday(SaveKey));
    _uiToggle->onValueChanged.Connect(Opening(), [](bool isOn) { DontShowAgain::Store(SaveKey, isOn); });
}

void UIFloatAdsAlert::OnConfirm() {
    SoundHelper::PlayIconClick();
    // Copied before Close, so the call does not depend on what _shown holds once the opening has
    // ended. The action runs with the dialog already told to close.
    const auto action = _shown->data ? _shown->data->ConfirmAction : nullptr;
    Close();
    if (action)
        action();
}

void UIFloatAdsAlert::OnCloseButton() {
    SoundHelper::PlayIconClick();
    const auto action = _shown->data ? _shown->data->CloseAction : nullptr;
    Close();
    if (action)
        action();
}

REGISTER_COMPONENT(UIFloatAdsAlert);

} // namespace GameLogic

/*
 * Scales a dialog's panel in and out around the base form's open and close. `OnOpen` builds a
 * sequence that the subclass fills in `AppendScaleIn`, and its completion leads to
 * `FinishOpening`. `Close` kills that sequence and plays one filled in `AppendScaleOut`; the base
 * form closes only at its end, in `FinishClosing`. Between these steps the flags in `_shown` tell
 * a late or repeated call how far this opening has got.
 */
#include "GameLogic/Framework/Forms/BaseDialog.h"

#include "GameLogic/Camera/CameraHelper.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "Platform/Core/Time.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"

namespace GameLogic {
namespace {

// Shares of the resting scale: with a `DlgScale` of 0.9 the panel swells to 0.972 in 0.2 s, then
// settles at 0.9 in another 0.1 s.
constexpr float Overshoot = 1.08f;
constexpr float SwellSeconds = 0.2f;
constexpr float SettleSeconds = 0.1f;

Task<> RunAfter(float delay, std::function<void()> action) {
    co_await Delay(delay);
    action();
}

} // namespace

void ScalingDialog::Describe(Fields& fields) {
    UGuiForm::Describe(fields);
    fields("DlgScale", DlgScale)("IsPlayPopupSound", IsPlayPopupSound)("IsPlayScaleAni", IsPlayScaleAni);
    fields("ScaleTarget", ScaleTarget)("NodArea", _nodArea);
}

Ref<Node> ScalingDialog::GetScaleTarget() const {
    if (ScaleTarget)
        return ScaleTarget;
    const Ref<Node> panel = GetNode().Find("Panel");
    return panel ? panel : Ref<Node>(GetNode());
}

void ScalingDialog::DelayAction(float delay, std::function<void()> action) {
    // `UGuiForm::OnOpen` stops all coroutines, so an action delayed before that base call is
    // dropped.
    StartCoroutine(RunAfter(delay, std::move(action)));
}

void ScalingDialog::OnInit(const UserData& userData) {
    UGuiForm::OnInit(userData);
    const Ref<Node> dim = _nodArea ? _nodArea : GetNode().Find("Dim");
    if (!dim)
        return;
    // Where the dim or what holds it takes taps already, such as a dialog that any tap closes, that stays as it is.
    for (Ref<Node> node = dim; node; node = node == &GetNode() ? nullptr : node->Parent()) {
        // The walk goes up to the form's own node and includes it; one click handler on the way is
        // enough to leave the dim without a nod button.
        if (!node->GetComponents<IPointerClickHandler>().empty())
            return;
    }
    const Ref<Button> button = dim->AddComponent<Button>();
    button->SetTransition(PressTransition::None);
    button->onClick.Connect(this, [this] { Nod(); });
}

bool ScalingDialog::Nod() {
    const Ref<Node> target = GetScaleTarget();
    // With the form's own node as target there is no separate panel to nod, so the tap counts as
    // not answered.
    if (IsClosing() || target == &GetNode())
        return false;
    // Drawn only, so that it rides on the panel's scale as that pops in.
    target->GetOrAddComponent<TapNod>()->Play();
    return true;
}

bool ScalingDialog::OnRefusedTap() {
    return Nod();
}

void ScalingDialog::OnOpen(const UserData& userData) {
    // Noted before the base opens, because a part or a listener may close the dialog from inside
    // that call, and `Close` compares this frame with its own.
    _shown->openedInFrame = Time::Frame();
    UGuiForm::OnOpen(userData);
    // The base has just set a timer for the page end. A dialog's page end comes from
    // `FinishOpening` instead, when the panel is in place.
    CancelPageEnd();
    BeforeScaleAnimation(userData);
    // Called through a copy: the action may close the dialog, and `Close` empties `OnOpenAction`,
    // which would destroy the function while it runs.
    if (const auto action = OnOpenAction)
        action();
    if (!IsOpen())
        return;

    const Ref<Node> target = GetScaleTarget();
    if (IsPlayScaleAni) {
        // `userData` is captured by value, as the sequence completes long after this call has
        // returned.
        _sequence = Tweens::Sequence(Opening()).OnComplete([this, userData] { FinishOpening(userData); });
        AppendScaleIn(_sequence, target, userData);
        target->SetLocalScale(0);
        FadeDim(1);
    } else {
        target->SetLocalScale(1);
        FinishOpening(userData);
    }
    if (IsPlayPopupSound)
        SoundHelper::PlayDialogPopupSound();
}

void ScalingDialog::FinishOpening(const UserData& userData) {
    // Set before the page end is sent, so its listeners already read `AnimationFinish()` as true.
    // One of them may close the dialog; during a scale-out `IsOpen()` still holds, hence the
    // second test on `closing`.
    _shown->animationFinish = true;
    FirePageEnd();
    if (IsOpen() && !_shown->closing)
        AfterScaleAnimation(userData);
}

void ScalingDialog::Close(bool ignoreFade) {
    if (!IsOpen() || std::exchange(_shown->closing, true))
        return;
    OnOpenAction = {};
    StopTakingTaps();
    // The opening's tweens must not go on driving the same scale and alpha as the closing ones.
    _sequence.Kill();
    const bool unseen = !Available() || _shown->openedInFrame == Time::Frame();
    if (unseen || !IsPlayScaleAni || _shown->unscaled)
        return FinishClosing(ignoreFade || unseen);
    _sequence = Tweens::Sequence(Opening()).OnComplete([this, ignoreFade] { FinishClosing(ignoreFade); });
    AppendScaleOut(_sequence, GetScaleTarget());
    FadeDim(0);
}

void ScalingDialog::CloseUnscaled() {
    // A close already under way is left as it is, and its scale-out plays to the end.
    if (!_shown->closing)
        _shown->unscaled = true;
    Close(true);
}

void ScalingDialog::FinishClosing(bool ignoreFade) {
    // Emptied before it runs, so an action that leads back here cannot run twice.
    if (const auto action = std::exchange(*OnCloseAction, {}))
        Guarded(this, action);
    UGuiForm::Close(ignoreFade);
}

// Call it after the scale tweens are appended: the fade takes the sequence's length at that
// moment, 0.3 s for a `BaseDialog`. A fade in starts from 0, a fade out from the present alpha, so
// closing at 0.4 goes from 0.4 to 0.
void ScalingDialog::FadeDim(float alpha) {
    const Ref<Node> dim = GetNode().Find("Dim");
    const auto group = dim ? dim->GetComponent<Platform::CanvasGroup>() : nullptr;
    if (!group)
        return;
    if (alpha > 0)
        group->SetAlpha(0);
    const auto show = [group](float value) { group->SetAlpha(value); };
    _sequence.Insert(0, Tweens::Value(group, group->Alpha(), alpha, _sequence.Duration(), show)
                            .SetEase(alpha > 0 ? Ease::OutQuad : Ease::InQuad));
}

void BaseDialog::AppendScaleIn(const Sequence& sequence, Ref<Node> target, const UserData&) {
    sequence.Append(Tweens::Scale(target, Overshoot * DlgScale, SwellSeconds))
        .Append(Tweens::Scale(target, DlgScale, SettleSeconds));
}

void BaseDialog::AppendScaleOut(const Sequence& sequence, Ref<Node> target) {
    // A close that cuts into the opening skips this and swells from the scale reached so far,
    // without a jump.
    if (AnimationFinish())
        target->SetLocalScale(DlgScale);
    sequence.Append(Tweens::Scale(target, Overshoot * DlgScale, SwellSeconds))
        .Append(Tweens::Scale(target, 0.0f, SettleSeconds));
}

void FlyDialog::Describe(Fields& fields) {
    ScalingDialog::Describe(fields);
    fields("ShowFlyDuration", ShowFlyDuration)("CloseFlyDuration", CloseFlyDuration);
}

void FlyDialog::AppendScaleIn(const Sequence& sequence, Ref<Node> target, const UserData& userData) {
    if (!_localPosition) {
        // Without `FlyDialogArgs` the screen point (0, 0) is used. The point is converted into the
        // parent's space, since that is what the local position is measured in; the panel's
        // resting place there is (0, 0).
        const auto* args = DataAs<FlyDialogArgs>(userData);
        _localPosition = CameraHelper::ScreenToLocal_2D(*target->Parent(), args ? args->Position : Vec2(0));
    }
    target->SetLocalPosition(*_localPosition);
    sequence.Append(Tweens::Scale(target, DlgScale, ShowFlyDuration))
        .Join(Tweens::LocalMove(target, Vec2(0), ShowFlyDuration));
}

void FlyDialog::AppendScaleOut(const Sequence& sequence, Ref<Node> target) {
    // The joined move runs alongside the scaling. If no scale-in has recorded a point, the panel
    // shrinks towards its resting place.
    sequence.Append(Tweens::Scale(target, 0.0f, CloseFlyDuration))
        .Join(Tweens::LocalMove(target, _localPosition.value_or(Vec2(0)), CloseFlyDuration));
}

// `ScalingDialog` is abstract, so only the two concrete kinds are registered.
REGISTER_COMPONENT(BaseDialog);
REGISTER_COMPONENT(FlyDialog);

} // namespace GameLogic

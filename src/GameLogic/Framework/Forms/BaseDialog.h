#pragma once

#include "GameLogic/Framework/Forms/UGuiForm.h"
#include "Platform/Tween/Tween.h"
#include "Platform/Ui/EventSystem.h"

namespace GameLogic {

/// What the two kinds of dialog share: a panel that is scaled in on open and out on close. A child named "Dim" with a
/// canvas group fades along with it.
///
/// Every `Close` closes, and only the first counts; from then on the dialog takes no taps. One that is closed in the
/// frame of its opening is never seen. A tap on the dim (`NodArea`), where it takes no tap of its own, makes the panel
/// nod; so does a tap that the dialog refuses for a moment, where no control of its own shows that.
class ScalingDialog : public UGuiForm, public Platform::IRefusedTapHandler {
public:
    /// Runs on every open; cleared when a close starts.
    std::function<void()> OnOpenAction;
    /// Runs once the panel is gone, just before the form closes; each opening starts without one.
    PerOpening<std::function<void()>> OnCloseAction{this};

    /// True once the panel is in place.
    bool AnimationFinish() const { return _shown->animationFinish; }
    bool IsClosing() const { return _shown->closing; }

    void Close(bool ignoreFade = true) override;
    /// Closes at once, this opening without the scale-out whatever `IsPlayScaleAni` says.
    void CloseUnscaled();

    /// Fields: DlgScale, IsPlayPopupSound, IsPlayScaleAni, ScaleTarget.
    void Describe(Fields& fields) override;
    /// A tap that the dialog refuses for a moment, where no control of its own shows that, makes the panel nod.
    bool OnRefusedTap() override;

protected:
    void OnInit(const UserData& userData) override;
    /// The panel nods, so that the player sees that a tap that did nothing was taken. Returns whether it did.
    bool Nod();
    void OnOpen(const UserData& userData) override;

    virtual void BeforeScaleAnimation(const UserData& userData) {}
    /// The place to start what needs the panel at rest. It does not run for a dialog that is closed before that.
    virtual void AfterScaleAnimation(const UserData& userData) {}

    /// `ScaleTarget`, else the child "Panel", else the dialog's own node.
    Ref<Node> GetScaleTarget() const;

    /// Runs the action after the delay, unless the dialog closes or hides first.
    void DelayAction(float delay, std::function<void()> action);

    /// The panel's resting scale.
    float DlgScale = 1;
    bool IsPlayPopupSound = true;
    bool IsPlayScaleAni = true;
    Ref<Node> ScaleTarget;

private:
    virtual void AppendScaleIn(const Sequence& sequence, Ref<Node> target, const UserData& userData) = 0;
    virtual void AppendScaleOut(const Sequence& sequence, Ref<Node> target) = 0;

    void FadeDim(float alpha);
    void FinishOpening(const UserData& userData);
    void FinishClosing(bool ignoreFade);

    struct Shown {
        std::int64_t openedInFrame = -1;
        bool animationFinish = false;
        bool closing = false;
        bool unscaled = false;
    };

    Sequence _sequence;
    PerOpening<Shown> _shown{this};
    /// Where a tap beside the panel makes it nod; the child "Dim" unless the template names another.
    Ref<Node> _nodArea;
};

/// The base of popups: the panel pops in with a little overshoot, and out the same way.
class BaseDialog : public ScalingDialog {
private:
    void AppendScaleIn(const Sequence& sequence, Ref<Node> target, const UserData& userData) override;
    void AppendScaleOut(const Sequence& sequence, Ref<Node> target) override;
};

struct FlyDialogArgs {
    /// In screen pixels.
    Vec2 Position{0};
    /// For the concrete dialog.
    Platform::UserData UserData;
};

/// A dialog that grows out of a point of the screen and shrinks back into it. The point of its first opening holds for
/// all later ones.
class FlyDialog : public ScalingDialog {
public:
    /// Fields: ShowFlyDuration, CloseFlyDuration, and those of `ScalingDialog`.
    void Describe(Fields& fields) override;

protected:
    float ShowFlyDuration = 0.5f;
    float CloseFlyDuration = 0.3f;

private:
    void AppendScaleIn(const Sequence& sequence, Ref<Node> target, const UserData& userData) override;
    void AppendScaleOut(const Sequence& sequence, Ref<Node> target) override;

    std::optional<Vec2> _localPosition;
};

} // namespace GameLogic

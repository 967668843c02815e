#pragma once

#include "GameBase/Namespaces.h"
#include "GameLogic/Framework/Forms/PerOpening.h"
#include "GameProto/GenConfig/Enums.h"
#include "Platform/Framework/UIForm.h"

namespace Platform {
class Canvas;
class CanvasGroup;
} // namespace Platform

namespace GameLogic {

class FormPart;

/// The base of every screen and popup: a sorting canvas, a group alpha, the form events, music of its own, and closing.
/// Its route listeners are removed when it closes, and its `PerOpening` members are made afresh before each opening,
/// and those `Forgotten::AtClose` once its close has run; so are those of its parts (`FormPart`), which it hands its
/// life and its opening. docs/UI.md tells how to add one.
class UGuiForm : public UIFormLogic, public OpeningStates {
public:
    /// Sorting orders between two neighbouring forms of a group.
    static constexpr int DepthFactor = 10;
    static constexpr float FadeTime = 0.3f;

    EUIFormType FormType() const;
    /// False from the moment the form manager has closed it.
    bool IsOpen() const;

    /// True from the moment the form announces that it has finished opening (`UGUIFormOpenEnd`): a dialog once its
    /// panel is in place, a page shortly after its open. From then on it has taken the screen and takes its taps.
    bool HasFinishedOpening() const { return *_finishedOpening; }
    /// True once a close has begun: from then on the form takes no taps.
    bool IsLeaving() const;

    /// The sorting order of the form's canvas.
    int Depth() const;
    Ref<Platform::Canvas> Canvas() const { return _cachedCanvas; }
    Ref<Platform::CanvasGroup> CanvasGroup() const { return _canvasGroup; }

    /// Closes at once, or after fading out. Does nothing to a form that is closed.
    void Close(bool ignoreFade = true) override;
    void CloseWithSound(bool ignoreFade = true);

    /// Offers templates `Close` and `CloseWithSound`, both without the fade.
    void Describe(Fields& fields) override;

    /// The opening of the form that holds `part`, for what a part of a form sets off that must end with the form's
    /// opening, such as a claim (`NetworkManager::SendClaim`); `part` itself when no form holds it.
    static Owner OpeningOf(const Component& part);

protected:
    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;
    void OnClosed() override;
    /// Hands the frame to the parts; an override calls it.
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) override;

    virtual bool EnableOpenFadeInAnim() const { return false; }
    virtual void BeginChangeBGMusic();
    virtual void EndCHangeBGMusic();

    /// A blank key is its own translation.
    virtual std::string GetLocalize(std::string_view localizeKey) const;

    /// Replaces `timer` by one that belongs to this opening of the form: the close ends it. `onComplete` also runs at
    /// once, so that a countdown shows its first value.
    virtual void UiAttachTimer(Timer& timer, float duration, std::function<void()> onComplete,
                               std::function<void(float)> onUpdate = {}, bool isLooped = false,
                               bool useRealTime = false);

    /// Owns what must end when the form closes: tweens, timers, coroutines and event listeners.
    Owner Opening() const { return _opening; }
    /// True from the start of a close that the game's quitting makes until that close has run: what the form would
    /// set off as it closes (an action of its data, say) does not run then.
    bool ClosesAtQuit() const { return *_closesAtQuit; }

    /// Announces that the form has finished opening, now instead of shortly after the open. A form that the game opened
    /// by itself, not at the player's tap, takes taps only from then on: one that comes while it appears was meant
    /// for what lay under it.
    void FirePageEnd();
    void CancelPageEnd() { _pageEnd.Cancel(); }
    /// From a close on, the form takes no taps.
    void StopTakingTaps();

private:
    /// Makes every `PerOpening` member afresh.
    void OnBeforeOpen() final;
    /// Forgets those that are `Forgotten::AtClose`.
    void OnAfterClose() final;

    Task<> CloseCo(float duration);
    void CloseNow();
    void CloseFromTemplate() { Close(true); }
    void CloseWithSoundFromTemplate() { CloseWithSound(true); }

    std::vector<Ref<FormPart>> _parts;
    Ref<Platform::Canvas> _cachedCanvas;
    Ref<Platform::CanvasGroup> _canvasGroup;
    Lifetime _opening{this};
    Coroutine _fade;
    Timer _pageEnd;
    bool _deafUntilPageEnd = false;
    PerOpening<bool> _finishedOpening{this};
    PerOpening<bool> _closesAtQuit{this, Forgotten::AtClose};
    bool _pushedMusic = false;
};

} // namespace GameLogic

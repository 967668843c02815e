#pragma once

#include "GameLogic/Framework/Forms/FormPart.h"
#include "GameLogic/Framework/Forms/UGuiForm.h"
#include "GameProto/Network/NetworkManager.h"

namespace Platform {
class Animator;
}

namespace GameLogic {

/// A panel of the main screen: a part of the form that holds it (`FormPart`), whose listeners and timers end with the
/// form's opening.
class UIMainChildrenBase : public FormPart {
protected:
    /// Runs `refresh` after each successful reply of the route, until the main screen closes.
    template <class Reply>
    void RefreshOn(RouteType route, std::function<void()> refresh) {
        NetworkManager::AddEvent(route, Opening(), [refresh = std::move(refresh)](const Reply& reply) {
            if (reply.errcode() == 0)
                refresh();
        });
    }

    /// Hides the groups while the compulsory guide runs and shows them afterwards.
    void HideDuringMustGuide(std::vector<Ref<CanvasGroup>> groups);
    /// Fully visible and taking taps.
    static void ShowGroups(const std::vector<Ref<CanvasGroup>>& groups);
};

/// The panel that holds the top bar, which is a part of the form too.
class UIMainTop : public UIMainChildrenBase {
public:
    void OnOpen(const UserData& userData) override;
    void Describe(Fields& fields) override;

private:
    Ref<CanvasGroup> _canvasGroup;
};

/// The home screen: a shell around its panels. Others show, hide and block it through `UiMgr`.
class UIMain : public UGuiForm {
public:
    /// Plays the exit animation, then runs `action` and closes the form.
    void CloseFunc(std::function<void()> action);
    void PlayMainAnim(bool isEnter);

    void Describe(Fields& fields) override;

protected:
    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;

private:
    Task<> FinishOpening();
    /// At each opening, while the player looks at home: the sprites of the screens that its buttons open.
    void DecodeEntriesAhead();
    void OnUIMainVisibleEventHandler(bool bIsVisible);
    void OnUIMainBlockWaitSeconds();
    void OnDayChanged();
    void RefuseTouches();

    Ref<Animator> _animator;

    Timer _allowTouches;
    /// False while it is hidden or leaving: then nothing may switch touches back on.
    bool _isShown = false;
};

} // namespace GameLogic

#pragma once

#include "GameLogic/Framework/Forms/BaseDialog.h"
#include "GameLogic/Manager/GameFuncMgr.h"

namespace Platform {
class Button;
class Image;
class SkeletonAnimation;
class Text;
} // namespace Platform

namespace GameLogic {

/// Announces a new entry of the main screen's columns: its padlock shakes off, and on a tap its icon flies to its
/// place. A pointer at the entry follows. It opens with a `FuncUnlockData`.
class UIMainFuncUnlock : public UGuiForm, public Platform::IRefusedTapHandler {
public:
    /// Tells the framework what to prepare ahead of an opening: its opening sound. Once a run, from the list of
    /// registrations (`Data/Wiring.h`).
    static void RegisterAhead();

    void Describe(Fields& fields) override;
    /// Before its close takes a tap, the new entry's icon nods, and so does the hint to tap once it shows.
    bool OnRefusedTap() override;

protected:
    bool EnableOpenFadeInAnim() const override { return true; }
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;

private:
    void RefreshView();
    void PlayAnim();
    void AnimCallback();
    void ClickCloseBtnEvent();
    void FinishFlight(bool entryExists);

    Ref<Node> _titleRect;
    Ref<Node> _featureMask;
    Ref<Node> _lockIcon;
    Ref<Node> _featureIconRect;
    Ref<Image> _featureIconBg;
    Ref<Image> _featureIconImg;
    Ref<Button> _closeBtn;
    Ref<Platform::CanvasGroup> _closeCG;
    Ref<Node> _unlockEffect;
    Ref<Text> _tipTxt;
    Ref<Node> _starObj;

    PerOpening<std::optional<FuncUnlockData>> _data{this, Forgotten::AtClose};
};

/// Announces a new tab of the bottom bar, and closes by itself. It opens with a `FuncUnlockData`.
class UIMainBtmUnlock : public BaseDialog {
public:
    /// As the other popup's.
    static void RegisterAhead();

    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;

private:
    Task<> DoAnimation(FuncUnlockData data);
    Task<> FlyTo(Ref<Node> tab);

    Ref<SkeletonAnimation> _unLockAnim;
    Ref<Node> _iconRootObj;
    Ref<Image> _iconImg;
    Ref<Text> _nameText;
    Ref<Node> _flyRect;
};

} // namespace GameLogic

#pragma once

#include "GameLogic/Framework/Forms/BaseDialog.h"

namespace Platform {
class Camera;
class Canvas;
class Toggle;
} // namespace Platform

namespace GameLogic {

class UIRewardBase;

/// The render layers of the floating bubble: one that the level's camera draws beneath the screens, and one that a
/// camera of its own draws above them.
namespace FloatAdsLayer {
inline constexpr int InMapUI = 22;
inline constexpr int DragMapUI = 29;
} // namespace FloatAdsLayer

/// The bubble that now and then floats across the level offering a rewarded ad. It flies from `StartPos` through
/// `MiddleR` and `MiddleL` to `EndPos`, on three curved legs whose times share the flight in proportion to their
/// lengths. It is drawn above the screens until a form other than the loading cover opens.
class FloatAds : public Component {
public:
    bool IsRuning = false;

    void Show();
    /// Stops the running leg and hides the bubble; the flight's later legs still run, unseen.
    void Hide();
    void StartFloat();
    /// Ends the flight's timers; what is left of it never finishes.
    void CancelFlight();
    /// Moves the bubble to the layer above the screens, or to the level's.
    void ChangeLayer(bool show);

    /// Fields: AdsTrans, StartPos, MiddleR, MiddleL, EndPos, canvas, inMapCamera, dragMapCamera, gift, reward.
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void OnDestroy() override;

    void OnBtnClick();
    void ClickAds();
    void ConfirmCallback();
    void CancelCallback();
    void OnFinished();
    Task<> DoBezierMove(Ref<Node> target, float totalSeconds);
    /// Starts one leg; a leg is a curve bent from the midpoint of its ends by `bend`.
    void StartLeg(Ref<Node> target, Vec2 from, Vec2 to, Vec2 bend, float seconds);

    /// The reward in the bubble when it is known, else the gift.
    void ShowWhatItPays();
    void OnFormOpen(EUIFormType form);
    void OnFormClose(EUIFormType form);
    void OnSceneTransition(ESceneType scene);

    Ref<Node> _adsTrans, _startPos, _middleR, _middleL, _endPos;
    Ref<Canvas> _canvas;
    Ref<Camera> _inMapCamera, _dragMapCamera;
    Ref<Node> _gift;
    Ref<UIRewardBase> _reward;
    Lifetime _tokenSource{this};
    /// Counts flights, so that the end of a cancelled one is known as such.
    int _flight = 0;
    std::vector<EUIFormType> _whiteList{EUIFormType::UILoading};
};

/// The choices of the bubble's confirmation.
struct UIFloatAdsAlertData {
    std::function<void()> ConfirmAction;
    std::function<void()> CloseAction;

    static UIFloatAdsAlertData Create(std::function<void()> onConfirm, std::function<void()> onClose) {
        return {std::move(onConfirm), std::move(onClose)};
    }
};

/// Asks before the bubble's ad, with a box that says not to ask again today.
class UIFloatAdsAlert : public BaseDialog {
public:
    static constexpr const char* SaveKey = "FLOAT_ADS_ALERT_SAVE_KEY";

    /// Fields: uiToggle.
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;

private:
    void OnConfirm();
    void OnCloseButton();

    Ref<Toggle> _uiToggle;
    struct Shown {
        std::optional<UIFloatAdsAlertData> data;
    };
    PerOpening<Shown> _shown{this};
};

} // namespace GameLogic

#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Ui/Button.h"

namespace GameLogic {

/// Turns a button off for `interval` seconds after each click.
class ButtonClickInterval : public Component {
public:
    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;

private:
    float _interval = 2;
    /// The own node's unless set.
    Ref<Button> _button;
};

/// Fades under the pointer. Its click comes with the press, not with the release.
class CommonButton : public Component, public IPointerHoverHandler, public IPointerPressHandler {
public:
    static constexpr float FadeTime = 0.3f;
    static constexpr float OnHoverAlpha = 0.7f;
    static constexpr float OnClickAlpha = 0.6f;

    Event<> onHover;
    Event<> onClick;

    /// Fields: m_OnHover, m_OnClick.
    void Describe(Fields& fields) override;
    void OnPointerEnter(const PointerEvent&) override;
    void OnPointerExit(const PointerEvent&) override { FadeTo(1, FadeTime); }
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override { FadeTo(OnHoverAlpha, 0); }

protected:
    void OnAwake() override { _canvasGroup = GetNode().GetOrAddComponent<CanvasGroup>(); }
    void OnDisable() override;

private:
    void FadeTo(float alpha, float seconds);

    Ref<CanvasGroup> _canvasGroup;
};

/// Tells a tap from a press that lasts longer than `durationThreshold`.
class UiButtonLongPressOrClick : public Component,
                                 public IPointerPressHandler,
                                 public IPointerHoverHandler,
                                 public IPointerClickHandler {
public:
    Event<> onLongPress;
    Event<> onLongRelease;
    Event<> onClick;

    void Describe(Fields& fields) override;
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override { _isPointerDown = false; }
    void OnPointerExit(const PointerEvent&) override { _isPointerDown = false; }
    void OnPointerClick(const PointerEvent&) override;

protected:
    void OnDisable() override { _isPointerDown = false; }

private:
    void Update() override;

    float _durationThreshold = 0.3f;
    bool _isPointerDown = false;
    bool _longPressTriggered = false;
    double _timePressStarted = 0;
};

/// Refuses a click that follows an accepted one by less than `timeout` seconds of real time.
class FastClickInterceptor {
public:
    explicit FastClickInterceptor(float timeout) : _timeout(timeout) {}

    bool TryClick();
    void Reset() { _lastClickTime.reset(); }

private:
    float _timeout;
    std::optional<double> _lastClickTime;
};

} // namespace GameLogic

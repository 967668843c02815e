/*
 * Adds click behaviour to buttons: a pause after each click, fades on hover and press, and telling
 * a long press from a click. For the long press, the pointer handlers record the press and report
 * plain clicks, while Update measures the time and reports the long press and its release.
 */
#include "GameLogic/Framework/UIExtension/Buttons.h"

#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"

namespace GameLogic {

void ButtonClickInterval::Describe(Fields& fields) {
    fields("interval", _interval)("button", _button);
}

void ButtonClickInterval::OnAwake() {
    if (!_button)
        _button = GetComponent<Button>();
    if (!_button)
        return Log::Error("Not Find Button Component!");
    _button->onClick.Connect(this, [this] {
        _button->SetEnabled(false);
        // Captures the button, not this, so the button comes back even if this component is gone
        // first.
        Timer::After(_button, _interval, [button = _button] { button->SetEnabled(true); });
    });
}

void CommonButton::Describe(Fields& fields) {
    fields("m_OnHover", onHover)("m_OnClick", onClick);
}

void CommonButton::OnPointerEnter(const PointerEvent&) {
    FadeTo(OnHoverAlpha, FadeTime);
    onHover();
}

void CommonButton::OnPointerDown(const PointerEvent&) {
    FadeTo(OnClickAlpha, 0);
    onClick();
}

void CommonButton::OnDisable() {
    StopAllCoroutines();
    // Without this a fade cut short would leave the button half transparent when it is shown
    // again.
    if (_canvasGroup)
        _canvasGroup->SetAlpha(1);
}

void CommonButton::FadeTo(float alpha, float seconds) {
    // A fade still running would fight the new one over the alpha.
    StopAllCoroutines();
    StartCoroutine(UIExtension::FadeToAlpha(_canvasGroup, alpha, seconds));
}

void UiButtonLongPressOrClick::Describe(Fields& fields) {
    fields("durationThreshold", _durationThreshold)("onLongPress", onLongPress)("onLongRelease", onLongRelease);
    fields("onClick", onClick);
}

void UiButtonLongPressOrClick::OnPointerDown(const PointerEvent&) {
    _timePressStarted = Time::Now();
    _isPointerDown = true;
    _longPressTriggered = false;
}

void UiButtonLongPressOrClick::OnPointerClick(const PointerEvent&) {
    // The flag stays set until Update sees the release, so the click that ends a long press can be
    // dropped here.
    if (!_longPressTriggered)
        onClick();
}

void UiButtonLongPressOrClick::Update() {
    if (_isPointerDown && !_longPressTriggered && Time::Now() - _timePressStarted > _durationThreshold) {
        _longPressTriggered = true;
        onLongPress();
    } else if (!_isPointerDown && std::exchange(_longPressTriggered, false)) {
        onLongRelease();
    }
}

bool FastClickInterceptor::TryClick() {
    // Refused clicks do not restart the wait: with a timeout of 0.5, clicks at 0, 0.4 and 0.6 are
    // taken, refused and taken.
    if (_lastClickTime && Time::RealNow() - *_lastClickTime < _timeout)
        return false;
    _lastClickTime = Time::RealNow();
    return true;
}

REGISTER_COMPONENT(ButtonClickInterval);
REGISTER_COMPONENT(CommonButton);
REGISTER_COMPONENT(UiButtonLongPressOrClick);

} // namespace GameLogic

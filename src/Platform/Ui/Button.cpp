#include "Platform/Ui/Button.h"

#include "Platform/Core/PerRun.h"
#include "Platform/Core/Time.h"
#include "Platform/Host/Input.h"

#include <cmath>
#include <numbers>

namespace Platform {
namespace {

constexpr float RiseSeconds = 0.12f;
constexpr float SunkBrightness = 0.9f;
/// A sunk control loses this share of its size, but its edges move no further than `MaxShrink`.
constexpr float SunkShare = 0.07f;
constexpr float MaxShrink = 12;
constexpr float SunkDrop = 4;
/// A nod swells what is drawn by this share at most, but its edges move no further than `MaxSwell`, as a sink does.
constexpr float NodShare = 0.08f;
constexpr float MaxSwell = 24;
constexpr float NodSeconds = TapNod::Seconds;
/// Half swings: out, in a little, out less, back.
constexpr float NodHalfSwings = 3;

/// When the latest nod of the run started.
PerRun<std::optional<double>> latestNod;

} // namespace

void TapNod::Play() {
    // One that plays goes on: taps quicker than a nod would else keep it at its first swing, and none would be seen.
    if (_startedAt && Time::RealNow() - *_startedAt < NodSeconds)
        return;
    _startedAt = *latestNod = Time::RealNow();
}

bool TapNod::IsAnyPlaying() {
    return *latestNod && Time::RealNow() - **latestNod < NodSeconds;
}

float TapNod::Swell() const {
    if (!_startedAt)
        return 0;
    const float progress = static_cast<float>(Time::RealNow() - *_startedAt) / NodSeconds;
    if (progress >= 1)
        return 0;
    const float longest = std::max({GetNode().Size().x, GetNode().Size().y, 1.0f});
    const float share = std::min(NodShare, 2 * MaxSwell / longest);
    // It dies away slowly at first, so that its later swings still show.
    return share * std::sqrt(1 - progress) * std::sin(std::numbers::pi_v<float> * NodHalfSwings * progress);
}

void TapNod::Modify(CanvasState& state) const {
    const float scale = 1 + Swell();
    if (scale == 1)
        return;
    const Node& node = GetNode();
    const Vec2 center = node.LocalToWorld(node.LocalRect().Center());
    state.nudge = state.nudge.value_or(Affine2()) * Affine2::From(center * (1 - scale), 0, Vec2(scale));
}

void CoverNod::OnPointerUp(const PointerEvent& event) {
    _pressed = false;
    // A drag that took the press away, a cancel, or a release elsewhere is no tap.
    const bool isTap = Input::PointerReleased() && !Input::PointerCancelled() &&
                       glm::distance(event.position, event.pressPosition) <= EventSystem::DragThreshold;
    if (isTap && event.target && event.target->IsInside(GetNode()))
        EventSystem::SignTapBeneath(GetNode(), event.position);
}

void CoverNod::OnDisable() {
    if (std::exchange(_pressed, false))
        EventSystem::SignTapWhereLetGo();
}

void Selectable::Describe(Fields& fields) {
    fields("interactable", _interactable)("transition", _transition)("signsRefusedTaps", _signsRefusedTaps);
}

void Selectable::SetPressed(bool pressed) {
    if (std::exchange(_pressed, pressed) && !pressed)
        _releasedAt = Time::RealNow();
}

float Selectable::Depression() const {
    if (_pressed)
        return 1;
    return _releasedAt ? 1 - Clamp01(static_cast<float>(Time::RealNow() - *_releasedAt) / RiseSeconds) : 0;
}

void Selectable::Modify(CanvasState& state) const {
    if (_transition == PressTransition::None)
        return;
    // Off only for a moment, it looks as it will once it takes taps.
    state.grey |= !_interactable && !_signsRefusedTaps;
    const float depression = Depression();
    if (depression == 0)
        return;
    const Node& node = GetNode();
    const float longest = std::max({node.Size().x, node.Size().y, 1.0f});
    const float scale = 1 - depression * std::min(SunkShare, 2 * MaxShrink / longest);
    const Vec2 center = node.LocalToWorld(node.LocalRect().Center());
    const Vec2 drop = node.WorldMatrix().ApplyToVector({0, -SunkDrop * depression});
    state.nudge = state.nudge.value_or(Affine2()) * Affine2::From(center * (1 - scale) + drop, 0, Vec2(scale));
    state.brightness *= Lerp(1.0f, SunkBrightness, depression);
}

void Selectable::OnPointerClick(const PointerEvent& event) {
    if (_interactable)
        OnClicked();
    else if (_signsRefusedTaps)
        EventSystem::SignRefusedTap(event.target ? event.target : Ref<Node>(GetNode()));
}

bool Selectable::Nod() {
    if (_transition == PressTransition::None || (!_interactable && !_signsRefusedTaps))
        return false;
    GetNode().GetOrAddComponent<TapNod>()->Play();
    return true;
}

void Selectable::OnDisable() {
    _pressed = false;
    _releasedAt.reset();
}

void Button::Describe(Fields& fields) {
    Selectable::Describe(fields);
    fields("onClick", onClick);
}

void Toggle::SetGroup(Ref<ToggleGroup> group) {
    if (_group)
        std::erase_if(_group->_toggles, [this](const Ref<Toggle>& toggle) { return !toggle || toggle.Get() == this; });
    _group = group;
    if (!_group)
        return;
    _group->_toggles.push_back(this);
    if (_isOn)
        _group->TurnOffAllBut(this, true);
}

void Toggle::Describe(Fields& fields) {
    Selectable::Describe(fields);
    fields("isOn", _isOn)("graphic", _graphic)("offGraphic", _offGraphic)("group", _group);
    fields("onValueChanged", onValueChanged);
}

void Toggle::OnAwake() {
    SetGroup(_group);
    ShowState();
}

void Toggle::OnClicked() {
    if (!_isOn || !_group || _group->_allowSwitchOff)
        SetIsOn(!_isOn);
}

void Toggle::Set(bool on, bool notify) {
    if (std::exchange(_isOn, on) == on)
        return;
    if (on && _group)
        _group->TurnOffAllBut(this, notify);
    ShowState();
    if (notify)
        onValueChanged(on);
}

void Toggle::ShowState() {
    if (_graphic)
        _graphic->SetActive(_isOn);
    if (_offGraphic)
        _offGraphic->SetActive(!_isOn);
}

Ref<Toggle> ToggleGroup::ActiveToggle() const {
    const auto found =
        std::ranges::find_if(_toggles, [](const Ref<Toggle>& toggle) { return toggle && toggle->IsOn(); });
    return found == _toggles.end() ? nullptr : *found;
}

void ToggleGroup::SetAllTogglesOff() {
    TurnOffAllBut(nullptr, true);
}

void ToggleGroup::Describe(Fields& fields) {
    fields("allowSwitchOff", _allowSwitchOff);
}

void ToggleGroup::TurnOffAllBut(const Toggle* kept, bool notify) {
    for (const Ref<Toggle>& toggle : std::vector(_toggles)) {
        if (toggle && toggle.Get() != kept)
            toggle->Set(false, notify);
    }
}

REGISTER_COMPONENT(TapNod);
REGISTER_COMPONENT(CoverNod);
REGISTER_COMPONENT(Button);
REGISTER_COMPONENT(Toggle);
REGISTER_COMPONENT(ToggleGroup);

} // namespace Platform

#pragma once

#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/EventSystem.h"

namespace Platform {

enum class PressTransition {
    Sink, ///< Shrinks and darkens while pressed, and is grey while not interactable for longer than a moment.
    None, ///< For backdrops and other large areas.
};
ENUM_NAMES(PressTransition, Sink, None);

/// A short swell of what is drawn of the node's subtree, that shows a tap was seen though it did nothing. Like a
/// control's sink it moves only what is drawn, so it sits on top of any tween of the node's scale.
class TapNod : public Component, public ICanvasModifier {
public:
    /// Long enough to be seen at a glance: a shorter one could pass between two looks at the screen a tenth of a second
    /// apart, or show in one of them only, as a control that sank once and did nothing.
    static constexpr float Seconds = 0.5f;

    /// From the start, unless one plays: that goes on to its end, so that quick taps show it whole.
    void Play();
    /// The share by which the drawing is larger than the node now: 0 at rest.
    float Swell() const;
    /// True while a nod plays anywhere. What the game opens by itself waits for it, so as not to hide the sign of a tap
    /// that did nothing before it has been seen.
    static bool IsAnyPlaying();

    void Modify(CanvasState& state) const override;

private:
    std::optional<double> _startedAt;
};

/// On a cover that keeps taps from what lies beneath it, such as a lesson's shade: a tap that the cover takes makes
/// the control beneath nod (`EventSystem::SignTapBeneath`), so that a tap on a button that the cover keeps for now is
/// never eaten without a sign. It hears presses, not clicks, so that what a tap there clicks stays as it was: the
/// hammer's shade, which lets taps through to the boards, still clicks nothing.
/// A cover that goes while a press that it took is down, as one that closes by itself does, leaves that tap to nod
/// where it is let go (`EventSystem::SignTapWhereLetGo`): it reached nothing there either.
class CoverNod : public Component, public IPointerPressHandler {
public:
    void OnPointerDown(const PointerEvent&) override { _pressed = true; }
    /// On a release where the press came down, on the cover.
    void OnPointerUp(const PointerEvent& event) override;

protected:
    void OnDisable() override;

private:
    bool _pressed = false;
};

/// A control that is tapped. It needs a graphic that takes taps on its node or below. Sinking changes only what is
/// drawn, so it never fights a tween or a layout over the node's transform.
class Selectable : public Component,
                   public ICanvasModifier,
                   public IPointerPressHandler,
                   public IPointerHoverHandler,
                   public IPointerClickHandler,
                   public IRefusedTapHandler {
public:
    /// Off: the control swallows taps. Disable the component instead to stop taps without changing its looks.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }

    /// On: while the control is off, that is only for a moment, as until what it closes has shown whole; a tap on it
    /// then shows that it was seen, as one that a screen refuses while it appears (`IRefusedTapHandler`), and the
    /// control nods itself unless it is a backdrop.
    bool SignsRefusedTaps() const { return _signsRefusedTaps; }
    void SetSignsRefusedTaps(bool on) { _signsRefusedTaps = on; }

    void SetTransition(PressTransition transition) { _transition = transition; }

    /// Shows that a tap was taken though it did nothing for now (`TapNod`). A control that does not sink, such as a
    /// backdrop, or that is off for longer than a moment (see `SignsRefusedTaps`), does not nod; returns whether it
    /// did.
    bool Nod();

    /// Fields: interactable, transition, signsRefusedTaps.
    void Describe(Fields& fields) override;
    void Modify(CanvasState& state) const override;
    void OnPointerDown(const PointerEvent&) override { SetPressed(_interactable); }
    void OnPointerUp(const PointerEvent&) override { SetPressed(false); }
    void OnPointerExit(const PointerEvent&) override { SetPressed(false); }
    void OnPointerClick(const PointerEvent&) final;
    /// It nods; a backdrop leaves the sign to what holds it.
    bool OnRefusedTap() override { return Nod(); }

protected:
    virtual void OnClicked() = 0;
    void OnDisable() override;

private:
    void SetPressed(bool pressed);
    /// 0 at rest, 1 pressed right down.
    float Depression() const;

    bool _interactable = true;
    bool _signsRefusedTaps = false;
    PressTransition _transition = PressTransition::Sink;
    bool _pressed = false;
    std::optional<double> _releasedAt;
};

class Button : public Selectable {
public:
    Platform::Event<> onClick;

    /// Fields: onClick, and those of `Selectable`.
    void Describe(Fields& fields) override;

protected:
    void OnClicked() override { onClick(); }
};

class ToggleGroup;

/// A check box, or in a group one of several choices.
class Toggle : public Selectable {
public:
    Platform::Event<bool> onValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    Ref<ToggleGroup> Group() const { return _group; }
    void SetGroup(Ref<ToggleGroup> group);

    /// Fields: isOn, graphic (a node that shows while on), offGraphic, group, onValueChanged, and `Selectable`'s.
    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;
    void OnClicked() override;

private:
    friend class ToggleGroup;

    void Set(bool on, bool notify);
    void ShowState();

    bool _isOn = false;
    Ref<Node> _graphic;
    Ref<Node> _offGraphic;
    Ref<ToggleGroup> _group;
};

/// At most one of its toggles is on.
class ToggleGroup : public Component {
public:
    Ref<Toggle> ActiveToggle() const;
    void SetAllTogglesOff();

    /// Fields: allowSwitchOff (a tap may turn off the one that is on).
    void Describe(Fields& fields) override;

private:
    friend class Toggle;

    void TurnOffAllBut(const Toggle* kept, bool notify);

    bool _allowSwitchOff = false;
    std::vector<Ref<Toggle>> _toggles;
};

} // namespace Platform

#pragma once

#include "Platform/Core/Task.h"
#include "Platform/Scene/Node.h"

#include <functional>

namespace Platform {

struct PointerEvent {
    /// In screen pixels.
    Vec2 position{0};
    Vec2 pressPosition{0};
    /// The movement in this frame; for a scroll, the notches turned.
    Vec2 delta{0};
    /// The node of the graphic that the pointer is on, if any.
    Ref<Node> target;
    /// The press ended without being let go (`Input::PointerCancelled`): a drag that it ends stops where it is.
    bool cancelled = false;

    /// The pointer in the space of a node under a canvas.
    Vec2 PositionIn(const Node& node) const;
};

// An event goes to the first node, from the graphic that was hit upwards, on which an enabled component implements
// its interface, and there to every such component.

class IPointerPressHandler {
public:
    virtual void OnPointerDown(const PointerEvent& event) = 0;
    /// Follows every press: on release, wherever that is, on a cancel, or when a drag takes the pointer away.
    virtual void OnPointerUp(const PointerEvent& event) {}

protected:
    ~IPointerPressHandler() = default;
};

class IPointerClickHandler {
public:
    /// Pressed and released on the same node, with no drag between; a cancelled press clicks nothing.
    virtual void OnPointerClick(const PointerEvent& event) = 0;

protected:
    ~IPointerClickHandler() = default;
};

/// Unlike the others, it reaches every node from the graphic upwards.
class IPointerHoverHandler {
public:
    virtual void OnPointerEnter(const PointerEvent& event) {}
    virtual void OnPointerExit(const PointerEvent& event) {}

protected:
    ~IPointerHoverHandler() = default;
};

class IDragHandler {
public:
    /// False leaves a drag that starts in this direction to a handler further up.
    virtual bool WantsDrag(Vec2 direction) const { return true; }
    virtual void OnBeginDrag(const PointerEvent& event) {}
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnEndDrag(const PointerEvent& event) {}

protected:
    ~IDragHandler() = default;
};

/// A tap that the node would have taken, but that its screen or its control refuses for a moment
/// (`CanvasGroup::SignsRefusedTaps`, `Selectable::SignsRefusedTaps`). The first handler from the tapped graphic up that
/// returns true has shown the player that the tap was seen.
class IRefusedTapHandler {
public:
    virtual bool OnRefusedTap() = 0;

protected:
    ~IRefusedTapHandler() = default;
};

class IScrollHandler {
public:
    virtual void OnScroll(const PointerEvent& event) = 0;

protected:
    ~IScrollHandler() = default;
};

/// Turns the pointer into events for the canvases, at the start of each frame. What is drawn on top is hit first.
/// A tap that takes away what it landed on, such as the close of a screen that goes at once, leaves what that uncovers
/// deaf to taps for a moment, so that the second tap of a double tap does not act on it; what shows above still hears.
namespace EventSystem {

/// Screen pixels that a finger may slip before a tap becomes a drag.
inline constexpr float DragThreshold = 20;

/// The first canvas calls it.
void Start();

/// The node of the topmost graphic that takes a tap at a screen point.
Ref<Node> Raycast(Vec2 screen);

/// The node that a tap at a screen point would click; empty when nothing would answer, or what answers is deaf for the
/// moment after a tap uncovered it.
Ref<Node> ClickTarget(Vec2 screen);

/// In the frame of a press or a release, this is what the pointer was on before any handler changed the screen.
bool IsPointerOverUi();

/// While `held` answers true, nothing takes a tap, as while what a claim's reply opens has not yet taken the screen.
/// Empty: taps are never held so. One a run.
void HoldTapsWhile(std::function<bool()> held);

/// True while the player's pointer is being handled (a press, a release, a drag, a scroll) or a click is run by hand:
/// what is asked for meanwhile, the player asked for.
bool IsHandlingInput();

/// True from a press on something that takes clicks, or would but for a moment's refusal, until its release, unless it
/// has become a drag: a tap on its way, which nothing that the game opens by itself should come between.
bool IsTapOnItsWay();

/// Runs `call` at once while the player's input is being handled or no tap is on its way; else in the frame in which
/// the tap lands, once its release has been delivered. For what the game shows by itself: it comes after the tap, so
/// that the release clicks what the finger pressed. Ends with its owner.
Coroutine AfterTapOnItsWay(Owner owner, std::function<void()> call);

/// Shows that a tap on the node was seen though it is refused for a moment: the first `IRefusedTapHandler` from the
/// node up that shows it. Returns whether one did.
bool SignRefusedTap(Ref<Node> node);

/// Shows that a tap at the point, which `cover` took, was seen by what lies beneath the cover, as though that refused
/// it for a moment (`SignRefusedTap`): a control there nods. Nothing shows where only a backdrop lies beneath, or what
/// takes no taps now and not in a moment either, which would have done nothing with the tap either. Returns whether
/// something showed it.
bool SignTapBeneath(const Node& cover, Vec2 screen);

/// For a cover that goes from under a press that it took, as one that closes by itself does: should that press be let
/// go as a tap, it reached nothing, and a control where it is let go shows that it was seen as beneath a cover
/// (`SignTapBeneath`). Does nothing while no press is down, or once it has become a drag.
void SignTapWhereLetGo();

/// While this answers true as a press comes, the press only shows where it landed that it was seen: nothing takes it,
/// and its release makes what it landed on nod as a tap refused for a moment does (`SignRefusedTap`). One for the run;
/// an empty function drops it.
void OnlyNodPressesWhile(std::function<bool()> onlyNod);

/// Runs the node's own click handlers as a tap on its centre would.
void ExecuteClick(Node& node);

/// The centre of a node under a canvas, in screen pixels.
Vec2 ScreenCenterOf(const Node& node);

} // namespace EventSystem
} // namespace Platform

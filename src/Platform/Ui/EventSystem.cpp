#include "Platform/Ui/EventSystem.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Time.h"
#include "Platform/Host/Input.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Graphic.h"

namespace Platform {
namespace {

using EventSystem::DragThreshold;

/// A quick finger's second tap of a double tap comes within this many seconds of the first.
constexpr double DoubleTapSeconds = 0.3;

/// A camera's place in the frame's drawing: the depth of its base camera, then its place in that one's stack. None for
/// a camera that does not reach the screen.
std::optional<std::pair<int, int>> DrawRank(const Ref<Camera>& camera) {
    if (!camera)
        return std::pair(0, 0);
    if (!camera->IsActiveAndEnabled() || !camera->DrawsToScreen())
        return std::nullopt;
    if (!camera->IsOverlay())
        return std::pair(camera->Depth(), 0);
    for (const Ref<Camera>& base : Scene::FindComponents<Camera>()) {
        const auto& stack = base->Stack();
        if (const auto place = std::ranges::find(stack, camera); place != stack.end() && base->IsActiveAndEnabled())
            return std::pair(base->Depth(), static_cast<int>(place - stack.begin()) + 1);
    }
    return std::nullopt;
}

/// The sibling indices from the root down, which compare as the hierarchy is ordered.
std::vector<int> HierarchyRank(const Node& node) {
    std::vector<int> rank = node.Parent() ? HierarchyRank(*node.Parent()) : std::vector<int>();
    rank.push_back(node.SiblingIndex());
    return rank;
}

/// Orders what is drawn: the later, the higher.
using DrawOrder = std::tuple<std::pair<int, int>, int, std::vector<int>>;

struct RankedHit {
    CanvasHit hit;
    DrawOrder order;
};

std::optional<RankedHit> TopHit(Vec2 screen, bool asIfTaken = false, const Node* passedThrough = nullptr) {
    std::optional<RankedHit> top;
    for (const Ref<Canvas>& root : Canvas::Roots()) {
        const auto hit = root->Raycast(screen, asIfTaken, passedThrough);
        const auto cameraRank = hit ? DrawRank(root->WorldCamera()) : std::nullopt;
        if (!cameraRank)
            continue;
        DrawOrder order{*cameraRank, hit->sortingOrder, HierarchyRank(root->GetNode())};
        if (!top || order > top->order)
            top = RankedHit{*hit, std::move(order)};
    }
    return top;
}

/// What a tap at the point would land on once the groups that refuse taps for a moment take them again, when that is
/// refused now: the sign of a tap seen and refused goes there.
Ref<Node> RefusedAt(Vec2 screen) {
    const auto top = TopHit(screen, true);
    return top && top->hit.refused ? &top->hit.graphic->GetNode() : nullptr;
}

/// What a tap at the point lands on, whether it takes taps now or not.
Ref<Node> LandsOn(Vec2 screen) {
    const auto top = TopHit(screen, true);
    return top ? &top->hit.graphic->GetNode() : nullptr;
}

/// A tap that takes away what it landed on, such as a screen that closes at once, uncovers under the finger what lay
/// beneath; for a moment that takes no taps, so that the second tap of a double tap on a close button does not act on
/// the screen that the first revealed. What shows above the tapped, such as a popup that the close opened, takes them.
struct Revealed {
    DrawOrder below;
    double until = -1;
};

PerRun<Revealed> revealed;
PerRun<std::function<bool()>> tapsHeld;
PerRun<std::function<bool()>> onlyNodPresses;

/// How deep the handling of the player's pointer is now: what opens meanwhile, the player opened.
struct Handling {
    int depth = 0;
};

PerRun<Handling> handling;

class HandlingInput {
public:
    HandlingInput() { ++handling->depth; }
    ~HandlingInput() { --handling->depth; }
    HandlingInput(const HandlingInput&) = delete;
    HandlingInput& operator=(const HandlingInput&) = delete;
};

void NoteReveal(const std::optional<RankedHit>& tapped, Vec2 screen) {
    // A button that only sinks below a lifted layer, or that a cover now hides, is still there: that uncovers nothing.
    if (!tapped || (tapped->hit.graphic && tapped->hit.graphic->IsActiveAndEnabled()))
        return;
    if (const auto now = TopHit(screen); now && now->order < tapped->order)
        *revealed = {tapped->order, Time::RealNow() + DoubleTapSeconds};
}

bool IsHeld(const RankedHit& hit) {
    return Time::RealNow() < revealed->until && hit.order < revealed->below;
}

Ref<Node> AnsweringNode(const std::optional<RankedHit>& hit) {
    if (*tapsHeld && (*tapsHeld)())
        return nullptr;
    return hit && hit->hit.interactable && !IsHeld(*hit) ? &hit->hit.graphic->GetNode() : nullptr;
}

template <class Handler>
std::vector<Ref<Handler>> HandlersOn(const Ref<Node>& node) {
    auto handlers = node ? node->GetComponents<Handler>() : std::vector<Ref<Handler>>();
    std::erase_if(handlers,
                  [](const Ref<Handler>& handler) { return !handler.template As<Component>()->IsActiveAndEnabled(); });
    return handlers;
}

template <class Handler>
Ref<Node> Receiver(Ref<Node> node) {
    while (node && HandlersOn<Handler>(node).empty())
        node = node->Parent();
    return node;
}

template <class Handler>
void Send(const Ref<Node>& node, void (Handler::*method)(const PointerEvent&), const PointerEvent& event) {
    for (const Ref<Handler>& handler : HandlersOn<Handler>(node)) {
        if (handler)
            Guarded(handler, [&] { (handler.Get()->*method)(event); });
    }
}

/// Shows that a tap at the point, which something took and did nothing with, was seen by the control that it was meant
/// for: the topmost one there, leaving out what `passedThrough` holds.
bool SignTapLost(Vec2 screen, const Node* passedThrough) {
    const auto beneath = TopHit(screen, true, passedThrough);
    // What would not take the tap anyway, such as a screen that is off, lost nothing.
    if (!beneath || !(beneath->hit.interactable || beneath->hit.refused))
        return false;
    const Ref<Node> landed = &beneath->hit.graphic->GetNode();
    // A backdrop there would have done nothing with the tap either.
    return Receiver<IPointerClickHandler>(landed) && EventSystem::SignRefusedTap(landed);
}

class Dispatcher : public Object {
public:
    Dispatcher() {
        // Reading the input first puts its own step of the phase ahead of this one.
        _event.position = Input::PointerPosition();
        Engine::On(Phase::Input).Connect(this, &Dispatcher::Step);
    }

    bool wasOverUi = false;

    /// A press that its screen refuses for a moment is one too: its release shows that it was seen.
    bool IsTapOnItsWay() const { return (_clicked || _refused) && Input::PointerHeld(); }

    void SignTapWhereLetGo() { _signWhereLetGo = Input::PointerHeld() && !_dragged; }

private:
    void Step() {
        _event.delta = Input::PointerPosition() - _event.position;
        _event.position = Input::PointerPosition();
        const bool moved = _event.delta != Vec2(0), scrolled = Input::Wheel() != Vec2(0);
        if (!moved && !scrolled && !Input::PointerPressed() && !Input::PointerReleased())
            return;
        const HandlingInput input;
        const bool onlySeen = Input::PointerPressed() && *onlyNodPresses && (*onlyNodPresses)();

        const auto hit = TopHit(_event.position);
        wasOverUi = hit.has_value();
        _event.target = AnsweringNode(hit);
        Hover();
        if (onlySeen)
            PressOnlySeen();
        else if (Input::PointerPressed())
            Press();
        else if (moved && (Input::PointerHeld() || Input::PointerReleased()))
            Drag();
        if (Input::PointerReleased())
            Release();
        if (scrolled) {
            PointerEvent scroll = _event;
            scroll.delta = Input::Wheel();
            Send(Receiver<IScrollHandler>(_event.target), &IScrollHandler::OnScroll, scroll);
        }
        if (Input::PointerPressed() || Input::PointerReleased())
            NoteReveal(hit, _event.position);
    }

    void Hover() {
        std::vector<Ref<Node>> chain;
        for (Ref<Node> node = _event.target; node; node = node->Parent())
            chain.push_back(node);
        const auto before = std::exchange(_hovered, chain);
        for (const Ref<Node>& node : before) {
            if (std::ranges::find(chain, node) == chain.end())
                Send(node, &IPointerHoverHandler::OnPointerExit, _event);
        }
        for (const Ref<Node>& node : chain) {
            if (std::ranges::find(before, node) == before.end())
                Send(node, &IPointerHoverHandler::OnPointerEnter, _event);
        }
    }

    void Press() {
        _onlySeen = _signWhereLetGo = false;
        _refused = RefusedAt(_event.position);
        _event.pressPosition = _event.position;
        _dragCandidate = _event.target;
        _clicked = Receiver<IPointerClickHandler>(_event.target);
        _pressed = Receiver<IPointerPressHandler>(_event.target);
        Send(_pressed, &IPointerPressHandler::OnPointerDown, _event);
    }

    /// Nothing takes the press: its release shows where it landed that it was seen.
    void PressOnlySeen() {
        _signWhereLetGo = false;
        _event.pressPosition = _event.position;
        _dragCandidate = _clicked = _pressed = {};
        _refused = LandsOn(_event.position);
        _onlySeen = true;
    }

    void Drag() {
        const Vec2 travel = _event.position - _event.pressPosition;
        if (_dragCandidate && glm::length(travel) > DragThreshold)
            BeginDrag(travel);
        Send(_dragged, &IDragHandler::OnDrag, _event);
    }

    void BeginDrag(Vec2 direction) {
        const auto wants = [&](const Ref<IDragHandler>& handler) { return handler->WantsDrag(direction); };
        _dragged = _dragCandidate;
        while (_dragged && std::ranges::none_of(HandlersOn<IDragHandler>(_dragged), wants))
            _dragged = _dragged->Parent();
        if (!_dragged)
            return;
        _signWhereLetGo = false;
        _dragCandidate = _clicked = _refused = {};
        if (_pressed != _dragged)
            Send(std::exchange(_pressed, {}), &IPointerPressHandler::OnPointerUp, _event);
        Send(_dragged, &IDragHandler::OnBeginDrag, _event);
    }

    void Release() {
        // A press that was cancelled, as when the window lost the focus, lets go of everything and clicks nothing.
        const bool cancelled = Input::PointerCancelled();
        _dragCandidate = {};
        Send(std::exchange(_pressed, {}), &IPointerPressHandler::OnPointerUp, _event);
        if (const Ref<Node> clicked = std::exchange(_clicked, {});
            !cancelled && clicked == Receiver<IPointerClickHandler>(_event.target))
            Send(clicked, &IPointerClickHandler::OnPointerClick, _event);
        PointerEvent end = _event;
        end.cancelled = cancelled;
        Send(std::exchange(_dragged, {}), &IDragHandler::OnEndDrag, end);
        const bool onlySeen = std::exchange(_onlySeen, false);
        if (const Ref<Node> refused = std::exchange(_refused, {});
            !cancelled && refused && refused == (onlySeen ? LandsOn(_event.position) : RefusedAt(_event.position)))
            EventSystem::SignRefusedTap(refused);
        // What took the press has gone from under the finger, as a cover that closes by itself: the tap reached
        // nothing, and the control where it is let go shows that it was seen.
        if (std::exchange(_signWhereLetGo, false) && !cancelled &&
            glm::distance(_event.position, _event.pressPosition) <= DragThreshold)
            SignTapLetGo(_event.position);
    }

    /// Where a cover has come in the place of the one that went, as a guide's wait between two steps does, the control
    /// beneath that one nods.
    static void SignTapLetGo(Vec2 screen) {
        const Ref<Node> landed = LandsOn(screen);
        const Ref<CoverNod> cover = landed ? landed->GetComponentInParent<CoverNod>() : nullptr;
        SignTapLost(screen, cover ? &cover->GetNode() : nullptr);
    }

    PointerEvent _event;
    std::vector<Ref<Node>> _hovered;
    Ref<Node> _pressed;
    Ref<Node> _clicked;
    Ref<Node> _dragCandidate;
    Ref<Node> _dragged;
    Ref<Node> _refused;
    /// The press is one that nothing takes (`OnlyNodPressesWhile`).
    bool _onlySeen = false;
    /// Its release, if a tap, shows where it lands that it was seen (`EventSystem::SignTapWhereLetGo`).
    bool _signWhereLetGo = false;
};

PerRun<Dispatcher> dispatcher;

Task<> CallWhenTapHasLanded(std::function<void()> call) {
    co_await WaitUntil([] { return !EventSystem::IsTapOnItsWay(); });
    call();
}

} // namespace

Vec2 PointerEvent::PositionIn(const Node& node) const {
    return node.WorldToLocal(node.GetComponentInParent<Canvas>()->ScreenToWorld(position));
}

void EventSystem::Start() {
    *dispatcher;
}

Ref<Node> EventSystem::Raycast(Vec2 screen) {
    const auto hit = TopHit(screen);
    return hit ? &hit->hit.graphic->GetNode() : nullptr;
}

Ref<Node> EventSystem::ClickTarget(Vec2 screen) {
    return Receiver<IPointerClickHandler>(AnsweringNode(TopHit(screen)));
}

void EventSystem::OnlyNodPressesWhile(std::function<bool()> onlyNod) {
    *onlyNodPresses = std::move(onlyNod);
}

void EventSystem::HoldTapsWhile(std::function<bool()> held) {
    *tapsHeld = std::move(held);
}

bool EventSystem::IsPointerOverUi() {
    if (Input::PointerPressed() || Input::PointerReleased())
        return dispatcher->wasOverUi;
    return TopHit(Input::PointerPosition()).has_value();
}

bool EventSystem::IsHandlingInput() {
    return handling->depth > 0;
}

bool EventSystem::IsTapOnItsWay() {
    return dispatcher->IsTapOnItsWay();
}

Coroutine EventSystem::AfterTapOnItsWay(Owner owner, std::function<void()> call) {
    if (IsHandlingInput() || !IsTapOnItsWay()) {
        call();
        return {};
    }
    return Coroutine::Start(owner, CallWhenTapHasLanded(std::move(call)));
}

void EventSystem::ExecuteClick(Node& node) {
    const HandlingInput input;
    const Vec2 center = ScreenCenterOf(node);
    auto tapped = TopHit(center);
    if (tapped && !tapped->hit.graphic->GetNode().IsInside(node))
        tapped.reset();
    Send(Ref<Node>(node), &IPointerClickHandler::OnPointerClick,
         {.position = center, .pressPosition = center, .target = node});
    NoteReveal(tapped, center);
}

bool EventSystem::SignRefusedTap(Ref<Node> node) {
    // Up from the refused graphic, the first that shows the sign.
    for (; node; node = node->Parent()) {
        for (const Ref<IRefusedTapHandler>& handler : HandlersOn<IRefusedTapHandler>(node)) {
            bool shown = false;
            Guarded(handler, [&] { shown = handler->OnRefusedTap(); });
            if (shown)
                return true;
        }
    }
    return false;
}

bool EventSystem::SignTapBeneath(const Node& cover, Vec2 screen) {
    return SignTapLost(screen, &cover);
}

void EventSystem::SignTapWhereLetGo() {
    dispatcher->SignTapWhereLetGo();
}

Vec2 EventSystem::ScreenCenterOf(const Node& node) {
    return node.GetComponentInParent<Canvas>()->WorldToScreen(node.LocalToWorld(node.LocalRect().Center()));
}

} // namespace Platform

/*
 * Moves the content inside the viewport by drag, wheel, inertia and spring. The limits are
 * reckoned in `Leeway`, the distances the content may still travel on each axis, where 0 lying
 * inside the range means that it is in bounds. Drags move the content at once, while the wheel
 * only records a debt; `LateUpdate` settles the layout, lets `Coast` apply velocity, debt and
 * spring when no drag is on, and then reports any movement.
 */
#include "Platform/Ui/ScrollRect.h"

#include "Platform/Core/Pace.h"
#include "Platform/Core/Time.h"
#include "Platform/Ui/Layout.h"

namespace Platform {
namespace {

/// Rates of exponential decay, per second.
constexpr float CoastFriction = 2;
constexpr float OvershootFriction = 30;
constexpr float SpringRate = 14;
constexpr float WheelRate = 18;
constexpr float VelocitySmoothing = 20;

constexpr float WheelStep = 180;
constexpr float RestSpeed = 10;
constexpr float RestDistance = 0.5f;

// The share left after the time. Shares of successive frames multiply, so the result does not hang
// on the frame rate; rate 14 over 0.05 s leaves about half.
float Decay(float rate, float seconds) {
    return std::exp(-rate * seconds);
}

/// How far the content follows a pull past its end: ever less, and never by a whole viewport.
float Stretched(float pull, float viewLength) {
    // A pull of 200 in a viewport of 500 moves 110 * 500 / 610, about 90.
    constexpr float Give = 0.55f;
    return viewLength > 0 ? pull * Give * viewLength / (std::abs(pull) * Give + viewLength) : 0;
}

} // namespace

Rect ScrollRect::ContentRect() const {
    const Rect local = _content->LocalRect();
    const Vec2 position = _content->LocalPosition(), scale = _content->LocalScale();
    return {position + local.min * scale, position + local.max * scale};
}

Rect ScrollRect::Leeway() const {
    const Rect view = Viewport().LocalRect(), content = ContentRect();
    // Content of 800 in a view from 0 to 500, with its bottom at -300, may move from 0 to 300
    // upwards. Content shorter than the view gets a single resting place, set by its pivot, so
    // both ends are equal.
    const Vec2 lacking = glm::max(view.Size() - content.Size(), Vec2(0));
    const Vec2 most = view.min - content.min + lacking * _content->Pivot();
    return {most - glm::max(content.Size() - view.Size(), Vec2(0)), most};
}

Vec2 ScrollRect::NormalizedPosition() const {
    const Rect leeway = Leeway();
    const Vec2 range = leeway.Size();
    // With no room to scroll, the answer is the start: left for x, top for y.
    return {range.x > 0 ? leeway.max.x / range.x : 0, range.y > 0 ? leeway.max.y / range.y : 1};
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    for (int axis = 0; axis < 2; ++axis) {
        if (_scrolls[axis])
            ScrollTo(axis, position[axis]);
    }
}

void ScrollRect::ScrollTo(int axis, float fraction) {
    LayoutRebuilder::RebuildPending();
    const Rect leeway = Leeway();
    // Runs from `max` to `min` because content moved furthest up shows its bottom: for 0 to 300,
    // fraction 0.25 moves by 225 and leaves 75 of 300.
    MoveContent(axis, Lerp(leeway.max[axis], leeway.min[axis], fraction));
    _velocity[axis] = _wheelDebt[axis] = 0;
}

void ScrollRect::MoveContent(int axis, float distance) {
    Vec2 position = _content->AnchoredPosition();
    position[axis] += distance;
    _content->SetAnchoredPosition(position);
}

void ScrollRect::Describe(Fields& fields) {
    fields("content", _content)("viewport", _viewport)("horizontal", _scrolls[0])("vertical", _scrolls[1]);
    fields("movement", _movement)("inertia", _inertia)("onValueChanged", onValueChanged);
}

bool ScrollRect::WantsDrag(Vec2 direction) const {
    return _content && _scrolls[std::abs(direction.y) > std::abs(direction.x)];
}

void ScrollRect::OnBeginDrag(const PointerEvent& event) {
    StopMovement();
    _dragging = true;
    _grabOffset = _content->AnchoredPosition() - event.PositionIn(Viewport());
}

void ScrollRect::OnDrag(const PointerEvent& event) {
    if (!_dragging)
        return;
    // Reckoned from the grab point and not from the last event, so the damping past an end does
    // not add up.
    const Vec2 wanted = event.PositionIn(Viewport()) + _grabOffset - _content->AnchoredPosition();
    const Rect leeway = Leeway();
    for (int axis = 0; axis < 2; ++axis) {
        if (!_scrolls[axis])
            continue;
        if (_movement == ScrollMovement::Unrestricted) {
            MoveContent(axis, wanted[axis]);
            continue;
        }
        const float allowed = std::clamp(wanted[axis], leeway.min[axis], leeway.max[axis]);
        const float pull = _movement == ScrollMovement::Elastic ? wanted[axis] - allowed : 0;
        MoveContent(axis, allowed + Stretched(pull, Viewport().Size()[axis]));
    }
}

void ScrollRect::OnEndDrag(const PointerEvent& event) {
    _dragging = false;
    // Otherwise the velocity gathered while dragging carries on in `Coast`.
    if (event.cancelled)
        StopMovement();
}

void ScrollRect::OnScroll(const PointerEvent& event) {
    // Most mice have one wheel, so it also drives a view that only scrolls sideways.
    const Vec2 notches = _scrolls[1] ? -event.delta : Vec2(event.delta.y - event.delta.x, 0);
    _velocity = Vec2(0);
    _wheelDebt += notches * WheelStep;
}

void ScrollRect::OnDisable() {
    _dragging = false;
    StopMovement();
}

void ScrollRect::Coast(int axis, float seconds) {
    const Rect leeway = Leeway();
    const float least = leeway.min[axis], most = leeway.max[axis];
    // The shortest move that brings the content in bounds, 0 if it is there: a leeway of 20 to 320
    // gives 20.
    const float back = _movement == ScrollMovement::Unrestricted ? 0 : std::clamp(0.0f, least, most);
    float& velocity = _velocity[axis];
    float& debt = _wheelDebt[axis];
    velocity *= _inertia ? Decay(back == 0 ? CoastFriction : OvershootFriction, seconds) : 0;
    if (std::abs(velocity) < RestSpeed)
        velocity = 0;

    float distance = velocity * seconds;
    if (back != 0) {
        // Past an end the wheel's debt is dropped, so that it does not work against the spring.
        debt = 0;
        distance += std::abs(back) < RestDistance ? back : back * (1 - Decay(SpringRate, seconds));
    } else {
        if (_movement != ScrollMovement::Unrestricted)
            debt = std::clamp(debt, least, most);
        const float paid = std::abs(debt) < RestDistance ? debt : debt * (1 - Decay(WheelRate, seconds));
        debt -= paid;
        distance += paid;
    }
    MoveContent(axis, _movement == ScrollMovement::Clamped ? std::clamp(distance, least, most) : distance);
}

void ScrollRect::LateUpdate() {
    if (!_content)
        return;
    // The ends must be judged by the size that the content will be drawn at.
    LayoutRebuilder::RebuildPending();
    const float seconds = Time::RealDelta();
    if (_dragging && seconds > 0) {
        const Vec2 speed = (_content->AnchoredPosition() - _lastPosition) / seconds;
        // The old velocity's weight decays with time, which smooths uneven pointer movement.
        _velocity = Lerp(speed, _velocity, Decay(VelocitySmoothing, seconds));
    }
    for (int axis = 0; axis < 2 && !_dragging; ++axis) {
        if (_scrolls[axis])
            Coast(axis, seconds);
    }
    AfterScroll();
    // `AfterScroll` has run, so its changes count as well, and `_lastPosition` is renewed even
    // when nothing moved, as the speed above needs.
    if (std::exchange(_lastPosition, _content->AnchoredPosition()) != _content->AnchoredPosition()) {
        Pace::KeepFullRate();
        onValueChanged(NormalizedPosition());
    }
}

REGISTER_COMPONENT(ScrollRect);

} // namespace Platform

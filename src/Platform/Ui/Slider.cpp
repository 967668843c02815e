/*
 * Keeps a value within its range and shows it by moving the anchors of the fill and handle nodes.
 * Drags, range changes and calls from code all end in Set, which rounds, clamps and places both
 * nodes before it tells the listeners.
 */
#include "Platform/Ui/Slider.h"

namespace Platform {
namespace {

void AnchorAlong(Node& node, int axis, float from, float to) {
    Vec2 min = node.AnchorMin(), max = node.AnchorMax();
    min[axis] = from;
    max[axis] = to;
    node.SetAnchors(min, max);
}

} // namespace

void Slider::SetRange(float min, float max) {
    _minValue = min;
    _maxValue = max;
    // Setting the old value again clamps it to the new range and moves the fill and handle to
    // match.
    SetValue(_value);
}

void Slider::Describe(Fields& fields) {
    fields("value", _value)("minValue", _minValue)("maxValue", _maxValue)("wholeNumbers", _wholeNumbers);
    fields("vertical", _vertical)("fillRect", _fillRect)("handleRect", _handleRect)("interactable", _interactable);
    fields("onValueChanged", onValueChanged);
}

void Slider::OnDrag(const PointerEvent& event) {
    if (!_interactable)
        return;
    const Ref<Node> moving = _handleRect ? _handleRect : _fillRect;
    // The pointer is measured along the parent, which the anchors divide. A quarter of the way
    // along a range of 0 to 10 gives 2.5, or 3 in whole numbers.
    const Node& track = moving ? *moving->Parent() : GetNode();
    const Rect rect = track.LocalRect();
    const int axis = _vertical;
    SetValue(Lerp(_minValue, _maxValue, InverseLerp(rect.min[axis], rect.max[axis], event.PositionIn(track)[axis])));
}

void Slider::Set(float value, bool notify) {
    // In this order a value that is not a number, as from 0 of 0 steps, becomes the minimum.
    value = std::min(std::max(_minValue, _wholeNumbers ? std::round(value) : value), _maxValue);
    const bool changed = std::exchange(_value, value) != value;
    const float fraction = NormalizedValue();
    if (_fillRect)
        AnchorAlong(*_fillRect, _vertical, 0, fraction);
    if (_handleRect)
        AnchorAlong(*_handleRect, _vertical, fraction, fraction);
    if (changed && notify)
        onValueChanged(value);
}

REGISTER_COMPONENT(Slider);

} // namespace Platform

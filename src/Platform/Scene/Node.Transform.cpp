/*
 * Keeps each node's rectangle and world matrix in step with its parent, by two different routes.
 * Sizes are pushed: `RefreshRect` computes a size at once and goes on to the children when it
 * changed. Matrices are pulled: setters merely mark a subtree stale through `MarkMoved`, and
 * `WorldMatrix` rebuilds on demand, parent first.
 */
#include "Platform/Scene/Component.h"

namespace Platform {

void Node::SetLocalRotation(float degrees) {
    if (std::exchange(_rotation, degrees) != degrees)
        MarkMoved();
}

void Node::SetLocalScale(Vec2 scale) {
    if (std::exchange(_scale, scale) != scale)
        MarkMoved();
}

// Under a parent whose matrix has determinant 0, for example one scaled to 0, no local position
// can be solved for, and the node stays where it is.
void Node::SetPosition(Vec2 position) {
    if (!_parent)
        SetLocalPosition(position);
    else if (_parent->WorldMatrix().Determinant() != 0)
        SetLocalPosition(_parent->WorldToLocal(position));
}

float Node::Rotation() const {
    return _parent ? _parent->Rotation() + _rotation : _rotation;
}

void Node::SetRotation(float degrees) {
    // Angles add up along the ancestors: under a parent at 30 degrees, a world rotation of 90 is
    // stored as 60.
    SetLocalRotation(_parent ? degrees - _parent->Rotation() : degrees);
}

Vec2 Node::WorldScale() const {
    return _parent ? _parent->WorldScale() * _scale : _scale;
}

const Affine2& Node::WorldMatrix() const {
    if (_worldStale) {
        const Affine2 local = Affine2::From(LocalPosition(), _rotation, _scale);
        _world = _parent ? _parent->WorldMatrix() * local : local;
        _worldStale = false;
        // Counts rebuilds, not setter calls: several moves between two reads raise it by one.
        ++_transformVersion;
    }
    return _world;
}

std::uint32_t Node::TransformVersion() const {
    // Brings a stale matrix up to date first, so that a pending move is already counted.
    WorldMatrix();
    return _transformVersion;
}

void Node::SetAnchoredPosition(Vec2 position) {
    if (std::exchange(_anchoredPosition, position) != position)
        MarkMoved();
}

void Node::SetAnchors(Vec2 min, Vec2 max) {
    if (min == _anchorMin && max == _anchorMax)
        return;
    _anchorMin = min;
    _anchorMax = max;
    // `RefreshRect` returns early when the size stays the same, yet new anchors can still shift
    // the node, so it is marked here as well.
    MarkMoved();
    RefreshRect();
}

void Node::SetPivot(Vec2 pivot) {
    // The size is the same, but the corners and the children's anchor points are measured from the
    // pivot, so the refresh is forced.
    if (std::exchange(_pivot, pivot) != pivot)
        RefreshRect(true);
}

void Node::SetSizeDelta(Vec2 sizeDelta) {
    _sizeDelta = sizeDelta;
    RefreshRect();
}

void Node::SetSize(Vec2 size) {
    // The inverse of the sum in `RefreshRect`. In a parent 200 wide, anchors 0.25 and 0.75 span
    // 100, so a width of 160 is stored as a delta of 60.
    SetSizeDelta(_parent ? size - _parent->_size * (_anchorMax - _anchorMin) : size);
}

void Node::SetOffsets(Vec2 min, Vec2 max) {
    // Offsets of 10 and -10 with a pivot of 0.5 give an anchored position of 0 and a delta of -20:
    // a margin of 10 on both sides.
    SetAnchoredPosition(min + (max - min) * _pivot);
    SetSizeDelta(max - min);
}

void Node::Stretch() {
    SetAnchors(Vec2(0), Vec2(1));
    SetOffsets(Vec2(0), Vec2(0));
}

std::array<Vec2, 4> Node::WorldCorners() const {
    const auto [min, max] = LocalRect();
    return {LocalToWorld(min), LocalToWorld({min.x, max.y}), LocalToWorld(max), LocalToWorld({max.x, min.y})};
}

Rect Node::WorldRect() const {
    const auto corners = WorldCorners();
    Rect box{corners[0], corners[0]};
    for (const Vec2 corner : corners)
        box = {glm::min(box.min, corner), glm::max(box.max, corner)};
    return box;
}

// Measured from the parent's pivot. With a parent 200 wide and pivoted at 0.5, anchors 0 and 1 and
// an own pivot of 0.25 give x = 200 * (0.25 - 0.5) = -50.
Vec2 Node::AnchorPoint() const {
    if (!_parent)
        return Vec2(0);
    const Node& outer = *_parent;
    return {outer._size.x * (Lerp(_anchorMin.x, _anchorMax.x, _pivot.x) - outer._pivot.x),
            outer._size.y * (Lerp(_anchorMin.y, _anchorMax.y, _pivot.y) - outer._pivot.y)};
}

void Node::MarkMoved() {
    // Below a stale node everything is stale already: a matrix is only ever computed after its parent's.
    if (std::exchange(_worldStale, true))
        return;
    for (const auto& child : _children)
        child->MarkMoved();
}

void Node::RefreshRect(bool pivotChanged) {
    const Vec2 size = _parent ? _sizeDelta + _parent->_size * (_anchorMax - _anchorMin) : _sizeDelta;
    if (std::exchange(_size, size) == size && !pivotChanged)
        return;
    MarkMoved();
    // Goes by index because a child's `OnRectChanged` may add or remove children meanwhile.
    // Children are notified before this node is.
    for (std::size_t i = 0; i < _children.size(); ++i)
        _children[i]->RefreshRect();
    Notify(&Component::OnRectChanged);
}

} // namespace Platform

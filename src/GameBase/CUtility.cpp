/*
 * Copies and measures scene nodes, sorts points, and sorts directions into eight sectors. The
 * functions keep no state. UIInScreen gathers the bounds of a whole subtree through Enclose, and
 * GetDirection builds on Angle.
 */
#include "GameBase/CUtility.h"

#include <limits>

namespace Vemtora::CUtility {
namespace {

void Enclose(const Platform::Node& node, const Platform::Node& space, Rect& bounds) {
    for (const Vec2 corner : node.WorldCorners()) {
        const Vec2 point = space.WorldToLocal(corner);
        bounds = {glm::min(bounds.min, point), glm::max(bounds.max, point)};
    }
    // An inactive child is skipped with all below it; the topmost node is measured even if
    // inactive.
    for (const auto& child : node.ChildList()) {
        if (child->ActiveSelf())
            Enclose(*child, space, bounds);
    }
}

} // namespace

Node::NodeRef Node::Instantiate(const Platform::Node& prototype, NodeRef parent) {
    const NodeRef copy = prototype.Clone(parent);
    copy->SetLocalPosition({0, 0});
    copy->SetLocalRotation(0);
    copy->SetLocalScale(1);
    copy->SetActive(true);
    return copy;
}

bool Node::IsBefore(Vec2 a, Vec2 b, int axis, bool ascending) {
    return (axis == 0 || axis == 1) && (ascending ? a[axis] < b[axis] : a[axis] > b[axis]);
}

void Node::SortVector3(std::vector<Vec2>& collect, int axis, bool ascending) {
    // The comparison is strict, so equal points keep their order.
    std::ranges::stable_sort(collect, [=](Vec2 a, Vec2 b) { return IsBefore(a, b, axis, ascending); });
}

float Math::Angle(Vec2 from, Vec2 to) {
    return AngleOf(to - from);
}

Math::Direction Math::GetDirection(Vec2 from, Vec2 to) {
    using enum Direction;
    constexpr std::pair<float, Direction> SectorEnds[] = {
        {-135, Left},   {-112.5f, DownLeft}, {-67.5f, Down}, {-22.5f, DownRight},
        {22.5f, Right}, {67.5f, UpRight},    {112.5f, Up},   {135, UpLeft},
    };
    const float angle = Angle(from, to);
    // The ends ascend, so the first one above the angle wins: 45 passes 22.5 and stops at 67.5,
    // UpRight.
    for (const auto& [end, direction] : SectorEnds) {
        if (angle < end)
            return direction;
    }
    // From 135 up, joining the part below -135.
    return Left;
}

bool UITools::UIInScreen(const Platform::Node& target, const Rect& area, const Platform::Node& root, Vec2& offset) {
    constexpr float Far = std::numeric_limits<float>::max();
    // Inside out, so that the first corner sets both edges.
    Rect bounds{Vec2(Far), Vec2(-Far)};
    Enclose(target, root, bounds);

    const Vec2 upperEdges = area.Size() * 0.5f;
    for (const int axis : {0, 1}) {
        // The lower edge goes first: -60 against -50 moves by 10. Otherwise 70 against 50 moves by
        // -20.
        offset[axis] = bounds.min[axis] < area.min[axis] ? area.min[axis] - bounds.min[axis]
                                                         : std::min(upperEdges[axis] - bounds.max[axis], 0.0f);
    }
    return glm::dot(offset, offset) < 1e-10f;
}

} // namespace Vemtora::CUtility

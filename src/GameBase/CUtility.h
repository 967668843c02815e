#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Scene/Component.h"

#include <algorithm>

/// Functions on the scene's tree and on 2D geometry.
namespace Vemtora::CUtility {

/// Given an empty Ref, each does nothing or finds nothing.
namespace Node {

using NodeRef = Ref<Platform::Node>;

/// At the end of the frame.
inline void Destroy(NodeRef node) {
    if (node)
        node->Destroy();
}

/// The component's whole node.
template <std::derived_from<Component> T>
void Destroy(Ref<T> component) {
    if (component)
        component->GetNode().Destroy();
}

/// Destroys the node of each component, and empties the collection.
template <class Collection>
void DestoryCollection(Collection& collect) {
    for (const auto& component : collect)
        Destroy(component);
    collect.clear();
}

/// Adds one only when the node has none.
template <class T>
Ref<T> AddComponent(NodeRef node) {
    return node ? node->GetOrAddComponent<T>() : nullptr;
}

template <class T>
Ref<T> GetComponent(NodeRef node) {
    return node ? node->GetComponent<T>() : nullptr;
}

template <class T>
Ref<T> GetComponentInChildren(NodeRef node) {
    return node ? node->GetComponentInChildren<T>() : nullptr;
}

/// On the nearest ancestor that has one; `root` itself is left out.
template <class T>
Ref<T> GetParentFirstComponent(NodeRef root) {
    return root && root->Parent() ? root->Parent()->GetComponentInParent<T>() : nullptr;
}

/// An active copy of the prototype's node at the origin of `parent`, neither turned nor scaled.
NodeRef Instantiate(const Platform::Node& prototype, NodeRef parent);

template <std::derived_from<Component> T>
Ref<T> Instantiate(Ref<T> prototype, NodeRef parent) {
    return prototype ? GetComponent<T>(Instantiate(prototype->GetNode(), parent)) : nullptr;
}

/// Along `axis`: 0 is x, 1 is y, and along any other all points are equal.
bool IsBefore(Vec2 a, Vec2 b, int axis, bool ascending);
void SortVector3(std::vector<Vec2>& collect, int axis, bool ascending);

/// By the world positions of the components' nodes.
template <class T>
void SortTransform(std::vector<Ref<T>>& collect, int axis, bool ascending) {
    std::ranges::stable_sort(collect, [=](const Ref<T>& a, const Ref<T>& b) {
        return IsBefore(a->GetNode().Position(), b->GetNode().Position(), axis, ascending);
    });
}

} // namespace Node

namespace Math {

enum class Direction { Up = 1, Down, Left, Right, UpLeft, UpRight, DownLeft, DownRight };

/// Degrees counter-clockwise from the x axis, -180 to 180.
float Angle(Vec2 from, Vec2 to);
/// The sectors are 45 degrees wide, except that Left takes half of each of its neighbours.
Direction GetDirection(Vec2 from, Vec2 to);

} // namespace Math

namespace UITools {

/// Whether `target` with its active descendants lies inside `area`, a rectangle centred on the origin of `root`.
/// `offset` becomes the move that would bring it inside.
bool UIInScreen(const Platform::Node& target, const Rect& area, const Platform::Node& root, Vec2& offset);

} // namespace UITools
} // namespace Vemtora::CUtility

#pragma once

#include "Platform/Scene/Node.h"

/// The root nodes: those of the current scene and those kept across scenes.
namespace Platform::Scene {

/// Destroys the current scene at once and makes an instance of the template the new one.
Ref<Node> Load(std::string_view templateName);

/// Destroys every root that is not kept.
void Unload();

/// The template of the last `Load`; empty when there is no scene.
const std::string& Name();

/// Makes the node a root that outlasts scene changes.
void Keep(Node& node);

/// The nameless parent of all roots, for searches and walks. Its children see no parent.
const Node& Top();

/// The first node, depth first, from which `path` leads on.
inline Ref<Node> Find(std::string_view path, Inactive inactive = Inactive::Skip) {
    return Top().FindDescendant(path, inactive);
}

Ref<Node> FindWithTag(std::string_view tag);

template <class T>
Ref<T> FindComponent(Inactive inactive = Inactive::Skip) {
    return Top().GetComponentInChildren<T>(inactive);
}

template <class T>
std::vector<Ref<T>> FindComponents(Inactive inactive = Inactive::Skip) {
    return Top().GetComponentsInChildren<T>(inactive);
}

/// Changes whenever a node or component is added, removed, moved in the tree, given another layer, activated or
/// enabled, so that a flattened view of the scene can be kept until then.
std::uint64_t StructureVersion();

} // namespace Platform::Scene

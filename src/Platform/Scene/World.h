#pragma once

#include "Platform/Scene/Component.h"

namespace Platform {

/// The inside of the scene system: owns the tree, drives the components' callbacks and carries out destruction.
/// Only the sources of this folder include it.
class World : public Object {
public:
    World();
    ~World() override;

    static World& Get();

    /// Puts a finished subtree under `parent`, or among the roots, and wakes it.
    Ref<Node> Add(std::unique_ptr<Node> node, Ref<Node> parent);

    /// Enters a component that has just been enabled in the loops.
    void Enlist(Component& component);

    void Keep(Node& node);
    void DestroyRoots(bool keptToo);

    Node top{""};
    std::string sceneName;
    std::uint64_t structureVersion = 1;
    std::vector<Ref<Node>> doomedNodes;
    std::vector<Ref<Component>> doomedComponents;

    /// Destroyed objects whose memory stands until the end of the frame.
    std::vector<std::unique_ptr<Object>> remains;

private:
    void StartNewcomers();
    void RunLoop(Component::Loop loop, void (Component::*callback)());
    void DestroyDoomed();
    void Release();
    void TearDown();

    std::vector<Ref<Component>> _newcomers;
    std::vector<Ref<Component>> _loops[Component::LoopCount];
};

} // namespace Platform

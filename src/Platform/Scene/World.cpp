/*
 * Runs the scene tree in step with the engine's phases. Components enter through `Enlist`, get
 * `OnStart` at the head of the next loop, and then receive that loop's callback until they stop
 * running. Destruction goes in stages: objects queued in the doomed lists are destroyed in the
 * Destroy phase, and what is left in `remains` is freed in the Release phase. `Scene` is a thin
 * front over the one `World` of the run.
 */
#include "Platform/Scene/World.h"

#include "Platform/Core/Engine.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/Templates.h"

namespace Platform {
namespace {

PerRun<World> world;

// Searches depth first, testing a child before its descendants but never `parent` itself. An
// inactive child hides its whole subtree.
Ref<Node> FindTagged(const Node& parent, std::string_view tag) {
    for (const auto& child : parent.ChildList()) {
        if (!child->ActiveSelf())
            continue;
        if (const Ref<Node> found = child->Tag() == tag ? Ref<Node>(*child) : FindTagged(*child, tag))
            return found;
    }
    return {};
}

} // namespace

World::World() {
    top._activeInHierarchy = true;
    Engine::On(Phase::FixedUpdate).Connect(this, [this] { RunLoop(Component::FixedLoop, &Component::FixedUpdate); });
    Engine::On(Phase::Update).Connect(this, [this] { RunLoop(Component::UpdateLoop, &Component::Update); });
    Engine::On(Phase::LateUpdate).Connect(this, [this] { RunLoop(Component::LateLoop, &Component::LateUpdate); });
    Engine::On(Phase::Destroy).Connect(this, &World::DestroyDoomed);
    Engine::On(Phase::Release).Connect(this, &World::Release);
    Engine::TearingDown().Connect(this, &World::TearDown);
    Engine::PauseChanged().Connect(this, [this](bool paused) {
        // Each Ref is tested just before its call, since an earlier handler may have destroyed
        // that component.
        for (const Ref<Component>& component : top.GetComponentsInChildren<Component>()) {
            if (component && component->_running)
                Guarded(component, [&] { component->OnApplicationPause(paused); });
        }
    });
}

World::~World() {
    TearDown();
}

World& World::Get() {
    return *world;
}

Ref<Node> World::Add(std::unique_ptr<Node> node, Ref<Node> parent) {
    // Taken before the move, which leaves `node` null.
    const Ref<Node> added = *node;
    (parent ? *parent : top).Adopt(std::move(node));
    return added;
}

void World::Enlist(Component& component) {
    if (!component._started)
        _newcomers.push_back(component);
    for (int loop = 0; loop < Component::LoopCount; ++loop) {
        // `_inLoop` keeps a component that is enabled again from being entered twice. `_newcomers`
        // may hold duplicates, because `_started` lets only the first one through.
        if (component._wantsLoop[loop] && !std::exchange(component._inLoop[loop], true))
            _loops[loop].push_back(component);
    }
}

void World::Keep(Node& node) {
    node.SetParent({}, true);
    node._kept = true;
}

void World::DestroyRoots(bool keptToo) {
    // Works on a copy, last root first. A Ref can be empty by its turn if destroying another root
    // took that one along.
    const auto roots = top.Children();
    for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
        if (*root && (keptToo || !(*root)->_kept))
            (*root)->DestroyImmediate();
    }
    sceneName.clear();
}

void World::StartNewcomers() {
    // Goes by index because `OnStart` may enlist more components, which grows the vector; they are
    // started in this same pass. One that is not running is dropped, and `Enlist` takes it in
    // again later.
    for (std::size_t i = 0; i < _newcomers.size(); ++i) {
        Component* component = _newcomers[i].Get();
        if (component && component->_running && !std::exchange(component->_started, true))
            Guarded(component, [&] { component->OnStart(); });
    }
    _newcomers.clear();
}

void World::RunLoop(Component::Loop loop, void (Component::*callback)()) {
    StartNewcomers();
    auto& members = _loops[loop];
    for (std::size_t i = 0; i < members.size(); ++i) {
        Component* component = members[i].Get();
        // A component enlisted by a callback of this very loop is not started yet, so it waits for
        // the next one.
        if (component && component->_running && component->_started)
            Guarded(component, [&] { (component->*callback)(); });
    }
    // Members leave only after the loop, so the indexes above stay valid. Clearing `_inLoop` lets
    // `Enlist` add them again.
    std::erase_if(members, [loop](const Ref<Component>& member) {
        Component* component = member.Get();
        if (component)
            component->_inLoop[loop] = component->_running && component->_wantsLoop[loop];
        return !component || !component->_inLoop[loop];
    });
}

void World::DestroyDoomed() {
    // Destroying may doom further objects, so each list is swapped out before it is walked, and
    // both are checked again.
    while (!doomedNodes.empty() || !doomedComponents.empty()) {
        for (const Ref<Component>& component : std::exchange(doomedComponents, {})) {
            if (component)
                component->DestroyImmediate();
        }
        for (const Ref<Node>& node : std::exchange(doomedNodes, {})) {
            if (node)
                node->DestroyImmediate();
        }
    }
}

void World::Release() {
    DestroyDoomed();
    while (!remains.empty())
        std::exchange(remains, {});
}

void World::TearDown() {
    // A dying component may bring a singleton's node back; a few rounds settle that, and no cycle can hang the exit.
    constexpr int MaxRounds = 8;
    for (int round = 0; round < MaxRounds && top.ChildCount() > 0; ++round)
        DestroyRoots(true);
    Release();
}

Ref<Node> Scene::Load(std::string_view templateName) {
    // Copied first because the view may point into something `Unload` destroys, such as
    // `sceneName`. The name is set after `Unload`, which clears it.
    std::string name(templateName);
    Unload();
    world->sceneName = name;
    return Templates::Instantiate(name);
}

void Scene::Unload() {
    world->DestroyRoots(false);
}

const std::string& Scene::Name() {
    return world->sceneName;
}

void Scene::Keep(Node& node) {
    world->Keep(node);
}

const Node& Scene::Top() {
    return world->top;
}

Ref<Node> Scene::FindWithTag(std::string_view tag) {
    return FindTagged(Top(), tag);
}

std::uint64_t Scene::StructureVersion() {
    return world->structureVersion;
}

} // namespace Platform

/*
 * Drives a component's life from its flags and keeps the registry that makes components by name or
 * type. Whether one runs is derived in `RefreshRunning` from being awake, enabled, unfinished and
 * on an active node, so whatever changes one of these has to call it.
 */
#include "Platform/Scene/Component.h"

#include "Platform/Scene/World.h"

#include <map>
#include <typeindex>

namespace Platform {
namespace {

// The names are views, so the registered text must outlive the registry, as string literals do.
struct Registry {
    std::map<std::string_view, ComponentTypes::Factory> factories;
    std::map<std::type_index, std::string_view> names;
};

// Built on first call, so that registering during static initialization works in any order of
// files.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

} // namespace

void Component::SetEnabled(bool enabled) {
    _enabled = enabled;
    RefreshRunning();
}

// Only queues the component; no flag changes and no callback runs here.
void Component::Destroy() {
    World::Get().doomedComponents.push_back(this);
}

void Component::DestroyImmediate() {
    if (_finished)
        return;
    Finish();
    Expire();
    // Searched for only after `Finish`, whose callbacks may change the node's list. Moving the
    // owner into `remains` keeps this object alive for the `_node` read below.
    const auto own = std::ranges::find(_node->_components, this, &std::unique_ptr<Component>::get);
    World::Get().remains.push_back(std::move(*own));
    _node->_components.erase(own);
    ++World::Get().structureVersion;
}

Coroutine Component::StartCoroutine(Task<> task) {
    if (!_node->ActiveInHierarchy())
        return {};
    if (!_coroutines)
        _coroutines = std::make_unique<Lifetime>(this);
    return Coroutine::Start(*_coroutines, std::move(task));
}

void Component::StopAllCoroutines() {
    if (_coroutines)
        _coroutines->Cancel();
}

std::string Component::DebugName() const {
    return _node ? fmt::format("{} of {}", Object::DebugName(), _node->Path()) : Object::DebugName();
}

void Component::Wake() {
    // `_awake` is set only once the other conditions hold, so a component on an inactive node can
    // still wake later, and before `OnAwake`, so that a nested call does not repeat it.
    if (_node->_activeInHierarchy && !_finished && !std::exchange(_awake, true))
        Guarded(this, [this] { OnAwake(); });
}

void Component::RefreshRunning() {
    const bool running = _awake && _enabled && !_finished && _node->_activeInHierarchy;
    // Stored before the callback: if `OnEnable` disables the component, the nested call sees it
    // running and calls `OnDisable`.
    if (std::exchange(_running, running) == running)
        return;
    ++World::Get().structureVersion;
    if (running)
        World::Get().Enlist(*this);
    Guarded(this, [&] { running ? OnEnable() : OnDisable(); });
}

void Component::Finish() {
    // Setting the flag first makes `RefreshRunning` stop a running component, so `OnDisable` comes
    // before `OnDestroy`. One that never woke gets neither.
    if (std::exchange(_finished, true))
        return;
    RefreshRunning();
    if (_awake)
        Guarded(this, [this] { OnDestroy(); });
}

bool ComponentTypes::Register(std::string_view name, const std::type_info& type, Factory factory) {
    if (!TheRegistry().factories.emplace(name, factory).second)
        throw Error("Two components are named {}", name);
    // A type registered under two names keeps the first here, though both names can create it.
    TheRegistry().names.emplace(type, name);
    return true;
}

std::unique_ptr<Component> ComponentTypes::Create(std::string_view name) {
    const auto found = TheRegistry().factories.find(name);
    return found == TheRegistry().factories.end() ? nullptr : found->second();
}

std::unique_ptr<Component> ComponentTypes::Create(const std::type_info& type) {
    const auto found = TheRegistry().names.find(type);
    return found == TheRegistry().names.end() ? nullptr : Create(found->second);
}

std::string_view ComponentTypes::NameOf(const Component& component) {
    const auto found = TheRegistry().names.find(typeid(component));
    return found == TheRegistry().names.end() ? std::string_view() : found->second;
}

} // namespace Platform

#pragma once

#include "Platform/Core/Task.h"
#include "Platform/Core/Timer.h"
#include "Platform/Scene/Fields.h"
#include "Platform/Scene/Node.h"

/// Makes a component available to templates and to cloning under its class name. Write it once, in the component's
/// source file and namespace.
#define REGISTER_COMPONENT(Type)                                                                                       \
    static const bool Type##IsRegistered = ::Platform::ComponentTypes::Register(                                       \
        #Type, typeid(Type), []() -> std::unique_ptr<::Platform::Component> { return std::make_unique<Type>(); })

namespace Platform {

/// Behaviour attached to a node. An error thrown by one of its callbacks is reported with the node's path, and the
/// frame goes on.
///
/// The order of a life: constructor (no node yet), template fields, `OnAwake` when the node is first active,
/// `OnEnable`, `OnStart` before the first update, the updates, `OnDisable`, `OnDestroy`. Of a subtree that becomes
/// active, all components wake before any is enabled.
class Component : public Object {
public:
    Node& GetNode() const { return *_node; }

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);

    /// True between `OnEnable` and `OnDisable`.
    bool IsActiveAndEnabled() const { return _running; }

    /// Removes only this component: after this frame's updates, or now.
    void Destroy();
    void DestroyImmediate();

    /// Lists the fields that a template sets and a clone copies, and the methods that a template may bind. An
    /// override calls its base class's first, unless that is `Component`.
    virtual void Describe(Fields& fields) {}

    /// A coroutine that also ends when the node becomes inactive, and does not start on an inactive one. For one
    /// that goes on while hidden, use `Coroutine::Start(this, ...)`.
    Coroutine StartCoroutine(Task<> task);
    void StopAllCoroutines();

    template <class T>
    Ref<T> GetComponent() const {
        return _node->GetComponent<T>();
    }
    template <class T>
    Ref<T> GetComponentInChildren(Inactive inactive = Inactive::Skip) const {
        return _node->GetComponentInChildren<T>(inactive);
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const {
        return _node->GetComponentsInChildren<T>(inactive);
    }
    template <class T>
    Ref<T> GetComponentInParent() const {
        return _node->GetComponentInParent<T>();
    }

    std::string DebugName() const override;

protected:
    virtual void OnAwake() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnDisable() {}

    /// Only after `OnAwake`. References into the dying subtree still hold.
    virtual void OnDestroy() {}

    // These reach only components that are active and enabled.
    virtual void OnApplicationPause(bool paused) {}
    /// The size or the pivot changed.
    virtual void OnRectChanged() {}
    /// The node or one of its ancestors was given another parent.
    virtual void OnParentChanged() {}
    /// A child was added, removed, reordered, shown or hidden.
    virtual void OnChildrenChanged() {}

private:
    friend class Node;
    friend class World;
    friend class TemplateBuilder;

    enum Loop { FixedLoop, UpdateLoop, LateLoop, LoopCount };

    // Override these at will. The defaults take the component off their loop, so that thousands of idle components
    // cost nothing; they are private so that an override cannot call them by mistake.
    virtual void FixedUpdate() { _wantsLoop[FixedLoop] = false; }
    virtual void Update() { _wantsLoop[UpdateLoop] = false; }
    virtual void LateUpdate() { _wantsLoop[LateLoop] = false; }

    void Wake();
    void RefreshRunning();
    void Finish();

    Node* _node = nullptr;
    std::unique_ptr<Lifetime> _coroutines;
    bool _enabled = true;
    bool _awake = false;
    bool _running = false;
    bool _started = false;
    bool _finished = false;
    bool _wantsLoop[LoopCount] = {true, true, true};
    bool _inLoop[LoopCount] = {};
};

/// The components that `REGISTER_COMPONENT` has made known.
namespace ComponentTypes {

using Factory = std::unique_ptr<Component> (*)();

bool Register(std::string_view name, const std::type_info& type, Factory factory);

/// Null for an unknown one.
std::unique_ptr<Component> Create(std::string_view name);
std::unique_ptr<Component> Create(const std::type_info& type);

/// Empty for an unknown one.
std::string_view NameOf(const Component& component);

} // namespace ComponentTypes
} // namespace Platform

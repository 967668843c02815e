#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Scene/Component.h"
#include "Platform/Scene/Scene.h"

namespace Vemtora {

/// The node that holds the scene singletons. It outlasts scene changes.
Ref<Node> SingletonRoot();

/// Base of a component with one instance a run: `class Foo : public SceneSingleton<Foo>`. The first `Instance` adopts
/// one that stands in the scene, or else makes a node named after the class, and keeps it under the singleton root.
/// Once that is destroyed, the next `Instance` makes another.
template <class T>
class SceneSingleton : public Component {
public:
    static T& Instance() {
        if (!*_instance)
            Load();
        return **_instance;
    }

    /// Empty unless it exists now: for teardown code, which must not bring it back.
    static Ref<T> IfMade() { return _instance.IfMade() ? *_instance : Ref<T>(); }

    /// The node goes at the end of the frame, but the very next `Instance` is already a new one.
    static void DestoryInstance() {
        if (const Ref<T> instance = std::exchange(*_instance, {}))
            instance->GetNode().Destroy();
    }

protected:
    /// Runs once, when the component has become the instance.
    virtual void OnLoad() {}

private:
    static void Load() {
        Ref<T> instance = Scene::FindComponent<T>();
        if (instance && !instance->GetNode().IsBeingDestroyed()) {
            *_instance = instance;
            instance->GetNode().SetParent(SingletonRoot(), true);
        } else {
            // Asleep until it is the instance, so that its own OnAwake may ask for it.
            const Ref<Node> node = Node::Create(TypeName(typeid(T)), SingletonRoot());
            node->SetActive(false);
            *_instance = instance = node->AddComponent<T>();
            node->SetActive(true);
        }
        static_cast<SceneSingleton&>(*instance).OnLoad();
    }

    static inline PerRun<Ref<T>> _instance;
};

template <class T>
using ComponentSingleton = SceneSingleton<T>;

/// Runs routines for those whose own node may be hidden meanwhile: `DelayedCallHelper::Instance().StartCoroutine(...)`.
class DelayedCallHelper : public SceneSingleton<DelayedCallHelper> {};

} // namespace Vemtora

#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Core/Object.h"
#include "Platform/Core/PerRun.h"

namespace Vemtora {

/// Base of a plain class with one instance a run: `class Foo : public Singleton<Foo>`. The instance is made on first
/// use, with a public default constructor, and dies with the engine. It can own listeners, timers and coroutines.
template <class T>
class Singleton : public Object {
public:
    static T& Instance() {
        T& instance = *_instance;
        if (Singleton& base = instance; !std::exchange(base._isInitialised, true))
            base.OnFirstUse();
        return instance;
    }

    /// Null before the first use and after the run: for destructors, which must not bring it back.
    static T* IfMade() { return _instance.IfMade(); }

protected:
    /// Runs once after construction. Unlike the constructor, it may reach code that calls `Instance`.
    virtual void OnFirstUse() {}

private:
    static inline PerRun<T> _instance;
    bool _isInitialised = false;
};

/// The same base under the other name that some of the game's code knows it by.
template <class T>
using TSingleton = Singleton<T>;

} // namespace Vemtora

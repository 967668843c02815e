#pragma once

#include "Platform/Core/Error.h"
#include "Platform/Core/Object.h"

#include <functional>
#include <memory>
#include <vector>

namespace Platform {

/// A list of listeners, each of which ends with its owner. It may be changed, or destroyed, by a listener: one added
/// during a call waits for the next, one removed is not called. A listener's error is reported and the rest still run.
template <class... Args>
class Signal {
public:
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    Signal(Signal&&) = default;
    Signal& operator=(Signal&&) = default;

    void Connect(Owner owner, std::function<void(Args...)> callback) {
        std::erase_if(_listeners, [](const auto& listener) { return !listener->owner.IsAlive(); });
        _listeners.push_back(std::make_shared<Listener>(owner, std::move(callback)));
    }

    /// `Connect(this, &Screen::OnClick)`
    template <class T, class Base, class... Params>
    void Connect(T* object, void (Base::*method)(Params...)) {
        Connect(Owner(object), [object, method](Args... args) { (object->*method)(args...); });
    }

    /// Removes all listeners of `owner`.
    void Disconnect(Owner owner) {
        for (const auto& listener : _listeners) {
            if (listener->owner == owner)
                listener->owner = {};
        }
    }

    void DisconnectAll() {
        for (const auto& listener : _listeners)
            listener->owner = {};
    }

    void operator()(Args... args) const {
        const auto listeners = _listeners;
        for (const auto& listener : listeners) {
            if (listener->owner.IsAlive())
                Guarded(listener->owner, [&] { listener->callback(args...); });
        }
    }

private:
    struct Listener {
        Owner owner;
        std::function<void(Args...)> callback;
    };

    std::vector<std::shared_ptr<Listener>> _listeners;
};

} // namespace Platform

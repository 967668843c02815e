#pragma once

#include "Platform/Core/Signal.h"
#include "Platform/Core/Task.h"

#include <variant>

namespace Platform {

/// A value that arrives later, or the error in its place. Copies share one state, which settles once; later attempts
/// are ignored. `co_await promise` gives the value or throws the error.
template <class T = std::monostate>
class Promise {
public:
    void Resolve(T value = {}) const {
        if (IsSettled())
            return;
        _state->value = std::move(value);
        Notify();
    }

    void Reject(std::exception_ptr error) const {
        if (IsSettled())
            return;
        _state->error = std::move(error);
        Notify();
    }

    template <std::derived_from<std::exception> Failure>
    void Reject(Failure error) const {
        Reject(std::make_exception_ptr(std::move(error)));
    }

    bool IsSettled() const { return _state->value || _state->error; }

    /// Calls back when resolved, at once if it is already.
    const Promise& Then(Owner owner, std::function<void(const T&)> callback) const {
        return WhenSettled(owner, [callback](const State& state) {
            if (state.value)
                callback(*state.value);
        });
    }

    /// Calls back when rejected, at once if it is already.
    const Promise& Catch(Owner owner, std::function<void(const std::exception&)> callback) const {
        return WhenSettled(owner, [callback](const State& state) {
            try {
                if (state.error)
                    std::rethrow_exception(state.error);
            } catch (const std::exception& error) {
                callback(error);
            }
        });
    }

    Task<T> operator co_await() const { return Await(*this); }

private:
    struct State {
        std::optional<T> value;
        std::exception_ptr error;
        Signal<const State&> settled;
    };

    static Task<T> Await(Promise promise) {
        co_await WaitUntil([&promise] { return promise.IsSettled(); });
        if (promise._state->error)
            std::rethrow_exception(promise._state->error);
        co_return *promise._state->value;
    }

    const Promise& WhenSettled(Owner owner, std::function<void(const State&)> callback) const {
        _state->settled.Connect(owner, std::move(callback));
        if (IsSettled())
            Notify();
        return *this;
    }

    void Notify() const {
        const auto state = _state;
        std::exchange(state->settled, {})(*state);
    }

    std::shared_ptr<State> _state = std::make_shared<State>();
};

} // namespace Platform

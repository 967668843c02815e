#pragma once

#include "Platform/Core/Object.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace Platform {

namespace Detail {

struct TaskPromiseBase {
    struct ResumeCaller {
        bool await_ready() noexcept { return false; }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept {
            return self.promise().caller;
        }
        void await_resume() noexcept {}
    };

    std::suspend_always initial_suspend() { return {}; }
    ResumeCaller final_suspend() noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }

    std::coroutine_handle<> caller = std::noop_coroutine();
    std::exception_ptr error;
};

template <class T>
struct TaskResult : TaskPromiseBase {
    void return_value(T result) { value = std::move(result); }
    std::optional<T> value;
};

template <>
struct TaskResult<void> : TaskPromiseBase {
    void return_void() {}
};

} // namespace Detail

/// The result of a coroutine function. It does nothing until it is awaited or given to `Coroutine::Start`. Write such
/// functions as members or free functions that take their arguments by value, never as capturing lambdas.
template <class T = void>
class [[nodiscard]] Task {
public:
    struct promise_type : Detail::TaskResult<T> {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };

    Task(Task&& other) noexcept : _frame(std::exchange(other._frame, {})) {}
    ~Task() {
        if (_frame)
            _frame.destroy();
    }

    bool await_ready() const { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) {
        _frame.promise().caller = caller;
        return _frame;
    }
    T await_resume() {
        if (_frame.promise().error)
            std::rethrow_exception(_frame.promise().error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*_frame.promise().value);
    }

private:
    friend class Coroutine;
    explicit Task(std::coroutine_handle<promise_type> frame) : _frame(frame) {}

    std::coroutine_handle<promise_type> _frame;
};

/// Suspends the coroutine until a condition holds; it is tested once a frame. Anything becomes awaitable by returning
/// one of these from `operator co_await`.
class [[nodiscard]] Wait {
public:
    explicit Wait(std::function<bool()> isOver, bool atEndOfFrame = false)
        : _isOver(std::move(isOver)), _atEndOfFrame(atEndOfFrame) {}

    bool await_ready() const { return !_atEndOfFrame && _isOver(); }
    void await_suspend(std::coroutine_handle<> waiter);
    void await_resume() const {}

private:
    std::function<bool()> _isOver;
    bool _atEndOfFrame;
};

/// Both wait until the next frame at least.
Wait Delay(float seconds);
Wait RealDelay(float seconds);

Wait Frames(int count);
Wait NextFrame();
Wait EndOfFrame();

/// Does not suspend when the condition holds already.
Wait WaitUntil(std::function<bool()> condition);

/// A handle to a running task. The task ends with its owner, not with the handle: it is then never resumed, and its
/// locals are destroyed. An empty or finished handle is harmless. Awaiting it waits for the task's end.
class Coroutine {
public:
    Coroutine() = default;

    /// Runs `task` at once, up to its first wait. What it throws is reported as a fault.
    static Coroutine Start(Owner owner, Task<> task);

    /// A task that stops itself runs on to its next wait.
    void Stop();
    bool IsRunning() const;

    Wait operator co_await() const;

    struct State;

private:
    std::shared_ptr<State> _state;
};

} // namespace Platform

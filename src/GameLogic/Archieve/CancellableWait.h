#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Core/Task.h"

namespace GameLogic {

/// A place for one wait at a time, such as for a reply that may never come. A new wait cancels the one before.
class CancellableWait {
public:
    /// True once the condition holds; false when the wait was cancelled first.
    Task<bool> Until(std::function<bool()> condition) {
        Cancel();
        const Owner ticket = _current;
        co_await WaitUntil([&] { return !ticket.IsAlive() || condition(); });
        co_return ticket.IsAlive();
    }

    void Cancel() { _current.Cancel(); }

private:
    Lifetime _current;
};

/// Makes a task fit for `Coroutine::Start` when nobody needs its result.
template <class T>
Task<> IgnoreResult(Task<T> task) {
    co_await task;
}

} // namespace GameLogic

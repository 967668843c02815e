#pragma once

#include "Platform/Core/Object.h"

#include <functional>
#include <memory>

namespace Platform {

struct TimerOptions {
    /// Seconds to the first completion.
    float duration = 0;
    std::function<void()> onComplete;
    /// Called every frame with the seconds elapsed in the current period.
    std::function<void(float)> onUpdate;
    /// Starts over after each completion. At most one completion a frame; missed periods are dropped.
    bool looped = false;
    bool realTime = false;
};

/// A handle to a delayed or repeating call. The call ends with its owner, not with the handle, and never runs in the
/// frame that started it. An empty or finished handle is harmless.
class Timer {
public:
    Timer() = default;

    static Timer Start(Owner owner, TimerOptions options);
    static Timer After(Owner owner, float seconds, std::function<void()> call);
    static Timer NextFrame(Owner owner, std::function<void()> call) { return After(owner, 0, std::move(call)); }

    /// First after `delay`, then every `period`.
    static Timer Repeat(Owner owner, float delay, float period, std::function<void()> call);

    void Cancel();
    bool IsRunning() const;

    struct State;

private:
    std::shared_ptr<State> _state;
};

} // namespace Platform

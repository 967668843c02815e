#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <optional>

namespace Platform {

/// Threads of the lowest priority (on Linux) for work done ahead of the frames, such as decoding the sprites of a
/// screen that is on its way. They take only the time that the frames leave: the rasteriser draws a frame on every
/// core at once and waits for its slowest thread, so a decoder beside it at the same priority made the frame after
/// home's Play twice as long as the ones around it. But on a machine that other programs keep busy they may get no
/// core for seconds, so a frame never waits for their work unless it is under way: see `Job::Take`.
namespace WorkAhead {

/// How many of them there are.
std::size_t Threads();
/// Runs it on one of them once what was posted before has begun. They are started for the work and end when none is
/// left; the end of a run waits for what each has begun, and drops what none has. Main thread only.
void Post(std::function<void()> work);

namespace Detail {
/// Of the calling thread, for `ProcessorTime`; none where the threads ahead keep the priority of the others (or where
/// it cannot be told).
std::optional<int> ClockOfThisThread();
/// How much processor time that thread has had; none once it cannot be read.
std::optional<std::chrono::nanoseconds> ProcessorTime(int clock);
} // namespace Detail

/// A piece of work that a thread ahead may do before a frame needs its result, shared by the two.
template <class T>
class Job {
public:
    explicit Job(std::function<T()> work) : _work(std::move(work)), _result(_promise.get_future()) {}
    Job(const Job&) = delete;

    /// On a thread ahead: does it, unless it has been begun or claimed.
    void Run() {
        _clock.store(Detail::ClockOfThisThread(), std::memory_order_relaxed);
        if (State waiting = State::Waiting; !_state.compare_exchange_strong(waiting, State::Begun))
            return;
        try {
            _promise.set_value(_work());
        } catch (...) {
            _promise.set_exception(std::current_exception());
        }
    }

    bool IsReady() const { return _result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

    /// True when nothing has begun it: no thread ahead will then, and the caller does it itself.
    bool Claim() {
        State waiting = State::Waiting;
        return _state.compare_exchange_strong(waiting, State::Claimed);
    }

    /// The result, or the error, of the work: handed over once done; done here if nothing has begun it; and when a
    /// thread ahead has, awaited while that thread gets a core for half of the time waited at least, then done here
    /// too. What that thread gives later is thrown away.
    T Take() {
        if (!IsReady() && (Claim() || !AwaitWhileRunning()))
            return _work();
        return _result.get();
    }

private:
    enum class State { Waiting, Claimed, Begun };

    bool AwaitWhileRunning() const {
        using Clock = std::chrono::steady_clock;
        constexpr auto Slice = std::chrono::milliseconds(1);
        const std::optional<int> clock = _clock.load(std::memory_order_relaxed);
        if (!clock) {
            // A thread of the same priority as the caller's: doing it here would take no less.
            _result.wait();
            return true;
        }
        std::optional<std::chrono::nanoseconds> had = Detail::ProcessorTime(*clock);
        Clock::time_point since = Clock::now();
        while (_result.wait_for(Slice) != std::future_status::ready) {
            const std::optional<std::chrono::nanoseconds> has = Detail::ProcessorTime(*clock);
            const Clock::time_point now = Clock::now();
            if (!had || !has || (*has - *had) * 2 < now - since)
                return IsReady();
            had = has;
            since = now;
        }
        return true;
    }

    const std::function<T()> _work;
    std::promise<T> _promise;
    std::future<T> _result;
    std::atomic<State> _state = State::Waiting;
    /// Of the thread ahead that has begun it, set before it is.
    std::atomic<std::optional<int>> _clock;
};

} // namespace WorkAhead

} // namespace Platform

// Runs the timers and the coroutines.

#include "Platform/Core/Engine.h"
#include "Platform/Core/Pace.h"
#include "Platform/Core/Task.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Timer.h"

namespace Platform {

// Shared by the handles and the scheduler's list. An owner that is not alive marks the timer as
// ended; the next RunTimers drops it.
struct Timer::State {
    Owner owner;
    TimerOptions options;
    float period = 0;
    // The reading, on the clock that the options choose, from which the current period is
    // measured.
    double periodStart = 0;
    std::int64_t startFrame = 0;
};

struct Coroutine::State {
    Owner owner;
    std::optional<Task<>> task;
    // The outermost task's frame: when it is done, the whole coroutine is, whichever nested task
    // was resumed last.
    std::coroutine_handle<> root;
    /// The innermost of the nested tasks: the one that waits.
    std::coroutine_handle<> waiter;
    std::function<bool()> isWaitOver;
    bool waitsForEndOfFrame = false;
};

namespace {

// Sums of float frame times fall just short of round durations; without this a 0.5 s wait would take 31 frames.
constexpr double Tolerance = 1e-4;

double Now(bool realTime) {
    return realTime ? Time::RealNow() : Time::Now();
}

/// Has the frame come in which the clock reaches `end`; while the game's clock stands still, none does.
void WakeAt(bool realTime, double end) {
    // Dividing by the scale turns game seconds into real ones: at scale 0.5, one game second left
    // is due in 2 real seconds.
    if (const double scale = realTime ? 1 : Time::Scale(); scale > 0)
        Pace::WakeWithin(std::max(end - Now(realTime), 0.0) / scale);
}

class Scheduler : public Object {
public:
    Scheduler() {
        Engine::On(Phase::Tasks).Connect(this, [this] {
            RunTimers();
            RunCoroutines(false);
        });
        Engine::On(Phase::EndOfFrame).Connect(this, [this] { RunCoroutines(true); });
        Engine::TearingDown().Connect(this, &Scheduler::Clear);
    }

    ~Scheduler() override { Clear(); }

    void Resume(Coroutine::State& coroutine) {
        // A coroutine may start another while it runs, which nests a second Resume in this one.
        // The outer coroutine is put back afterwards, so that its next wait is filed under its own
        // state.
        Coroutine::State* const outer = std::exchange(current, &coroutine);
        coroutine.waiter.resume();
        current = outer;
        if (coroutine.root.done()) {
            Guarded(coroutine.owner, [&] { coroutine.task->await_resume(); });
            // Marks it as ended; the list lets go of it at the end of a RunCoroutines pass.
            coroutine.owner = {};
        }
    }

    std::vector<std::shared_ptr<Timer::State>> timers;
    std::vector<std::shared_ptr<Coroutine::State>> coroutines;
    Coroutine::State* current = nullptr;

private:
    void RunTimers() {
        // Goes by index and rereads the size, since a callback may start a timer and so reallocate
        // the list. The new one is reached in this pass, but Advance skips it in the frame it
        // started.
        for (std::size_t i = 0; i < timers.size(); ++i)
            Advance(*timers[i]);
        DropEnded(timers, [](Timer::State& timer) { timer.options = {}; });
    }

    static void Advance(Timer::State& timer) {
        // A copy, because cancelling or completing empties the timer's own owner while the
        // callbacks still run in this one's name.
        const Owner owner = timer.owner;
        const TimerOptions& options = timer.options;
        if (!owner.IsAlive() || timer.startFrame == Time::Frame())
            return;
        const double elapsed = Now(options.realTime) - timer.periodStart;
        // Capped, so that the last update of a period gets exactly the duration even when the
        // frame came late.
        if (options.onUpdate)
            Guarded(owner, [&] { options.onUpdate(std::min(static_cast<float>(elapsed), options.duration)); });
        if (elapsed + Tolerance < options.duration) {
            WakeAt(options.realTime, timer.periodStart + options.duration);
            return;
        }
        // The update callback may have cancelled the timer, or ended its owner; then it must not
        // complete.
        if (!timer.owner.IsAlive())
            return;
        if (options.looped) {
            // The next period counts from when this one was due, so lateness does not add up: with
            // duration and period 1, an elapsed 1.02 moves the start by 1. An elapsed 2.5 is more
            // than a period late and moves it by 2.5, to now, which drops the missed calls instead
            // of making them up.
            timer.periodStart += elapsed < options.duration + timer.period ? options.duration : elapsed;
            timer.options.duration = timer.period;
        } else {
            // Ended before the callback, so IsRunning is already false inside it. The options stay
            // until DropEnded, as the function being called lives in them.
            timer.owner = {};
        }
        if (options.onComplete)
            Guarded(owner, options.onComplete);
    }

    void RunCoroutines(bool endOfFrame) {
        // The count is taken once: a coroutine started during this pass has already run up to its
        // first wait and is not checked until a later pass.
        for (std::size_t i = 0, count = coroutines.size(); i < count; ++i) {
            Coroutine::State& coroutine = *coroutines[i];
            if (!coroutine.owner.IsAlive() || coroutine.waitsForEndOfFrame != endOfFrame)
                continue;
            bool isOver = false;
            // A condition that fails ends its coroutine. Resume stays outside this call, because
            // the next wait overwrites isWaitOver, which must not happen while that function runs.
            if (!Guarded(coroutine.owner, [&] { isOver = coroutine.isWaitOver(); }))
                coroutine.owner = {};
            else if (isOver)
                Resume(coroutine);
        }
        DropEnded(coroutines, [](Coroutine::State& coroutine) {
            coroutine.isWaitOver = {};
            coroutine.task.reset();
        });
    }

    /// A handle may keep the state, so what it captured is let go here. That runs destructors, which may start more.
    template <class State, class Release>
    static void DropEnded(std::vector<std::shared_ptr<State>>& list, Release release) {
        // Holds the ended states until the list has been erased from, so that whatever their
        // destructors start is added to a list that is no longer being changed.
        std::vector<std::shared_ptr<State>> ended;
        std::erase_if(list, [&](const auto& state) { return !state->owner.IsAlive() && ended.emplace_back(state); });
        for (const auto& state : ended)
            release(*state);
    }

    void Clear() {
        // With their owners emptied first, the passes below skip these entries and only release
        // them. One coroutine pass is enough, since DropEnded ignores which phase an entry waits
        // for.
        for (const auto& timer : timers)
            timer->owner = {};
        for (const auto& coroutine : coroutines)
            coroutine->owner = {};
        RunTimers();
        RunCoroutines(false);
    }
};

PerRun<Scheduler> scheduler;

Wait DelayOn(bool realTime, float seconds) {
    const double end = Now(realTime) + seconds;
    WakeAt(realTime, end);
    return Wait([realTime, end, frame = Time::Frame()] {
        // Needs a later frame as well as the time, so a delay of 0 still waits for the next frame.
        if (Time::Frame() > frame && Now(realTime) + Tolerance >= end)
            return true;
        // Asked again at each check, because TakeWake forgets the request once it is read.
        WakeAt(realTime, end);
        return false;
    });
}

} // namespace

Timer Timer::Start(Owner owner, TimerOptions options) {
    Timer timer;
    // The period starts out as the duration, so a looped timer repeats at that length unless
    // Repeat sets another. Duration and clock are read here, before the next line moves the
    // options away.
    timer._state = std::make_shared<State>(State{owner, {}, options.duration, Now(options.realTime), Time::Frame()});
    timer._state->options = std::move(options);
    WakeAt(timer._state->options.realTime, timer._state->periodStart + timer._state->options.duration);
    scheduler->timers.push_back(timer._state);
    return timer;
}

Timer Timer::After(Owner owner, float seconds, std::function<void()> call) {
    return Start(owner, {.duration = seconds, .onComplete = std::move(call)});
}

Timer Timer::Repeat(Owner owner, float delay, float period, std::function<void()> call) {
    Timer timer = Start(owner, {.duration = delay, .onComplete = std::move(call), .looped = true});
    // Takes over from the delay after the first call: a delay of 2 and a period of 0.5 fire at 2,
    // 2.5 and 3 seconds.
    timer._state->period = period;
    return timer;
}

void Timer::Cancel() {
    if (_state)
        _state->owner = {};
}

bool Timer::IsRunning() const {
    return _state && _state->owner.IsAlive();
}

void Wait::await_suspend(std::coroutine_handle<> waiter) {
    // Set only while Resume runs, so a Wait can be awaited only inside a coroutine that the
    // scheduler is running.
    Coroutine::State& coroutine = *scheduler->current;
    coroutine.waiter = waiter;
    coroutine.isWaitOver = std::move(_isOver);
    coroutine.waitsForEndOfFrame = _atEndOfFrame;
}

Wait Delay(float seconds) {
    return DelayOn(false, seconds);
}

Wait RealDelay(float seconds) {
    return DelayOn(true, seconds);
}

Wait Frames(int count) {
    // What waits frame by frame moves frame by frame.
    return Wait([end = Time::Frame() + count] {
        Pace::KeepFullRate();
        return Time::Frame() >= end;
    });
}

Wait NextFrame() {
    return Frames(1);
}

Wait EndOfFrame() {
    // The condition holds at once; the flag alone makes it wait for the end-of-frame pass.
    return Wait([] { return true; }, true);
}

Wait WaitUntil(std::function<bool()> condition) {
    return Wait(std::move(condition));
}

Coroutine Coroutine::Start(Owner owner, Task<> task) {
    Coroutine coroutine;
    if (!owner.IsAlive())
        return coroutine;
    // Read before the task is moved into the state. It is root and waiter at first, as no nested
    // task waits yet.
    const std::coroutine_handle<> frame = task._frame;
    coroutine._state = std::make_shared<State>(owner, std::move(task), frame, frame);
    scheduler->coroutines.push_back(coroutine._state);
    // Runs the body up to its first wait before Start returns, so a short coroutine may already be
    // over by then.
    scheduler->Resume(*coroutine._state);
    return coroutine;
}

void Coroutine::Stop() {
    if (_state)
        _state->owner = {};
}

bool Coroutine::IsRunning() const {
    return _state && _state->owner.IsAlive();
}

Wait Coroutine::operator co_await() const {
    // The captured copy keeps the state alive while waiting. A stopped coroutine or an empty
    // handle counts as over, just like a finished one.
    return Wait([self = *this] { return !self.IsRunning(); });
}

} // namespace Platform

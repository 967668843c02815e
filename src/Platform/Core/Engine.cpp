/*
 * Drives one run of the application: `Step` advances a shared clock, then emits the phase signals
 * in order. The static accessors and the `Time` and `WallClock` functions read or adjust that same
 * state. Clock and signals live in `PerRun` values, which go when the run ends, while the options
 * and the list of values to release are plain globals. Nothing here takes a lock.
 */
#include "Platform/Core/Engine.h"

#include "Platform/Core/Time.h"

#include <array>
#include <chrono>
#include <cmath>
#include <ctime>

namespace Platform {
namespace {

// After a stall the game slows down rather than leaping, and physics never has to catch up on a backlog.
constexpr float MaxFrameSeconds = 0.1f;

struct Clock {
    float scale = 1;
    float delta = 0;
    float realDelta = 0;
    double now = 0;
    double realNow = 0;
    // Game time that the fixed steps have not consumed yet; what is left after a frame carries
    // over to the next.
    double unstepped = 0;
    std::int64_t frame = 0;
    std::int64_t wallShift = 0;
};

struct RunState {
    std::array<Signal<>, static_cast<std::size_t>(Phase::Count)> phases;
    Signal<bool> pauseChanged;
    Signal<> lowMemory;
    Signal<> quitting;
    Signal<> tearingDown;
    bool paused = false;
    bool quitRequested = false;
};

struct PerRunValue {
    void (*release)(void*);
    void* state;
};

// Constant-initialized, so a value may register even while other globals are still being
// constructed.
constinit std::vector<PerRunValue> perRunValues;
constinit bool running = false;
constinit bool tearingDown = false;
EngineOptions currentOptions;
PerRun<Clock> frameClock;
PerRun<RunState> run;

void RunPhases(Phase first, Phase last) {
    for (auto phase = static_cast<std::size_t>(first); phase <= static_cast<std::size_t>(last); ++phase)
        run->phases[phase]();
}

} // namespace

void Detail::AtEndOfRun(void (*release)(void*), void* state) {
    perRunValues.push_back({release, state});
}

void EndRun() {
    tearingDown = true;
    if (run.IfMade())
        run->tearingDown();
    // The last value registered goes first. Each entry leaves the list before its release runs, so
    // a release that registers another value is safe for the loop, which then picks that one up
    // too.
    while (!perRunValues.empty()) {
        const PerRunValue value = perRunValues.back();
        perRunValues.pop_back();
        value.release(value.state);
    }
    tearingDown = false;
}

Engine::Engine(EngineOptions options) {
    if (running)
        throw Error("An engine is already running");
    running = true;
    currentOptions = std::move(options);
}

// The options are cleared only after `EndRun`, so listeners and releases can still read them.
// `running` falls last, so an engine constructed during the teardown is refused.
Engine::~Engine() {
    Quitting()();
    EndRun();
    currentOptions = {};
    running = false;
}

void Engine::Step(float realSeconds, bool draw) {
    Clock& clock = *frameClock;
    ++clock.frame;
    clock.realDelta = realSeconds;
    clock.realNow += realSeconds;
    // The cap comes before the scale: a frame of 0.25 s at scale 0.5 gives 0.1 * 0.5 = 0.05.
    clock.delta = std::min(realSeconds, MaxFrameSeconds) * clock.scale;
    clock.now += clock.delta;

    RunPhases(Phase::Input, Phase::Network);
    // Were `FixedDelta` 0.02, 0.05 s of unstepped time would run two passes and leave about 0.01.
    // The subtraction follows the phases, so during a pass `unstepped` still includes the step
    // being run.
    for (clock.unstepped += clock.delta; clock.unstepped >= Time::FixedDelta; clock.unstepped -= Time::FixedDelta)
        RunPhases(Phase::FixedUpdate, Phase::Physics);
    // Relies on `Render` directly following `Layout` in the enumeration.
    RunPhases(Phase::Update, draw ? Phase::Render : Phase::Layout);
    RunPhases(Phase::EndOfFrame, Phase::Release);
}

void Engine::SetPaused(bool paused) {
    // The new state is stored before the signal, so listeners see it in `IsPaused`. Setting the
    // same state again emits nothing.
    if (std::exchange(run->paused, paused) != paused)
        run->pauseChanged(paused);
}

const EngineOptions& Engine::Options() {
    return currentOptions;
}

Signal<>& Engine::On(Phase phase) {
    return run->phases[static_cast<std::size_t>(phase)];
}

bool Engine::IsPaused() {
    return run->paused;
}

Signal<bool>& Engine::PauseChanged() {
    return run->pauseChanged;
}

Signal<>& Engine::LowMemory() {
    return run->lowMemory;
}

void Engine::RequestQuit() {
    run->quitRequested = true;
}

bool Engine::IsQuitRequested() {
    return run->quitRequested;
}

Signal<>& Engine::Quitting() {
    return run->quitting;
}

Signal<>& Engine::TearingDown() {
    return run->tearingDown;
}

bool Engine::IsTearingDown() {
    return tearingDown;
}

float Time::Delta() {
    return frameClock->delta;
}

float Time::RealDelta() {
    return frameClock->realDelta;
}

double Time::Now() {
    return frameClock->now;
}

double Time::RealNow() {
    return frameClock->realNow;
}

std::int64_t Time::Frame() {
    return frameClock->frame;
}

float Time::FixedFraction() {
    // During a fixed step the quotient is 1 or more, hence the bound.
    return std::min(static_cast<float>(frameClock->unstepped / FixedDelta), 1.0f);
}

float Time::Scale() {
    return frameClock->scale;
}

void Time::SetScale(float scale) {
    frameClock->scale = std::max(scale, 0.0f);
}

std::int64_t WallClock::UnixMilliseconds() {
    using namespace std::chrono;
    // A fixed clock follows real time, untouched by cap and scale: start 1000 and 2.5 s elapsed
    // give 1,002,500 ms, and a shift of 60 makes it 1,062,500.
    const std::int64_t unshifted = currentOptions.wallClock
                                       ? *currentOptions.wallClock * 1000 + std::llround(Time::RealNow() * 1000)
                                       : duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return unshifted + frameClock->wallShift * 1000;
}

std::int64_t WallClock::UnixSeconds() {
    return UnixMilliseconds() / 1000;
}

int WallClock::UtcOffsetSeconds(std::int64_t unixSeconds) {
    const std::time_t moment = unixSeconds;
    std::tm local{};
    // With a fixed clock the offset is 0, so results do not depend on the device's time zone; a
    // failed conversion gives 0 too.
    return !currentOptions.wallClock && localtime_r(&moment, &local) ? static_cast<int>(local.tm_gmtoff) : 0;
}

void WallClock::Shift(std::int64_t seconds) {
    frameClock->wallShift += seconds;
}

} // namespace Platform

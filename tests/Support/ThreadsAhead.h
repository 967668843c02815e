#pragma once

#include <cstddef>
#include <latch>
#include <memory>

namespace Testing {

/// Holds the threads that work ahead of the frames, as on a machine so busy that they get no core, until it goes.
class ThreadsAheadHeld {
public:
    /// Holds all of them but `spared`, which the test holds itself with `Hold` in work of its own and then waits for
    /// with `AwaitHeld`; with none spared, it waits here.
    explicit ThreadsAheadHeld(std::size_t spared = 0);
    ~ThreadsAheadHeld();
    ThreadsAheadHeld(const ThreadsAheadHeld&) = delete;

    /// On a thread ahead: counts it as held, and holds it.
    void Hold() const;
    void AwaitHeld() const;

private:
    struct Latches;
    std::shared_ptr<Latches> _latches;
};

/// Waits, drawing nothing, until the threads ahead have decoded every sprite that they were handed, however long a
/// busy machine keeps them from a core: on one that runs many tests at once, seconds. Gives up only after minutes.
void AwaitTilesHandedAhead();

} // namespace Testing

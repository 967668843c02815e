/*
 * Keeps the work-ahead threads busy with jobs that count down one latch and then wait on another,
 * which the destructor opens. The polling wait at the end is separate and looks at the texture
 * counters alone.
 */
#include "Support/ThreadsAhead.h"

#include "Platform/Core/WorkAhead.h"
#include "Platform/Render/GpuTextures.h"

#include <chrono>
#include <thread>

namespace Testing {

// Shared with the posted jobs, since a job can still be waking from `release` after the holder is
// gone.
struct ThreadsAheadHeld::Latches {
    // Counts every thread, spared ones too: with 4 threads and 1 spared, 3 jobs and 1 call of
    // `Hold` open it.
    std::latch held{std::ptrdiff_t(Platform::WorkAhead::Threads())};
    std::latch release{1};
};

ThreadsAheadHeld::ThreadsAheadHeld(std::size_t spared) : _latches(std::make_shared<Latches>()) {
    for (std::size_t i = spared; i < Platform::WorkAhead::Threads(); ++i)
        Platform::WorkAhead::Post([latches = _latches] {
            latches->held.count_down();
            latches->release.wait();
        });
    if (spared == 0)
        AwaitHeld();
}

ThreadsAheadHeld::~ThreadsAheadHeld() {
    _latches->release.count_down();
}

void ThreadsAheadHeld::Hold() const {
    // A copy of its own, so that the latches last even if the holder goes while this thread waits.
    const std::shared_ptr<Latches> latches = _latches;
    latches->held.count_down();
    latches->release.wait();
}

void ThreadsAheadHeld::AwaitHeld() const {
    _latches->held.wait();
}

void AwaitTilesHandedAhead() {
    using namespace std::chrono;
    using Platform::GpuTextures;
    for (const auto giveUp = steady_clock::now() + minutes(2);
         GpuTextures::TilesBeingDecodedAhead() > GpuTextures::TilesQueuedAhead() && steady_clock::now() < giveUp;)
        std::this_thread::sleep_for(milliseconds(2));
}

} // namespace Testing

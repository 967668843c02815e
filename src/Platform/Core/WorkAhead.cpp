/*
 * Runs posted work on a few background threads that exist only while there is work. `Post` queues
 * the work and starts a thread when fewer than the limit are serving. A thread takes work from the
 * front until the queue is empty, then leaves its id for a later `Post` to join it. One mutex
 * guards the queue, the threads and their count, and it is free while work runs.
 */
#include "Platform/Core/WorkAhead.h"

#include "Platform/Core/PerRun.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <pthread.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#endif

namespace Platform {

namespace {

constexpr unsigned MostThreads = 6;

/// Its threads serve while there is work, and end when there is none: the memory that the heap keeps for a thread
/// then goes to the next thread made, as the frames' own decoders, rather than staying with one that waits.
struct Pool {
    ~Pool() {
        std::deque<std::function<void()>> dropped;
        std::vector<std::thread> started;
        {
            const std::scoped_lock lock(mutex);
            isEnding = true;
            dropped.swap(work);
            started.swap(threads);
        }
        // Joined without the mutex: a thread has to lock it once more to see `isEnding`, so
        // joining under it would never return.
        for (std::thread& thread : started)
            thread.join();
    }

    void Serve() {
#if defined(__linux__)
        constexpr int Lowest = 19;
        // Linux keeps this value per thread, so the thread's own id lowers this thread alone.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), Lowest);
#endif
        for (;;) {
            std::function<void()> next;
            {
                const std::scoped_lock lock(mutex);
                // The test and the count share one lock, so `Post` either finds this thread still
                // serving, and it will see the new work, or starts another.
                if (isEnding || work.empty()) {
                    --serving;
                    ended.push_back(std::this_thread::get_id());
                    return;
                }
                next = std::move(work.front());
                work.pop_front();
            }
            // An exception that escaped from here would end the program.
            next();
        }
    }

    std::mutex mutex;
    std::deque<std::function<void()>> work;
    std::vector<std::thread> threads;
    /// Of those, the ones that have ended, to be joined.
    std::vector<std::thread::id> ended;
    std::size_t serving = 0;
    bool isEnding = false;
};

PerRun<Pool> pool;

} // namespace

std::size_t WorkAhead::Threads() {
    // The hardware count may be 0 when unknown: 0 gives 1, 4 gives 4 and 16 gives 6.
    static const std::size_t count = std::clamp(std::thread::hardware_concurrency(), 1u, MostThreads);
    return count;
}

void WorkAhead::Post(std::function<void()> work) {
    Pool& threads = *pool;
    std::vector<std::thread> ended;
    {
        const std::scoped_lock lock(threads.mutex);
        for (const std::thread::id id : std::exchange(threads.ended, {})) {
            // Always found: a thread lists its id once, as it ends, and the id is not reused
            // before the join.
            const auto thread = std::ranges::find(threads.threads, id, &std::thread::get_id);
            ended.push_back(std::move(*thread));
            threads.threads.erase(thread);
        }
        threads.work.push_back(std::move(work));
        if (threads.serving < Threads()) {
            ++threads.serving;
            threads.threads.emplace_back([&threads] { threads.Serve(); });
        }
    }
    for (std::thread& thread : ended)
        thread.join();
}

std::optional<int> WorkAhead::Detail::ClockOfThisThread() {
#if defined(__linux__)
    clockid_t clock{};
    if (pthread_getcpuclockid(pthread_self(), &clock) == 0)
        return int(clock);
#endif
    return std::nullopt;
}

std::optional<std::chrono::nanoseconds> WorkAhead::Detail::ProcessorTime([[maybe_unused]] int clock) {
#if defined(__linux__)
    timespec time{};
    if (clock_gettime(clockid_t(clock), &time) == 0)
        return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
#endif
    return std::nullopt;
}

} // namespace Platform

#include "Platform/Core/WorkAhead.h"

#include "Platform/Core/PerRun.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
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

struct Pool {
    ~Pool() {
        std::deque<std::function<void()>> dropped;
        {
            const std::scoped_lock lock(mutex);
            isEnding = true;
            dropped.swap(work);
        }
        wake.notify_all();
        for (std::thread& thread : threads)
            thread.join();
    }

    void Serve() {
#if defined(__linux__)
        constexpr int Lowest = 19;
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), Lowest);
#endif
        for (;;) {
            std::function<void()> next;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return isEnding || !work.empty(); });
                if (isEnding)
                    return;
                next = std::move(work.front());
                work.pop_front();
            }
            next();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> work;
    bool isEnding = false;
    std::vector<std::thread> threads;
};

PerRun<Pool> pool;

} // namespace

std::size_t WorkAhead::Threads() {
    static const std::size_t count = std::clamp(std::thread::hardware_concurrency(), 1u, MostThreads);
    return count;
}

void WorkAhead::Post(std::function<void()> work) {
    Pool& threads = *pool;
    if (threads.threads.empty()) {
        for (std::size_t i = 0; i < Threads(); ++i)
            threads.threads.emplace_back([&threads] { threads.Serve(); });
    }
    {
        const std::scoped_lock lock(threads.mutex);
        threads.work.push_back(std::move(work));
    }
    threads.wake.notify_one();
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

/*
 * Holds delayed actions in one map behind a mutex and runs the due ones in the engine's Tasks
 * phase. A job comes in with a relative wait, and scheduling turns that into an absolute frame and
 * time: at once when the main thread queues it, otherwise in the next pass. A pass collects the
 * due ids under the lock, then takes and runs the jobs one by one with the lock released, so an
 * action may itself queue or cancel.
 */
#include "GameBase/MainThreadDispatcher.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Time.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <thread>

namespace Vemtora::MainThreadDispatcher {
namespace {

constexpr int MaxFrames = 100;

struct Job {
    std::function<void()> action;
    std::optional<Owner> target;
    int64_t frame = 1;  ///< The wait until the job is scheduled, the frame that it is due in from then on.
    double seconds = 0; ///< Likewise.
    bool isScheduled = false;

    /// Main thread only, as it reads the frame clock.
    void Schedule() {
        // DueJobs calls this on every pass, so the clocks must be added only the first time.
        if (std::exchange(isScheduled, true))
            return;
        frame += Time::Frame();
        seconds += Time::Now();
    }

    // Both waits must be over. A job queued on the main thread in frame 10 with a count of 3 is
    // due from frame 13.
    bool IsDue() const { return isScheduled && frame <= Time::Frame() && seconds <= Time::Now(); }
};

class Queue : public Object {
public:
    Queue() { Engine::On(Phase::Tasks).Connect(this, &Queue::RunDueJobs); }

    ActionId Add(Job job) {
        if (std::this_thread::get_id() == _mainThread)
            job.Schedule();
        const std::scoped_lock lock(_mutex);
        _jobs.emplace(++_lastId, std::move(job));
        return _lastId;
    }

    std::optional<Job> Take(ActionId id) {
        const std::scoped_lock lock(_mutex);
        auto entry = _jobs.extract(id);
        return entry ? std::optional(std::move(entry.mapped())) : std::nullopt;
    }

private:
    std::vector<ActionId> DueJobs() {
        std::vector<ActionId> due;
        const std::scoped_lock lock(_mutex);
        for (auto& [id, job] : _jobs) {
            job.Schedule();
            if (job.IsDue())
                due.push_back(id);
        }
        return due;
    }

    void RunDueJobs() {
        // Each is taken only when its turn comes, because an earlier one may cancel it.
        for (const ActionId id : DueJobs()) {
            const std::optional<Job> job = Take(id);
            if (!job || !job->action)
                continue;
            // A job without a target belongs to the run itself. One whose target has died is
            // dropped, as Take has already removed it.
            if (const Owner owner = job->target.value_or(Owner::Run()); owner.IsAlive())
                Guarded(owner, job->action);
        }
    }

    // The thread that makes the queue counts as the main one.
    const std::thread::id _mainThread = std::this_thread::get_id();
    std::mutex _mutex;
    // Ids only grow, so walking the map by key visits the jobs in the order they were queued.
    std::map<ActionId, Job> _jobs;
    ActionId _lastId = 0;
};

PerRun<Queue> queue;

} // namespace

void Init() {
    *queue;
}

ActionId Enqueue(std::function<void()> action, int frameCount, std::optional<Owner> target) {
    return queue->Add({.action = std::move(action), .target = target, .frame = std::clamp(frameCount, 1, MaxFrames)});
}

ActionId EnqueueWaitSeconds(std::function<void()> action, float seconds, std::optional<Owner> target) {
    return queue->Add({.action = std::move(action), .target = target, .seconds = std::max(seconds, 0.0f)});
}

void Cancel(ActionId id) {
    if (queue.IfMade())
        queue->Take(id);
}

} // namespace Vemtora::MainThreadDispatcher

/*
 * Checks the engine's basic pieces one by one, from containers, handles and signals to timers,
 * coroutines, files, random draws and work on other threads. Most tests that involve time drive it
 * through fixed steps of 1/60 second, so they can expect exact frame numbers. Errors thrown inside
 * listeners and tasks do not surface in the test's own calls but are gathered as faults, which the
 * tests then take and compare. Two tests use real threads.
 */
#include "Platform/Core/Files.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/OrderedMap.h"
#include "Platform/Core/Pace.h"
#include "Platform/Core/Promise.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Timer.h"
#include "Platform/Core/WorkAhead.h"
#include "Platform/Framework/Procedure.h"
#include "Support/TestEngine.h"
#include "Support/ThreadsAhead.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace Testing {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using CoreTest = EngineTest;

TEST_F(CoreTest, AnOrderedMapKeepsPlacesAndGivesTheLastFreedOneToTheNextKey) {
    OrderedMap<char, int> map;
    for (const char key : {'a', 'b', 'c', 'd'})
        map.Set(key, key - 'a');
    map.Set('b', 10);
    EXPECT_FALSE(map.Erase('x'));
    EXPECT_TRUE(map.Erase('b'));
    EXPECT_TRUE(map.Erase('d'));
    // Freed places are reused last in, first out: b freed place 1 and then d freed place 3, so e
    // gets 3, f gets 1, and g, with none left, goes to the end.
    map.Set('e', 4); // where d was
    map.Set('f', 5); // where b was
    map.Set('g', 6);
    using Entry = std::pair<char, int>;
    EXPECT_THAT(map.Entries(), ElementsAre(Entry('a', 0), Entry('f', 5), Entry('c', 2), Entry('e', 4), Entry('g', 6)));
    EXPECT_EQ(map.Size(), 5u);
    EXPECT_EQ(*map.Find('c'), 2);
    EXPECT_FALSE(map.Contains('b'));
}

TEST_F(CoreTest, AHandleStaysEmptyWhenItsSlotIsReused) {
    std::optional<Lifetime> object(std::in_place);
    const Ref<Lifetime> old = *object;
    object.emplace();
    // Makes sure that the slot really was reused; otherwise the empty handle below would prove
    // little.
    EXPECT_EQ(old.Identity().index, object->Identity().index);
    EXPECT_FALSE(old);
    EXPECT_THROW(old->Cancel(), Error);
}

TEST_F(CoreTest, ListenersMayChangeTheSignalAndFail) {
    Signal<> signal;
    Lifetime first, second;
    std::string calls;
    // The first call runs this listener and then c: b, disconnected during the call, is skipped;
    // n, connected during it, waits for the next; and the throw does not keep c from running. That
    // gives "ac", and the second call adds "cn".
    signal.Connect(first, [&] {
        calls += 'a';
        signal.Disconnect(second);
        signal.Disconnect(first);
        signal.Connect(Owner::Run(), [&] { calls += 'n'; });
        throw Error("broken");
    });
    signal.Connect(second, [&] { calls += 'b'; });
    signal.Connect(Owner::Run(), [&] { calls += 'c'; });
    signal();
    signal();
    EXPECT_EQ(calls, "accn");
    EXPECT_THAT(TakeFaults(), ElementsAre(HasSubstr("broken")));
}

TEST_F(CoreTest, TimersKeepTheirBeatAndEndWithTheirOwner) {
    Lifetime owner;
    std::vector<std::int64_t> frames;
    int realCalls = 0;
    Timer::Repeat(owner, 0.5f, 0.25f, [&] { frames.push_back(Time::Frame()); });
    StepSeconds(1);
    EXPECT_THAT(frames, ElementsAre(30, 45, 60));

    // With game time stopped the first timer stands still, while the real-time one fires at 0.5
    // and 1 second. Cancelling the owner then ends both, so the last second adds nothing.
    Time::SetScale(0);
    Timer::Start(owner, {.duration = 0.5f, .onComplete = [&] { ++realCalls; }, .looped = true, .realTime = true});
    StepSeconds(1);
    Time::SetScale(1);
    owner.Cancel();
    StepSeconds(1);
    EXPECT_EQ(frames.size(), 3u);
    EXPECT_EQ(realCalls, 2);
}

// The promise is taken by value because a coroutine's frame keeps its own copy; a reference could
// dangle once the caller's argument is gone.
Task<int> Doubled(Promise<int> promise) {
    co_return 2 * co_await promise;
}

Task<> Record(Promise<int> promise, std::shared_ptr<std::vector<int>> values) {
    co_await Delay(0.1f);
    values->push_back(static_cast<int>(Time::Frame()));
    values->push_back(co_await Doubled(promise));
}

TEST_F(CoreTest, TasksNestAndCarryValuesAndErrors) {
    const auto values = std::make_shared<std::vector<int>>();
    const Promise<int> kept, broken;
    const Coroutine task = Coroutine::Start(Owner::Run(), Record(kept, values));
    Coroutine::Start(Owner::Run(), Record(broken, values));
    // Both delays of 0.1 seconds end at frame 6, before either promise is settled.
    Step(10);
    kept.Resolve(21);
    // A promise settles once: this second value is ignored and the result stays 2 * 21 = 42.
    kept.Resolve(0);
    broken.Reject(Error("no luck"));
    Step();
    EXPECT_THAT(*values, ElementsAre(6, 6, 42));
    EXPECT_FALSE(task.IsRunning());
    EXPECT_THAT(TakeFaults(), ElementsAre(HasSubstr("no luck")));
}

TEST_F(CoreTest, ACancelledTaskIsNeverResumedAndLetsGoOfItsLocals) {
    const auto values = std::make_shared<std::vector<int>>();
    Lifetime owner;
    const Coroutine task = Coroutine::Start(owner, Record({}, values));
    owner.Cancel();
    Step(10);
    EXPECT_TRUE(values->empty());
    // The task's handle is still held here, yet the task's own copy of the pointer is gone and
    // just this test's remains.
    EXPECT_EQ(values.use_count(), 1);
}

Task<> Nap(float seconds) {
    co_await Delay(seconds);
}

Task<> Walk(std::shared_ptr<std::vector<std::string>> log, Coroutine nap) {
    const auto note = [&log](std::string_view what) { log->push_back(fmt::format("{}@{}", what, Time::Frame())); };
    co_await WaitUntil([] { return true; });
    note("until");
    co_await Frames(3);
    note("frames");
    // Asked for during an update, this is the end of the same frame, 3; asked for again from
    // there, it is the end of the next, 4.
    co_await EndOfFrame();
    note("end");
    co_await EndOfFrame();
    note("end");
    Time::SetScale(0);
    // Takes 30 frames, from 4 to 34, in which the nap of 60 game frames makes no progress; that is
    // why the nap ends at 90.
    co_await RealDelay(0.5f);
    Time::SetScale(1);
    note("real");
    co_await nap;
    note("nap");
}

TEST_F(CoreTest, EachWaitEndsInItsFrameAndPhase) {
    const auto log = std::make_shared<std::vector<std::string>>();
    std::int64_t lateIn = 0;
    Engine::On(Phase::LateUpdate).Connect(Owner::Run(), [&] { lateIn = Time::Frame(); });
    const Coroutine nap = Coroutine::Start(Owner::Run(), Nap(1));
    Coroutine::Start(Owner::Run(), Walk(log, nap));
    Engine::On(Phase::EndOfFrame).Connect(Owner::Run(), [&] {
        if (!log->empty() && log->back().starts_with("end"))
            EXPECT_EQ(lateIn, Time::Frame()) << "the end of a frame comes after its updates";
    });
    StepSeconds(2);
    EXPECT_THAT(*log, ElementsAre("until@0", "frames@3", "end@3", "end@4", "real@34", "nap@90"))
        << "game time stood still through the real delay";
}

// A window that has slowed to its idle pace wakes for these (WindowHost).
TEST_F(CoreTest, TimersDelaysAndAChangeOfProcedureAskForTheirFrame) {
    using testing::DoubleNear;
    using testing::Optional;
    Lifetime owner;
    // Taking a wake request clears it, so each check sees just what has been asked for since the
    // last take.
    Pace::TakeWake();
    Timer::After(owner, 0.5f, [] {});
    EXPECT_THAT(Pace::TakeWake(), Optional(DoubleNear(0.5, 1e-6))) << "from the start";
    StepSeconds(0.2f);
    EXPECT_THAT(Pace::TakeWake(), Optional(DoubleNear(0.3, 1e-3))) << "and at every frame until it runs";
    StepSeconds(0.4f);
    Pace::TakeWake();
    Step();
    EXPECT_EQ(Pace::TakeWake(), std::nullopt) << "nothing once it has run";

    Coroutine::Start(owner, Nap(1));
    Time::SetScale(0.5f);
    Pace::TakeWake();
    Step();
    // One frame at half speed uses up 1/120 second of the nap; the remaining 0.9917 game seconds
    // take about 1.983 real ones.
    EXPECT_THAT(Pace::TakeWake(), Optional(DoubleNear((1 - FrameSeconds / 2) / 0.5, 1e-3))) << "in real seconds";
    Time::SetScale(0);
    Step();
    EXPECT_EQ(Pace::TakeWake(), std::nullopt) << "while no game time passes";
    Time::SetScale(1);
    owner.Cancel();

    struct Next final : Procedure {};
    Step();
    Pace::TakeFullRate();
    ProcedureMachine::Instance().ChangeTo<Next>();
    EXPECT_TRUE(Pace::TakeFullRate()) << "the change comes in the next frame";
}

TEST_F(CoreTest, TheLogFileStaysWithinItsSizeWhateverOneLineHolds) {
    namespace fs = std::filesystem;
    const fs::path file = dataFolder.Path() / "game.log";
    Log::SetFile(file);
    // One line of 5 * 2^20 = 5,242,880 bytes; the file keeps its beginning and notes the full
    // size.
    Log::Info("{}", std::string(5 << 20, 'x'));
    Log::Info("after");
    Log::SetFile({});
    std::uintmax_t total = 0;
    // Every file whose name starts with "game" counts, so text moved to a sibling file would still
    // weigh against the limit.
    for (const auto& entry : fs::directory_iterator(dataFolder.Path()))
        if (entry.path().filename().string().starts_with("game"))
            total += entry.file_size();
    EXPECT_LT(total, 100u << 10);
    EXPECT_THAT(ReadFile(file), HasSubstr("xxx... (5242880 bytes in all)"));
}

TEST_F(CoreTest, WritersOfOneFileAtOnceEachLeaveItWhole) {
    const std::filesystem::path file = dataFolder.Path() / "shared.txt";
    std::atomic<int> failures = 0;
    std::vector<std::thread> writers;
    for (char letter : {'a', 'b', 'c', 'd'})
        writers.emplace_back([&, letter] {
            for (int i = 0; i < 200; ++i) {
                // An exception that left the thread's function would end the whole process, so it
                // is counted instead.
                try {
                    WriteFileAtomically(file, std::string(4096, letter));
                } catch (const std::exception&) {
                    ++failures;
                }
            }
        });
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(failures, 0);
    const std::string content = ReadFile(file);
    ASSERT_EQ(content.size(), 4096u);
    EXPECT_EQ(std::ranges::count(content, content[0]), 4096);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dataFolder.Path()), {}), 1) << "no draft is left";
}

TEST_F(CoreTest, ARestartRepeatsTheDrawsAndDropsStaticState) {
    static PerRun<int> counter;
    // A braced list evaluates its elements from left to right, so the two draws come in a fixed
    // order.
    const auto draw = [] { return std::vector{Random::Shared().Range(-5, 1000), Random::Shared().Range(0, 1 << 30)}; };
    const auto first = draw();
    EXPECT_NE(draw(), first);
    *counter = 7;
    Restart();
    // A cosmetic draw must not advance the shared generator, or the draws after it would differ
    // from the first run's.
    Random::Cosmetic().Next();
    EXPECT_EQ(draw(), first);
    EXPECT_EQ(*counter, 0);
}

TEST_F(CoreTest, WorkNeededNowIsDoneOnTheSpotRatherThanAwaitedFromAThreadAheadThatGetsNoCore) {
    // Every thread ahead is held, one of them inside a job that it has begun, as on a machine so busy that they get no
    // core; another job waits behind them.
    const ThreadsAheadHeld threads(1);
    const std::thread::id mainThread = std::this_thread::get_id();
    // Held threads go on once the test has ended: what they touch then must outlive it.
    const auto doneAhead = std::make_shared<std::atomic<int>>(0);
    // On a thread ahead the work is held before it counts itself as done; on the main thread it
    // returns its result at once.
    const auto work = [&](int result) {
        return [&threads, mainThread, doneAhead, result] {
            if (std::this_thread::get_id() != mainThread) {
                threads.Hold();
                ++*doneAhead;
            }
            return result;
        };
    };
    const auto begun = std::make_shared<WorkAhead::Job<int>>(work(1));
    const auto waiting = std::make_shared<WorkAhead::Job<int>>(work(2));
    WorkAhead::Post([begun] { begun->Run(); });
    WorkAhead::Post([waiting] { waiting->Run(); });
    threads.AwaitHeld();

    EXPECT_FALSE(waiting->IsReady());
    // Take runs the job on this thread, whether nobody has begun it or, as with the next one, a
    // held thread is inside it. The count of 0 shows that neither result came from a thread ahead.
    EXPECT_EQ(waiting->Take(), 2);
    EXPECT_EQ(begun->Take(), 1);
    EXPECT_EQ(*doneAhead, 0);

    // A job claimed is passed over.
    const auto claimed = std::make_shared<WorkAhead::Job<int>>(work(3));
    EXPECT_TRUE(claimed->Claim());
    EXPECT_FALSE(claimed->Claim());
    claimed->Run();
    EXPECT_FALSE(claimed->IsReady());
}

} // namespace
} // namespace Testing

/*
 * Drives event listeners, queued main-thread actions, singletons and pooled lists through a run
 * that the tests step by hand. Listeners and actions append to a text, so one comparison shows
 * both who ran and in which order. Owners and lifetimes end partway through a test to show what
 * falls silent with them. Errors thrown on purpose are gathered by the fixture, and the test takes
 * them back with TakeFaults and counts them.
 */
#include "GameBase/GameEvent.h"
#include "GameBase/MainThreadDispatcher.h"
#include "GameBase/Pools.h"
#include "GameBase/SceneSingleton.h"
#include "GameBase/Singleton.h"
#include "Support/TestEngine.h"

#include <thread>

namespace Vemtora {
namespace {

using CoreServices = Testing::EngineTest;

constexpr EventId<const std::string&> Said{1};

struct Ear : Object {
    void Hear(const std::string& word) { heard += word; }
    void HearTwice(const std::string& word) { heard += word + word; }

    std::string heard;
};

TEST_F(CoreServices, AHandlerIsAddedOnceForItsOwnerAndEndsWithIt) {
    const Testing::LogCapture log;
    Ear ear;
    GameEvent::AddEventListener(Said, &ear, &Ear::Hear);
    GameEvent::AddEventListener(Said, &ear, &Ear::HearTwice);
    EXPECT_FALSE(log.Contains("Repeated Add Handler"));
    GameEvent::AddEventListener(Said, &ear, &Ear::Hear);
    EXPECT_TRUE(log.Contains("Repeated Add Handler"));

    Lifetime visit;
    // Both passes create the same lambda type for the same lifetime, so the second counts as a
    // repeat: "a" gives "a" from Hear, "aa" from HearTwice and a single "!".
    for (int i = 0; i < 2; ++i)
        GameEvent::AddEventListener(Said, visit, [&](const std::string&) { ear.heard += "!"; });
    GameEvent::Send(Said, "a");
    visit.Cancel();
    GameEvent::Send(Said, "b");
    EXPECT_EQ(ear.heard, "aaa!bbb");

    // Removed by its handler, a listener leaves the owner's others in place.
    GameEvent::RemoveEventListener(Said, &ear, &Ear::HearTwice);
    GameEvent::Send(Said, "c");
    EXPECT_EQ(ear.heard, "aaa!bbbc");
    GameEvent::AddEventListener(Said, &ear, &Ear::HearTwice);
    GameEvent::RemoveEventListener(Said, ear);
    GameEvent::Send(Said, "d");
    EXPECT_EQ(ear.heard, "aaa!bbbc");
}

TEST_F(CoreServices, ChangesDuringADispatchWaitForItsEndAndAnErrorStopsNoOne) {
    Lifetime meddler;
    Ear removed, added;
    // Added first, so it runs before `removed`. Its changes still leave the running dispatch
    // alone: `removed` hears "a", and `added` hears nothing until "b". Having cancelled itself, it
    // throws once in two dispatches.
    GameEvent::AddEventListener(Said, meddler, [&](const std::string&) {
        GameEvent::RemoveEventListener(Said, &removed, &Ear::Hear);
        GameEvent::AddEventListener(Said, &added, &Ear::Hear);
        meddler.Cancel();
        throw Error("dropped a stitch");
    });
    GameEvent::AddEventListener(Said, &removed, &Ear::Hear);

    GameEvent::Send(Said, "a");
    GameEvent::Send(Said, "b");
    EXPECT_EQ(removed.heard, "a");
    EXPECT_EQ(added.heard, "b");
    EXPECT_EQ(TakeFaults().size(), 1u);
}

TEST_F(CoreServices, QueuedActionsRunInOrderWhenTheyAreDue) {
    using namespace MainThreadDispatcher;
    std::string ran;
    Lifetime ended;
    ActionId cancelled = 0;
    EnqueueWaitSeconds([&] { ran += "late"; }, 0.5f);
    Enqueue([&] { ran += "3"; }, 3);
    Enqueue([] { throw Error("dropped a stitch"); });
    // The id is captured by reference because the action it names is queued just after this one.
    // What is enqueued from inside an action waits for the following step, hence "2" after "1".
    Enqueue([&] { Cancel(cancelled), Enqueue([&] { ran += "2"; }); }, 0);
    cancelled = Enqueue([&] { ran += "cancelled"; });
    Enqueue([&] { ran += "orphan"; }, 1, ended);
    EnqueueWaitSeconds([&] { ran += "1"; }, -1);
    ended.Cancel();

    for (const char* expected : {"1", "12", "123"}) {
        Step();
        EXPECT_EQ(ran, expected);
    }
    StepSeconds(0.5f);
    EXPECT_EQ(ran, "123late");
    EXPECT_EQ(TakeFaults().size(), 1u);
}

TEST_F(CoreServices, AnotherThreadCanQueueForTheMainOne) {
    MainThreadDispatcher::Init();
    // A default id stands for no thread, so the comparison fails if the action is never run.
    std::thread::id ranOn;
    std::thread([&] { MainThreadDispatcher::Enqueue([&] { ranOn = std::this_thread::get_id(); }); }).join();
    Step(2);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

struct Tally : Singleton<Tally> {
    // Calls Instance() during the first use, so the object must already be reachable by then. This
    // 1 and the test's own make 2.
    void OnFirstUse() override { ++Instance().count; }
    int count = 0;
};

struct Keeper : SceneSingleton<Keeper> {
    void OnLoad() override { ++loads; }
    int loads = 0;
};

TEST_F(CoreServices, ASingletonLastsForOneRun) {
    ++Tally::Instance().count;
    EXPECT_EQ(Tally::Instance().count, 2);
    Restart();
    EXPECT_EQ(Tally::IfMade(), nullptr);
    EXPECT_EQ(Tally::Instance().count, 1);
}

TEST_F(CoreServices, ASceneSingletonIsAdoptedOutlastsItsSceneAndComesBack) {
    const Ref<Keeper> placed = Node::Create("Placed")->AddComponent<Keeper>();
    EXPECT_EQ(&Keeper::Instance(), placed.Get());
    Scene::Unload();
    EXPECT_EQ(&Keeper::Instance(), placed.Get());
    EXPECT_EQ(placed->loads, 1);

    // The next Instance() makes a new node without waiting for the old one, whose reference is
    // empty after the step.
    Keeper::DestoryInstance();
    EXPECT_EQ(Keeper::Instance().GetNode().Name(), "Keeper");
    Step();
    EXPECT_FALSE(placed);
    EXPECT_EQ(Keeper::Instance().loads, 1);
}

TEST_F(CoreServices, APoolNeverLendsAnElementTwice) {
    const Testing::LogCapture log;
    auto& first = ListPool<int>::Get();
    auto& second = ListPool<int>::Get();
    first = {1, 2, 3};
    ListPool<int>::Release(first);
    ListPool<int>::Release(second);
    // `first` is already back, and taking it twice would lend one list to two users. The two
    // accepted releases come out last in, first out: `second`, then `first`, now empty, then
    // another list.
    ListPool<int>::Release(first);

    EXPECT_TRUE(log.Contains("already released"));
    EXPECT_EQ(&ListPool<int>::Get(), &second);
    EXPECT_EQ(&ListPool<int>::Get(), &first);
    EXPECT_TRUE(first.empty());
    EXPECT_NE(&ListPool<int>::Get(), &first);
}

} // namespace
} // namespace Vemtora

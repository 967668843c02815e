/*
 * Moves nodes with tweens and sequences and checks positions and callbacks frame by frame.
 * Callbacks made by Note add words to a list, so the order in which they fired, or that they did
 * not, can be compared at once. A frame is a sixtieth of a second, which turns durations into
 * frame counts: 0.1 seconds is 6 frames.
 */
#include "Platform/Core/Time.h"
#include "Platform/Tween/Tweens.h"
#include "Support/TestEngine.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using testing::ElementsAre;

class TweenTest : public EngineTest {
protected:
    Tween::Callback Note(std::string text) {
        return [this, text] { notes.push_back(text); };
    }
    // Linear easing makes positions in between easy to work out from the time passed.
    Tween MoveX(float to, float seconds) { return Tweens::LocalMoveX(node, to, seconds).SetEase(Ease::Linear); }
    float X() const { return node->LocalPosition().x; }

    Ref<Node> node = Node::Create("Mover");
    std::vector<std::string> notes;
};

TEST(EaseTest, CurvesAreContinuousAndMeetKnownValues) {
    // Walks the enum by number, so the curves between these two must stay contiguous. A curve that
    // jumps, as step does, has to stay outside this range.
    for (int ease = int(Ease::InSine); ease <= int(Ease::InOutBounce); ++ease) {
        for (int i = 0; i < 1000; ++i)
            ASSERT_NEAR(ApplyEase(Ease(ease), i / 1000.0f), ApplyEase(Ease(ease), (i + 1) / 1000.0f), 0.05f) << ease;
    }
    // Names are accepted with a small or capital first letter. At 0.5 InCubic gives 0.5 cubed,
    // 0.125, and outQuad gives 1 - 0.25 = 0.75.
    const std::tuple<const char*, float, float> cases[] = {
        {"outQuad", 0.5f, 0.75f},     {"InCubic", 0.5f, 0.125f},      {"inOutQuad", 0.25f, 0.125f},
        {"outBack", 0.5f, 1.087697f}, {"outBounce", 0.5f, 0.765625f}, {"outBounce", 0.95f, 0.984531f},
        {"step", 0.99f, 0},
    };
    for (const auto& [name, time, expected] : cases)
        EXPECT_NEAR(ApplyEase(ParseEnum<Ease>(name).value(), time), expected, 1e-4f) << name;
}

TEST_F(TweenTest, ReadsItsStartAfterTheDelayAndEndsExactlyOnTime) {
    const Tween tween =
        Tweens::LocalMoveX(node, 110, 0.5f).SetDelay(0.25f).OnComplete(Note("done")).OnKill(Note("end"));
    Step(10);
    // Set during the delay of 15 frames, so the tween has to start from 10, not 0. After 30 frames
    // it is half way: 10 + 100 * 0.75 = 85 with its default ease. The y of 7 must stay untouched.
    node->SetLocalPosition({10, 7});
    Step(20);
    EXPECT_NEAR(X(), 85, 0.01f);
    Step(14);
    // 44 frames have passed; the tween ends on the 45th, after 0.25 + 0.5 seconds.
    EXPECT_TRUE(tween.IsActive());
    Step();
    EXPECT_EQ(node->LocalPosition(), Vec2(110, 7));
    // On a finished tween both calls do nothing, so each note appears once.
    tween.Complete();
    tween.Kill();
    EXPECT_THAT(notes, ElementsAre("done", "end"));
}

TEST_F(TweenTest, OneLongFrameFiresNestedEntriesInTimeOrder) {
    // Notes where the node is at the callback's own time, which shows that the sequence moves it
    // there before calling, even within one long frame.
    const auto noteX = [this] { notes.push_back(fmt::format("x={:.0f}", X())); };
    const Sequence inner =
        Tweens::Sequence(node).InsertCallback(0.01f, Note("inner 1")).InsertCallback(0.03f, Note("inner 3"));
    Tweens::Sequence(node)
        .Append(MoveX(40, 0.04f).OnComplete(Note("moved")))
        .Join(inner)
        .AppendCallback(noteX)
        .AppendInterval(0.01f)
        .Append(MoveX(0, 0.04f))
        .InsertCallback(0.07f, noteX)
        .InsertCallback(0.025f, noteX)
        .OnComplete(Note("done"));
    // One frame covers the whole sequence of 0.09 seconds. The first move runs to 0.04, so 0.025
    // finds x at 25; the way back runs from 0.05 to 0.09, so 0.07 finds it at 20.
    engine->Step(0.1f);
    EXPECT_THAT(notes, ElementsAre("inner 1", "x=25", "inner 3", "moved", "x=40", "x=20", "done"));
}

TEST_F(TweenTest, LoopsReplayFromTheFirstStartValues) {
    // One loop takes 12 frames and x is read every 3. Restart jumps from 30 to 0 at the end of the
    // first loop, while Yoyo runs back from 30. The callback fires in both loops of Restart, but
    // not on Yoyo's way back.
    for (const auto& [type, expected, calls] :
         {std::tuple(LoopType::Restart, std::vector<float>{5, 10, 20, 0, 5, 10, 20, 30}, 2u),
          std::tuple(LoopType::Yoyo, std::vector<float>{5, 10, 20, 30, 20, 10, 5, 0}, 1u)}) {
        node->SetLocalPosition({});
        notes.clear();
        Tweens::Sequence(node)
            .Append(MoveX(10, 0.1f))
            .AppendCallback(Note("half"))
            .Append(MoveX(30, 0.1f))
            .SetLoops(2, type);
        for (const float x : expected) {
            Step(3);
            EXPECT_NEAR(X(), x, 0.01f);
        }
        EXPECT_EQ(notes.size(), calls);
        EXPECT_FALSE(Tweens::IsTweening(node));
    }
}

TEST_F(TweenTest, KillByTargetSparesOtherTargetsSequences) {
    const Ref<Node> other = Node::Create("Other");
    MoveX(10, 1).SetLoops(LoopForever).OnComplete(Note("done")).OnKill(Note("killed"));
    Tweens::Sequence(other).Append(Tweens::Scale(node, 2.0f, 0.1f));
    // Ends the node's own tween without completing it. The scaling also acts on the node, but it
    // is part of a sequence that belongs to other, and so it runs on.
    Tweens::Kill(node);
    StepSeconds(0.2f);
    EXPECT_EQ(X(), 0);
    EXPECT_EQ(node->LocalScale(), Vec2(2));
    EXPECT_THAT(notes, ElementsAre("killed"));
}

TEST_F(TweenTest, EndsSilentlyWithItsOwnerEvenFromItsOwnCallback) {
    const Ref<Node> owner = Node::Create("Owner");
    // The node goes at 0.01, in the middle of its move, so "moved" is never noted, yet the
    // sequence belongs to owner and continues. Once owner is gone too, neither the next callback
    // nor OnKill may run.
    Tweens::Sequence(owner)
        .Append(MoveX(10, 0.02f).OnComplete(Note("moved")))
        .InsertCallback(0.01f, [this] { node->DestroyImmediate(); })
        .AppendCallback(Note("went on"))
        .AppendCallback([owner] { owner->DestroyImmediate(); })
        .AppendCallback(Note("too late"))
        .OnKill(Note("too late"));
    engine->Step(0.1f);
    EXPECT_THAT(notes, ElementsAre("went on"));
    // Asking for a tween on a destroyed node gives an inactive one and does not fail.
    EXPECT_FALSE(MoveX(1, 1).IsActive());
}

TEST_F(TweenTest, ACallbackMayCompleteItsSequenceOrThrow) {
    const Sequence sequence = Tweens::Sequence(node);
    // The error is reported as a fault and the sequence goes on to the next callback. That one
    // completes the sequence from within, which puts x at 10 at once instead of after 5 seconds.
    sequence.AppendCallback([] { throw Error("Broken"); })
        .AppendCallback([sequence] { sequence.Complete(); })
        .Append(MoveX(10, 5))
        .OnComplete(Note("done"));
    Step(2);
    EXPECT_EQ(X(), 10);
    EXPECT_THAT(notes, ElementsAre("done"));
    EXPECT_THAT(TakeFaults(), ElementsAre(testing::HasSubstr("Broken")));
}

// The first move ignores the time scale and the second obeys it, so at scale 0 the coroutine gets
// exactly as far as the second wait.
Task<> ThereAndBack(Ref<Node> node) {
    co_await Tweens::LocalMoveX(node, 10, 0.1f).SetUnscaled();
    co_await Tweens::LocalMoveX(node, 0, 0.1f);
}

TEST_F(TweenTest, CanBeAwaitedAndCanIgnoreTheTimeScale) {
    Time::SetScale(0);
    const Coroutine task = Coroutine::Start(node, ThereAndBack(node));
    Step(30);
    EXPECT_EQ(X(), 10);
    EXPECT_TRUE(task.IsRunning());
    // Killing the awaited tween must not leave the coroutine waiting for ever.
    Tweens::Kill(node);
    Step();
    EXPECT_FALSE(task.IsRunning());
}

TEST_F(TweenTest, PathsJumpsAndShakesKeepTheirShape) {
    const auto offBy = [this](Vec2 expected) { return glm::distance(node->LocalPosition(), expected); };
    // The repeated waypoint makes a leg of length zero, which must not upset the pace. The path is
    // 10 + 30 = 40 long, so half the time leads to 20 along it, at (10, 10).
    Tweens::LocalPath(node, {{10, 0}, {10, 0}, {10, 30}}, 1).SetEase(Ease::Linear);
    Step(30);
    EXPECT_LT(offBy({10, 10}), 0.01f);
    Step(30);
    // Half way from (10, 30) to (30, 30) the single jump is at its full height of 5, hence (20,
    // 35).
    Tweens::LocalJump(node, {30, 30}, 5, 1, 1);
    Step(30);
    EXPECT_LT(offBy({20, 35}), 0.01f);
    Step(30);
    Tweens::ShakePosition(node, 8, 1);
    float farthest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        farthest = std::max(farthest, offBy({30, 30}));
    }
    // The shake has to come near its strength of 8 and, in the last frame, end exactly where it
    // began.
    EXPECT_NEAR(farthest, 7.5f, 0.5f);
    EXPECT_EQ(offBy({30, 30}), 0);
}

TEST_F(TweenTest, ACurvePassesItsWaypointsAndAPunchComesToRest) {
    const Ref<Node> walker = Node::Create("Walker"), punched = Node::Create("Punched");
    // A straight leg from the origin to (100, 100) would keep x and y equal, so y above x shows
    // the curve. Half the time leads to the middle waypoint.
    Tweens::Path(walker, {{100, 100}, {200, 0}}, 1, PathType::Smooth).SetEase(Ease::Linear);
    Tweens::PunchScale(punched, 0.5f, 1, 4);
    StepSeconds(0.2f);
    EXPECT_GT(walker->Position().y, walker->Position().x) << "it bulges out of the straight leg";
    EXPECT_NEAR(punched->LocalScale().x, 1.5f, 0.01f);
    StepSeconds(0.3f);
    EXPECT_LT(glm::distance(walker->Position(), Vec2(100, 100)), 0.1f);
    StepSeconds(0.5f);
    EXPECT_EQ(walker->Position(), Vec2(200, 0));
    EXPECT_EQ(punched->LocalScale(), Vec2(1));
}

} // namespace
} // namespace Testing

/*
 * Plays whole levels and staged situations against the goal layer, then checks what the listener
 * was told and where the ropes ended up. Many tests begin with StartPlain, where orders take only
 * red: red ropes fill orders, three to each, and Stray ropes pile up in the waiting row. Time
 * moves only through the step helpers and taps, so the order of sending, stepping and settling is
 * part of what a test says. Several checks depend on a state that lasts only a fraction of a
 * second.
 */
#include "GoalFixture.h"

#include "GameBase/GameEvent.h"
#include "GameLogic/Manager/VibrateManager.h"
#include "GameLogic/Screw/Rope/PaintGrid.h"
#include "GameLogic/Screw/Rope/RopeTexture.h"
#include "GameMain/Constant.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Host/OffscreenHost.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"

namespace Testing {
namespace {

using enum ColorIndex;
using Colors = std::vector<ColorIndex>;
using Counts = std::vector<int>;

class GoalTest : public GoalFixture {
protected:
    // Passes colours to the goal as if their screws had been knocked off the board, all from one
    // spot. The board itself keeps its screws, so the director's count does not change.
    void Hammer(const Colors& colors) {
        std::vector<HammerScrewInfo> screws;
        for (const ColorIndex color : colors)
            screws.push_back({color, {0, -3}});
        goal->ClearBoardColor(screws);
    }

    // Compares stitches only, against a finished picture made from the same data, including any
    // edit given to Start.
    bool IsPictureFinished() const {
        const Embroidery finished = Embroidery::Finished(*picture);
        for (int row = 0; row < PsdExportData::Rows; ++row) {
            for (int column = 0; column < PsdExportData::Columns; ++column) {
                if (goal->Picture()->Cells().At(column, row).stitch != finished.At(column, row).stitch)
                    return false;
            }
        }
        return true;
    }

    // Reads the row's first child, which is the part that slides; it is at 0 when the row rests in
    // place.
    float CacheRowX() const { return goal->CacheOrder()->GetNode().Child(0)->AnchoredPosition().x; }
};

TEST_F(GoalTest, TapsPaintTheWholePictureAndOnlyThenWin) {
    Start(2);
    while (director->GetRemainScrewCount() > 0) {
        // The tap is made inside the condition, so frames pass until a wanted screw is free and it
        // is tapped in that same check.
        ASSERT_TRUE(StepUntil([&] { return TapScrew(true); }, 20));
        ASSERT_EQ(listener->wins, 0);
    }
    // The board is empty now, but the last ropes still have to be painted, so a win or a full
    // picture here would be too early.
    EXPECT_FALSE(IsPictureFinished());
    Settle();
    EXPECT_EQ(listener->wins, 1);
    EXPECT_TRUE(IsPictureFinished());
    // The start reports progress once and each painted step once more, so 10 steps give 11
    // entries.
    EXPECT_EQ(std::ssize(listener->progress), picture->GetRealPaintCount() + 1);
    EXPECT_EQ(listener->progress.back(), 1);
    EXPECT_TRUE(goal->GetCurrentBoxColors().empty());
}

TEST_F(GoalTest, FranticPlayWithToolsNeverLosesARopeNorStalls) {
    // The fixed seed makes each run play the same moves, so a failure can be repeated.
    Random chance(7);
    for (const int level : {7, 25}) {
        SCOPED_TRACE(level);
        listener->wins = 0;
        Start(level);
        const int total = director->GetRemainScrewCount();
        for (int turn = 0; listener->wins == 0; ++turn) {
            // Turns a stalled level into a failure instead of an endless loop.
            ASSERT_LT(turn, 20000);
            const int roll = chance.Range(0, 200);
            // The exchange empties the stored action, so one offer is accepted only once.
            if (const auto revive = std::exchange(listener->revive, {}))
                revive();
            else if (roll == 0 && goal->CanClickUI())
                goal->ClearTmpOrder();
            else if (roll == 1 && goal->CanClickUI() && goal->CanAddOrder())
                goal->AddOrderForce();
            else if (roll == 2 && goal->CanClickUI() && goal->TempOrder()->CanAddSlot())
                goal->TempOrder()->OnUnlockTmp();
            else if (!TapScrew(roll % 2 == 0))
                Step();
            // The sum is compared at rest, when no rope is between two places. Tools and revives
            // may move ropes, but the total must stay that of the first screw count.
            if (goal->IsAtRest()) {
                ASSERT_EQ(RopesAccountedFor(), total);
            }
        }
        Settle();
        EXPECT_EQ(RopesAccountedFor(), total);
        EXPECT_TRUE(IsPictureFinished());
    }
}

TEST_F(GoalTest, ARopeGoesToTheFullestOrderOfItsColourAndElseToTheFirstFreeSlot) {
    StartPlain();
    // Turning slot 0 blue for a moment forces the first red into slot 1. Back to red and empty,
    // slot 0 then competes with a slot holding one rope, and the second red must join the fuller
    // one: 0 and 2.
    goal->Orders()[0]->Init(Blue, 0);
    Send(Red);
    goal->Orders()[0]->Init(Red, 0);
    Send(Red);
    EXPECT_EQ(RopeCounts(), (Counts{0, 2}));

    // One of the four reds completes slot 1 and three fill slot 0. With both orders full, the next
    // red has to wait between the two strays.
    Send(Red, 4);
    Send(Stray);
    Send(Red);
    Send(Stray);
    EXPECT_EQ(RopeCounts(), (Counts{3, 3}));
    EXPECT_EQ(Held(), (Colors{Stray, Red, Stray, Unknown, Unknown}));
    EXPECT_FALSE(goal->CanAddRope(Unknown, {0, 0}));

    // The waiting rope leaves by itself for the first new order to arrive, and its gap is filled first.
    Settle();
    // Slot 1 was filled first, so its successor is the first to arrive and gets the rope.
    EXPECT_EQ(RopeCounts(), (Counts{0, 1}));
    Send(Blue);
    EXPECT_EQ(Held(), (Colors{Stray, Blue, Stray, Unknown, Unknown}));
}

TEST_F(GoalTest, TheRowWarnsWithOneSlotLeftAndRefusesEveryTapWhenFull) {
    StartPlain();
    RopeTempOrder& row = *goal->TempOrder();
    // The row starts with five slots: three ropes leave two free, and the fourth leaves one, which
    // starts the warning. An unlocked sixth slot ends it again.
    Send(Stray, 3);
    EXPECT_FALSE(row.IsWarning());
    Send(Stray);
    EXPECT_TRUE(row.IsWarning());
    EXPECT_FALSE(row.CanClear()) << "they are all still flying";
    row.OnUnlockTmp();
    EXPECT_FALSE(row.IsWarning());
    // Five slots and three unlocks would make eight, but the row stops at seven.
    row.OnUnlockTmp();
    row.OnUnlockTmp();
    EXPECT_EQ(row.ActiveSlotCount(), 7);

    // Four and three ropes fill all seven slots. The screw tapped next has a colour that an order
    // wants, and still it must stay on the board and bring up a toast.
    Send(Stray, 3);
    const int screws = director->GetRemainScrewCount();
    ASSERT_TRUE(TapScrew(true));
    EXPECT_EQ(director->GetRemainScrewCount(), screws);
    EXPECT_EQ(listener->toasts.size(), 1u);
    EXPECT_FALSE(goal->CanClickUI());
}

TEST_F(GoalTest, AFullRowLosesOnceEverythingHasLandedAndAReviveEmptiesIt) {
    StartPlain();
    // Paints one step beforehand, so that the loss has some progress to report.
    Send(Red, 3);
    Settle();

    // This rope's flight ends just before its order is ready again, and nothing else follows.
    Send(Red);
    Send(Stray, 5);
    // The row is already full at 0.9 s, but the loss may be told only once the last red's order is
    // ready, within the next 0.1 s.
    StepSeconds(0.9f);
    EXPECT_TRUE(listener->losses.empty());
    StepSeconds(0.1f);
    const int steps = picture->GetRealPaintCount();
    // One painted step as a percentage, rounded up: with 30 steps, 129 / 30 gives 4, where 100 /
    // 30 would give 3.
    ASSERT_EQ(listener->losses, Counts{(100 + steps - 1) / steps});
    EXPECT_FALSE(listener->revive);

    // The revive is not offered together with the loss; the action has arrived by the end of this
    // wait.
    StepSeconds(0.6f);
    listener->revive();
    StepSeconds(0.1f);
    Settle();
    EXPECT_EQ(listener->losses.size(), 1u);
    EXPECT_TRUE(goal->TempOrder()->IsEmpty());
    // The cache keeps all five ropes but shows four, so the stored list and the visible slots
    // differ here.
    EXPECT_EQ(goal->CacheOrder()->Colors(), Colors(5, Stray));
    EXPECT_EQ(CacheShown(), Colors(4, Stray));
    EXPECT_TRUE(goal->CanClickUI());
}

TEST_F(GoalTest, AFullRowIsNoLossWhileAnOrderIsAboutToFreeIt) {
    StartPlain();
    // Six reds fill both orders and the seventh waits. With four strays that makes five, a full
    // row, but the next red order takes the seventh rope, so four remain and nothing is lost.
    Send(Red, 7);
    Send(Stray, 4);
    ASSERT_TRUE(goal->TempOrder()->IsFull());
    Settle();
    EXPECT_TRUE(listener->losses.empty());
    EXPECT_EQ(goal->TempOrder()->RopeCount(), 4);
}

TEST_F(GoalTest, ARetiredOrderDoesNotHoldBackTheLoss) {
    StartPlain();
    // Stops one step short of the end, so a single order is left and the other slot has no
    // successor.
    for (int step = 1; step < picture->GetRealPaintCount(); ++step) {
        Send(Red, 3);
        Settle();
    }
    ASSERT_EQ(goal->GetCurrentBoxColors(), Colors{Red});
    goal->ClickOrderAdEvent();
    EXPECT_FALSE(listener->adReward) << "no step is left for another order";
    EXPECT_EQ(listener->toasts.size(), 1u);

    // The last order does not take Stray and the retired one can free nothing, so the full row
    // must count as lost.
    Send(Stray, 5);
    Settle();
    EXPECT_EQ(listener->losses.size(), 1u);
}

TEST_F(GoalTest, OrdersAndButtonsSlideInFromJustOutOfSight) {
    StartPlain();
    // Reset and slide start without any time passing, so the rectangles below are the starting
    // positions. Touching edges mean just out of sight: orders at the left edge, buttons at the
    // right.
    goal->ResetAllData();
    goal->InitAnim();
    const Rect screen = goal->GetNode().WorldRect();
    ASSERT_FALSE(goal->Orders().empty());
    EXPECT_NEAR(goal->Orders()[0]->GetNode().WorldRect().max.x, screen.min.x, 0.01f);
    for (const char* button : {"AddOrder1", "AddOrder2"})
        EXPECT_NEAR(goal->OrderRoot()->Find(button)->WorldRect().min.x, screen.max.x, 0.01f) << button;
}

TEST_F(GoalTest, NothingOfAnAttemptReachesTheNext) {
    StartPlain();
    // Leaves an ad request open across the restart. Its reward is called late, in the next
    // attempt, and must not open a third order there.
    goal->ClickOrderAdEvent();
    Send(Stray, 5);
    ASSERT_TRUE(StepUntil([&] { return goal->InRevive(); }));
    StartPlain();
    listener->adReward();
    StepSeconds(1);
    EXPECT_FALSE(listener->revive);
    EXPECT_EQ(goal->Orders().size(), 2u);

    // A restart at any moment of a flight, a transfer, a merge, a painting or a slide.
    for (float moment = 0.05f; moment < 3; moment += 0.25f) {
        Send(Red, 4);
        Send(Stray);
        Hammer({Red, Stray, Red});
        StepSeconds(moment);
        StartPlain();
        StepSeconds(2);
        // The sum equals the board's count only if the rows, the orders and the painted steps are
        // all back to nothing.
        ASSERT_EQ(RopesAccountedFor(), director->GetRemainScrewCount()) << moment;
        ASSERT_TRUE(goal->GetComponentsInChildren<RopeTexture>().empty());
        ASSERT_EQ(listener->progress.back(), 0);
    }
}

TEST_F(GoalTest, AnAdOpensTheNextSlotInTheColourThatCrowdsTheRowOrElseInAny) {
    Start(15);
    // Collects the colours that no open order takes. One of them is sent, so it has to wait in the
    // row and the new order should choose it.
    Colors closed;
    for (const SampleExportData& entry : picture->textures) {
        if (!entry.IsSpecialTexture() && !goal->GetRopeMaxOrder(entry.color))
            closed.push_back(entry.color);
    }
    const ColorIndex absent = static_cast<ColorIndex>(21);
    Send(closed.back());
    Settle();

    // Either button opens the third slot.
    Tap(goal->OrderRoot()->Find("AddOrder2")->WorldRect().Center());
    ASSERT_TRUE(listener->adReward);
    listener->adReward();
    Settle();
    EXPECT_EQ(goal->Orders().at(2)->Color(), closed.back());
    EXPECT_TRUE(goal->TempOrder()->IsEmpty());
    EXPECT_FALSE(goal->OrderRoot()->Find("AddOrder1")->ActiveSelf());

    // Blue lies first but only once; absent and Red lie there twice each, and absent, the one
    // further forward, is the expected answer.
    goal->SetTempOrder({Blue, absent, absent, Red, Red});
    EXPECT_EQ(goal->GetColorIndexInTmpOrder(), absent);
    EXPECT_TRUE(goal->AddOrderForce());
    Settle();
    // Four orders are the limit, after which no more can be added.
    EXPECT_EQ(goal->GetCurrentBoxColors().size(), 4u);
    EXPECT_FALSE(goal->CanAddOrder());
}

TEST_F(GoalTest, ALessonCannotOverfillTheRow) {
    StartPlain();
    // Has to exist before the call whose message it is to catch.
    const LogCapture log;
    // The row has five slots, so the sixth rope is dropped and logged.
    goal->SetTempOrder(Colors(6, Stray));
    EXPECT_EQ(Held(), Colors(5, Stray));
    EXPECT_TRUE(log.Contains("no slot"));
}

TEST_F(GoalTest, ALessonsRopesWaitForItsToolEvenWhenAnOrderWantsThem) {
    StartPlain();
    goal->SetTempOrder(Colors(3, Red));
    // A rope that comes to rest sends the row's ropes on to orders that want them.
    Send(Stray);
    Settle();
    // Both orders are red and empty, yet the three lesson ropes have not moved.
    EXPECT_EQ(Held(), (Colors{Red, Red, Red, Stray, Unknown}));
    EXPECT_EQ(RopeCounts(), (Counts{0, 0}));

    GameEvent::Send(Events::ScrewClickToolBtnEvent);
    // The three reds now make up one order and become one painted step, while Stray, which no
    // order takes, goes to the cache.
    goal->ClearTmpOrder();
    Settle();
    EXPECT_EQ(Held(), Colors(5, Unknown));
    EXPECT_EQ(goal->PaintedStepCount(), 1);
    EXPECT_EQ(goal->CacheOrder()->Colors(), Colors{Stray});
}

TEST_F(GoalTest, TheCacheRowKeepsEveryRopeAndNeverShowsMoreThanItHolds) {
    StartPlain();
    // Unknown is dropped. Of the four reds, three complete an order and the fourth starts the next
    // one; the other four colours stay in the cache.
    Hammer({Red, Blue, Unknown, Red, Green, Pink, Stray, Red, Red});
    EXPECT_FALSE(goal->CanClickUI());
    // The check runs at every evaluation while ropes travel, so a rope shown twice for just a
    // moment fails too.
    ASSERT_TRUE(StepUntil([&] {
        const Colors shown = CacheShown();
        for (const ColorIndex color : {Blue, Green, Pink, Stray})
            EXPECT_LE(std::ranges::count(shown, color), 1);
        return goal->IsAtRest();
    }));
    EXPECT_EQ(goal->PaintedStepCount(), 1);
    EXPECT_EQ(RopeCounts(), (Counts{0, 1}));
    EXPECT_EQ(goal->CacheOrder()->Colors(), (Colors{Blue, Green, Pink, Stray}));
    // The slots may hold the ropes in another sequence than the list, so only the contents are
    // compared.
    EXPECT_TRUE(std::ranges::is_permutation(CacheShown(), goal->CacheOrder()->Colors()));
    EXPECT_EQ(CacheRowX(), 0);

    EXPECT_EQ(goal->CacheOrder()->GetComponentInChildren<CanvasGroup>()->Alpha(), 1);

    // With nothing to collect, the row must still end up in its resting place.
    Hammer({});
    Settle();
    EXPECT_EQ(CacheRowX(), 0);
}

TEST_F(GoalTest, TheActionOfASlideRunsOnceAndNeverAtAReset) {
    StartPlain();
    RopeCacheOrder& row = *goal->CacheOrder();
    int runs = 0;
    row.SlideIn([&] { ++runs; });
    StepSeconds(1);
    EXPECT_EQ(runs, 1);

    row.SlideIn([&] { ++runs; });
    // Sliding out at once cuts the slide short, and its action runs right then, before any time
    // has passed. The second that follows must not run it again.
    row.SlideOut();
    EXPECT_EQ(runs, 2);
    StepSeconds(1);

    row.SlideIn([&] { ++runs; });
    // A reset drops the waiting action instead of running it, so the count stays at 2.
    goal->ResetAllData();
    StepSeconds(1);
    EXPECT_EQ(runs, 2);
}

TEST_F(GoalTest, FullOrdersWaitForTheTutorial) {
    StartPlain();
    // Set before the ropes are sent, so both orders fill while painting is held back. Clearing the
    // flag later is enough, with no further call to the goal.
    listener->holdsPaint = true;
    Send(Red, 6);
    StepSeconds(5);
    EXPECT_EQ(goal->PaintedStepCount(), 0);
    listener->holdsPaint = false;
    Settle();
    EXPECT_EQ(goal->PaintedStepCount(), 2);
}

TEST_F(GoalTest, StartEntriesAreNeverPaintedAndTinyStepsStillCount) {
    Start(2, [](PsdExportData& edited) {
        for (SampleExportData& entry : edited.textures) {
            entry.color = Red;
            // The remainder gives 0, 1 or 2 samples, so some steps have nothing to paint and must
            // still advance the progress. The list and its count are kept equal.
            if (!entry.IsSpecialTexture())
                entry.samples.resize(entry.sampleCount = entry.step % 3);
        }
        // Stands first in the list and has a very high step number, so neither its place nor its
        // number may turn it into an order.
        edited.textures.insert(edited.textures.begin(),
                               {.specialKey = PaintSpecialKey::InitPaint, .color = Red, .step = 999});
    });
    for (int step = 1; step <= picture->GetRealPaintCount(); ++step) {
        Send(Red, 3);
        Settle();
        EXPECT_FLOAT_EQ(listener->progress.back(), static_cast<float>(step) / picture->GetRealPaintCount());
    }
    EXPECT_EQ(listener->wins, 1);
    EXPECT_TRUE(IsPictureFinished());
}

TEST_F(GoalTest, APaintingWavesAsItsOrderMergesAndAgainAsItsSecondCellIsDue) {
    // Notes the time of patterns with more than one pulse, which are the waves; single pulses are
    // ignored.
    struct WaveMotor : Vibrator {
        bool HasAmplitudeControl() const override { return true; }
        void Play(const std::vector<Pulse>& pulses, int) override {
            if (pulses.size() > 1)
                waves.push_back(Time::Now());
        }
        void Cancel() override {}
        std::vector<double> waves;
    };
    auto owned = std::make_unique<WaveMotor>();
    // The reference is taken before ownership moves to NativeSample, so the recorded times can
    // still be read.
    const WaveMotor& motor = *owned;
    NativeSample::Init(std::move(owned));
    ASSERT_TRUE(NativeSample::CanShortVibrator());
    VibrateManager::Instance().isOpenWaveVibrate = true;
    // Two cells paint in the shortest time, 0.5 s: the second is due 0.25 s in.
    Start(5, [](PsdExportData& edited) {
        for (SampleExportData& entry : edited.textures) {
            entry.color = Red;
            entry.samples.resize(entry.sampleCount = 2);
        }
    });
    Send(Red, 3);
    Settle();
    ASSERT_EQ(motor.waves.size(), 2);
    // The first wave comes with the merge, the second after the merge time and another 0.25 s. The
    // tolerance is one and a half frames at 60 per second, 25 ms, because events fall on frames.
    EXPECT_NEAR(motor.waves[1] - motor.waves[0], RopeCommon::OrderMergeTime + 0.25, 1.5 / 60);
}

TEST_F(GoalTest, ALowViewportScrollsToEachStepInTurn) {
    goal->GetNode().Find("Picture/Top")->SetAnchoredPosition(Vec2(0));
    Start(5, [](PsdExportData& edited) {
        for (SampleExportData& entry : edited.textures)
            entry.color = Red;
        // The first step lies wholly in row 0 and the second in row 44, so they pull the grid to
        // opposite ends, 0 and -100. It starts midway, at -50.
        edited.textures[0].samples.assign(edited.textures[0].sampleCount = 9, {.gridY = 0});
        edited.textures[1].samples.assign(edited.textures[1].sampleCount = 9, {.gridY = 44});
    });
    const Node& grid = goal->Picture()->GetNode();
    EXPECT_EQ(grid.AnchoredPosition().y, -50);

    Send(Red, 3);
    Settle();
    EXPECT_EQ(grid.AnchoredPosition().y, 0);
    Send(Red, 3);
    Settle();
    EXPECT_EQ(grid.AnchoredPosition().y, -100);
}

/// Plays through what there is to see, leaving a picture of each moment in screenshots/ of the build folder.
TEST_F(GoalTest, ThePlayAreaFitsEveryScreenAndDrawsInFewCalls) {
    for (const auto& [shape, size] :
         {std::pair("phone", Vec2(540, 960)), {"tall", {540, 1260}}, {"tablet", {720, 960}}}) {
        OffscreenHost host(static_cast<int>(size.x), static_cast<int>(size.y));
        // The scene is opened anew for each screen size, after the host is attached, so director,
        // goal and listener belong to the current pass.
        Restart();
        host.Attach();
        OpenScene();
        const auto shoot = [&](std::string_view moment) {
            host.Screenshot(BuildFolder() / "screenshots" / fmt::format("goal_{}_{}.png", shape, moment));
            // Each picture also checks the draw calls, so a busy moment may not need more than 60.
            EXPECT_LE(host.Stats().drawCalls, 60) << moment;
        };

        Start(15);
        shoot("start");
        const Rect frame = goal->PaintMask()->GetNode().WorldRect(), row = goal->TempOrder()->GetNode().WorldRect();
        EXPECT_EQ(goal->Picture()->GetNode().Parent()->Size(), goal->Picture()->GetNode().Size());
        // From top to bottom come the picture frame, the waiting row and the screw area, and none
        // may overlap the next.
        EXPECT_GT(frame.min.y, row.max.y);
        EXPECT_GT(row.min.y, goal->GetScrewAreaRect().max.y);
        const float screwScale = director->CurrentLevel()->ScrewLevelScale();
        EXPECT_GT(screwScale / goal->GetNode().WorldScale().x, 90) << "design pixels to a unit of the board";

        TapScrew(true);
        // The flying screw is drawn in the play area and must match the board's scale, or it would
        // change size as it takes off.
        EXPECT_NEAR(goal->GetNode().Find("Screws/ScrewAnim")->WorldScale().x * PixelsPerUnit, screwScale, 0.001f);
        // The other shapes are checked for layout only; the play-through below runs once, on the
        // phone.
        if (shape != std::string_view("phone"))
            continue;
        StepSeconds(0.15f);
        TapScrew(false);
        StepSeconds(0.25f);
        shoot("flight");
        for (int i = 0; i < 3; ++i)
            TapScrew(true);
        StepSeconds(0.75f);
        shoot("swinging");
        // The comma expression taps a wanted screw and then yields false, so tapping goes on until
        // a step is painted.
        ASSERT_TRUE(StepUntil([&] { return goal->PaintedStepCount() > 0 || (TapScrew(true), false); }, 60));
        StepSeconds(0.8f);
        shoot("painting");
        Settle();
        // Fills the row with unwanted colours and stops when one slot is left, so the level is not
        // lost.
        while (!goal->TempOrder()->IsWarning())
            ASSERT_TRUE(StepUntil([&] { return TapScrew(false); }));
        StepSeconds(1.5f);
        shoot("warning");
        goal->ClearTmpOrder();
        StepSeconds(0.85f);
        shoot("clearing");
        goal->TempOrder()->OnUnlockTmp();
        goal->TempOrder()->OnUnlockTmp();
        StepSeconds(0.65f);
        shoot("coil");
        Settle();
        shoot("cache");
    }
}

} // namespace
} // namespace Testing

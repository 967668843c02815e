/*
 * Runs single plot scenes against the clock and checks when each reports its end. A scene is built
 * from XML, opened, and handed a listener that counts the reports; time is then stepped to just
 * before and just after an expected moment. The paint game is played by the test itself, which
 * catches the event a scene sends and calls the two actions that came with it.
 */
#include "GameLogic/Plot/Common/AsidePlots.h"
#include "GameLogic/Plot/Common/SimplePlots.h"
#include "GameMain/Constant.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Text.h"
#include "Support/GameLogic/UiTest.h"

namespace Testing {
namespace {

/// The small scenes, each built on its own and given a listener as the player would.
class ScenesTest : public UiTest {
protected:
    // Counting, rather than setting a flag, lets a test tell one report from two.
    struct Listener : Object, IPlotSceneListener {
        void OnPlotSceneFinished() override { ++reports; }
        int reports = 0;
    };

    // The one listener of the fixture serves every scene opened here, so a test that opens several
    // must set its count back in between.
    template <class Scene>
    Ref<Scene> Open(std::string_view xml) {
        const Ref<Scene> scene = BuildUi(xml)->template GetComponent<Scene>();
        scene->OnOpen();
        scene->SetCallback(&listener);
        return scene;
    }

    Listener listener;
};

TEST_F(ScenesTest, AHandOverToAPictureEndsWithThePoseOfTheFirstSkeleton) {
    std::vector<int> steps;
    Events::Action start;
    Events::PaintMiniEndAction end;
    // The test stands in for the game that would answer this event: it keeps both actions and
    // calls them by hand further down.
    GameEvent::AddEventListener(Events::ScrewPaintMiniEvent, Owner::Run(),
                                [&](int step, const Events::Action& begin, const Events::PaintMiniEndAction& done) {
                                    steps.push_back(step);
                                    start = begin;
                                    end = done;
                                });
    // "open" lasts 1.6 s on the door; the room, when it comes first, has no such pose and the scene ends at once.
    const struct {
        const char* skeletons;
        float reportsAfter;
    } cases[] = {
        {R"(<Node name="Door"><SkeletonAnimation skeleton="Plot/Door" animation="idle" loop="true"/></Node>)", 1.6f},
        {R"(<Node name="Room"><SkeletonAnimation skeleton="Plot/Room" animation="idle" loop="true"/></Node>
            <Node name="Door"><SkeletonAnimation skeleton="Plot/Door" animation="idle" loop="true"/></Node>)",
         0},
    };
    for (const auto& one : cases) {
        steps.clear();
        // Both counts start afresh for each case; reports of the first scene would otherwise spoil
        // the checks of the second.
        listener.reports = 0;
        const Ref<EmptyPlot> scene = Open<EmptyPlot>(fmt::format(R"(<Node name="Hand" anchor="stretch">
              <EmptyPlot manualContinue="@Tap"/>{}<Node name="Tap" anchor="stretch"><HitArea/><Button/></Node></Node>)",
                                                                 one.skeletons));
        // Exactly one request, for step 0, must have come in. Without it the actions called below
        // would be empty, or still those of the case before.
        ASSERT_EQ(steps, std::vector<int>{0});
        const Ref<Button> tap = scene->GetNode().Find("Tap")->GetComponent<Button>();
        // Beginning the game locks the scene's own button, and the end gives it back, as the
        // checks on either side of the pose show.
        start();
        EXPECT_FALSE(tap->Interactable());
        end("open", false, true);
        // For the door the report may come only between 1.5 s and 1.7 s, on either side of the
        // pose's 1.6 s.
        StepSeconds(one.reportsAfter - 0.1f);
        EXPECT_EQ(listener.reports, 0) << one.reportsAfter;
        StepSeconds(0.2f);
        EXPECT_EQ(listener.reports, 1) << one.reportsAfter;
        EXPECT_TRUE(tap->Interactable());
        const TrackEntry* door =
            scene->GetNode().Find("Door")->GetComponent<SkeletonAnimation>()->State().GetCurrent(0);
        // In the second case the door has the named pose but is not the first skeleton, so it must
        // keep its idle.
        EXPECT_EQ(door->animation->name, one.reportsAfter > 0 ? "open" : "idle");
        // Its button cannot end it a second time.
        tap->onClick();
        EXPECT_EQ(listener.reports, 1);
    }
}

// The times add up as follows: the line is complete by 1.9 s, at 2.1 s the 2 s are over and the
// cover has replaced the main part, at 2.9 s nothing is reported yet, and at 3.1 s the extra
// second has passed and the end is reported.
TEST_F(ScenesTest, ABlackSceneTypesItsLineAndGoesThroughItsBlackOneSecondAfterItsTime) {
    const Ref<BlackPlot> black = Open<BlackPlot>(R"(<Node name="Black" anchor="stretch">
          <BlackPlot Duration="2" ShowOpenBlack="true" LocalizationId="plot/open_black" WordText="@Main/Words"
                     MainContent="@Main" BlackContent="@Cover"/>
          <Node name="Main" anchor="stretch"><Node name="Words" size="900 400"><Text/></Node></Node>
          <Node name="Cover" anchor="stretch" active="false"/></Node>)");
    StepSeconds(1.9f);
    EXPECT_EQ(black->GetNode().Find("Main/Words")->GetComponent<Text>()->GetText(),
              "Long ago, at the end of a winding lane, a little cottage was waiting for someone to come home.");
    EXPECT_EQ(listener.reports, 0);
    StepSeconds(0.2f);
    EXPECT_FALSE(black->GetNode().Find("Main")->ActiveSelf());
    EXPECT_TRUE(black->GetNode().Find("Cover")->ActiveSelf());
    StepSeconds(0.8f);
    EXPECT_EQ(listener.reports, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(listener.reports, 1);
}

TEST_F(ScenesTest, NarrationLinesFollowTheirTimesAndALineCutShortTypesOnOverTheNext) {
    // The block has no typewriter of its own; the first line is still typing when its time is up, so the second
    // line's words are not taken and the first line's stay.
    const Ref<MultiAsidePlot> aside = Open<MultiAsidePlot>(R"(<Node name="Lines" anchor="stretch">
          <MultiAsidePlot asideText="@Words">
            <DataItems target="@One" duration="0.2" contentId="plot/open_memory_1"/>
            <DataItems target="@Two" delay="0.3" duration="3" contentId="plot/open_door_1"/>
          </MultiAsidePlot>
          <Node name="One" anchor="stretch"/><Node name="Two" anchor="stretch" active="false"/>
          <Node name="Words" size="900 300"><AsideText text="@Line"/><Node name="Line" anchor="stretch"><Text/></Node>
          </Node></Node>)");
    const Ref<Node> words = aside->GetNode().Find("Words");
    // At 0.4 s the first line's 0.2 s are over and the second line's delay of 0.3 s is still
    // running. The second target is already up by then, while the words stay hidden until the
    // delay ends.
    StepSeconds(0.4f);
    EXPECT_FALSE(words->ActiveSelf());
    EXPECT_FALSE(aside->GetNode().Find("One")->ActiveSelf());
    EXPECT_TRUE(aside->GetNode().Find("Two")->ActiveSelf());
    StepSeconds(2.5f);
    EXPECT_TRUE(words->ActiveSelf());
    EXPECT_EQ(words->Find("Line")->GetComponent<Text>()->GetText(),
              "Granny's family lived here once. When they moved away, they locked the front door behind them.");
    EXPECT_EQ(listener.reports, 0);
    // The report falls between 2.9 s and 3.7 s. That window holds both 0.2 + 3 = 3.2 s and 0.2 +
    // 0.3 + 3 = 3.5 s, so it does not tell whether the delay is part of the duration.
    StepSeconds(0.8f);
    EXPECT_EQ(listener.reports, 1);
}

} // namespace
} // namespace Testing

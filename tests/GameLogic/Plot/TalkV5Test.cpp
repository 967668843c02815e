/*
 * Plays V5 talks step by step in game time and checks what a player would see: the line, the tap
 * area and its hint, the portraits, the storyboard pictures and the fade at the end. Most tests
 * write their lines as XML and open them through Talk, while the opening's scenes are built from
 * their own prefabs and opened by hand. Each talk goes from line to line by taps, by the manual
 * button or by the end of a picture that took over, and reports to the fixture's listener when it
 * is finished. Time matters throughout: a tap made too early meets a line that is still on its
 * way, so the waits before the taps are part of the checks.
 */
#include "GameLogic/Dressing/Human/HumanClipper.h"
#include "GameLogic/Plot/Common/CommonStoryText.h"
#include "GameLogic/Plot/TalkV5/PlotTalkV5.h"
#include "GameMain/Constant.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Core/Log.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"
#include "Support/GameLogic/UiTest.h"
#include "Support/Screenshot.h"

#include <set>

namespace Testing {
namespace {

/// A talk of the game's own body, with the lines that a test gives it.
class TalkV5Test : public UiTest {
protected:
    // Counts the reports rather than setting a flag, so that a talk which reports twice is told
    // from one which reports once.
    struct Listener : Object, IPlotSceneListener {
        void OnPlotSceneFinished() override { ++reports; }
        int reports = 0;
    };

    // The settings become attributes of the PlotTalkV5 element, the lines its children, and `more`
    // is put beside it under the talk's node, where a test can add nodes such as a storyboard. The
    // callback is set after OnOpen, so the listener counts what comes after the opening.
    Ref<PlotTalkV5> Talk(std::string_view lines, std::string_view settings = "", std::string_view more = "") {
        const Ref<Node> node = BuildUi(fmt::format(R"(<Node name="Talk" use="Plot/TalkV5">
              <PlotTalkV5 {}>{}</PlotTalkV5>{}</Node>)",
                                                   settings, lines, more));
        const Ref<PlotTalkV5> talk = node->GetComponent<PlotTalkV5>();
        talk->OnOpen();
        talk->SetCallback(&listener);
        return talk;
    }

    // Reads the text component, whether its node is shown or not. While a new speaker's block is
    // away this still gives the old line, so a test that cares about the screen has to check the
    // node as well.
    static std::string Line(const Ref<PlotTalkV5>& talk) { return talk->ViewBinding()->talkContentText->GetText(); }

    // Calls the handler itself, without a touch on the screen. Where the button's enabled state
    // has to decide, the test uses TapAt instead.
    static void Tap(const Ref<PlotTalkV5>& talk) { talk->ViewBinding()->tapToContinue->onClick(); }

    // One count for the whole test: a talk that is opened again adds to it.
    Listener listener;
};

TEST_F(TalkV5Test, ACharacterWithoutAModelKeepsThePictureAndOneWithAModelStandsInItsPlace) {
    // Starts before the talk is built, so that a message logged during the opening is caught too.
    const LogCapture log;
    const Ref<PlotTalkV5> talk =
        Talk(R"(<talkData left="true" contentId="plot/open_door_1" modelId="99" modelTex="plot/pip"/>
        <talkData left="true" contentId="plot/open_door_3" modelId="1" modelTex="plot/quill"/>)");
    StepSeconds(2);
    EXPECT_TRUE(log.Contains("the character 99 has no portrait to show"));
    EXPECT_TRUE(talk->ViewBinding()->leftModelImage->GetNode().ActiveInHierarchy());
    EXPECT_TRUE(talk->LineShown());
    EXPECT_EQ(Line(talk), "Here's the front door. Locked tight, just as I said!");
    // Taps go on; character 1 takes the picture's place, in the look that she wears by default.
    Tap(talk);
    StepSeconds(2);
    EXPECT_EQ(Line(talk), "It opened! Now your friends can knock at your front door again, Granny Hazel!");
    const Ref<Node> root = talk->ViewBinding()->leftModelRoot;
    EXPECT_TRUE(root->ActiveInHierarchy());
    EXPECT_FALSE(talk->ViewBinding()->leftModelImage->GetNode().ActiveInHierarchy());
    const Ref<HumanClipper> her = root->GetComponentInChildren<HumanClipper>();
    ASSERT_TRUE(her);
    EXPECT_EQ(her->HumanId(), 1);
    const Ref<SkeletonAnimation> figure = root->GetComponentInChildren<SkeletonAnimation>();
    ASSERT_TRUE(figure);
    Skeleton& skeleton = figure->GetSkeleton();
    // The slot may be empty or its attachment without a sprite. Both give an empty name, so the
    // check below fails with a message instead of following a null pointer.
    const Attachment* top = skeleton.AttachmentOf(skeleton.Data().FindSlot("top"));
    EXPECT_EQ(top && top->sprite ? top->sprite->name : "", "human_1/jumper");
    Screenshot("talk_character_1");
    // The line has had its two seconds to be typed, so this tap ends the talk and doesn't merely
    // complete the text.
    Tap(talk);
    Step();
    EXPECT_EQ(listener.reports, 1);
}

TEST_F(TalkV5Test, TheManualButtonGoesOnWhileALineTypesAndTheNextLineStillTypes) {
    const Ref<PlotTalkV5> talk = Talk(R"(<talkData left="true" contentId="plot/open_memory_1" manualBtn="true"/>
        <talkData left="true" contentId="plot/open_memory_2"/>)");
    // Long enough for the line to begin and too short for it to be typed out, which the check of
    // LineShown below confirms.
    StepSeconds(0.9f);
    const Ref<Node> manual = talk->GetNode().Find("Manual");
    ASSERT_TRUE(manual->ActiveInHierarchy());
    // The manual button replaces the tap area for this line: with both active, a tap beside the
    // button would go on as well.
    EXPECT_FALSE(talk->ViewBinding()->tapToContinue->GetNode().ActiveSelf());
    EXPECT_FALSE(talk->LineShown());
    manual->GetComponent<Button>()->onClick();
    StepSeconds(2);
    EXPECT_EQ(Line(talk),
              "And the old key? Lost in the long grass of the meadow. Since then, only the creaky back door opens.");
    EXPECT_TRUE(talk->LineShown());
    // The second line doesn't set manualBtn, so the button has to go with the line that asked for
    // it.
    EXPECT_FALSE(manual->ActiveSelf());
}

TEST_F(TalkV5Test, ALastLineThatOnlyWaitsStillOffersTheFinishButton) {
    const Ref<PlotTalkV5> talk = Talk(R"(<talkData left="true" contentId="plot/open_door_1"/><talkData jump="true"/>)",
                                      R"(waitFinishPlotButtonClick="true")");
    // Lets the first line finish, so that the tap goes on to the line with nothing to type. The
    // finish button must not depend on a text being typed, as this last line has none.
    StepSeconds(2);
    Tap(talk);
    Step(2);
    const Ref<Node> finish = talk->GetNode().Find("Finish");
    ASSERT_TRUE(finish->ActiveInHierarchy());
    EXPECT_FALSE(talk->ViewBinding()->tapToContinue->GetNode().Find("Hint")->ActiveSelf());
    EXPECT_EQ(listener.reports, 0);
    // No step lies between the click and the check: the report is made within the click itself.
    finish->GetComponent<Button>()->onClick();
    EXPECT_EQ(listener.reports, 1);
}

TEST_F(TalkV5Test, EveryLineAsksWhetherAPictureTakesOverAndItsEndGoesOn) {
    std::vector<int> steps;
    // Keeps the callback that the talk hands over, so the test decides when the picture that took
    // the screen is over.
    std::function<void(const std::string&, bool, bool)> end;
    // Listens before the talk is opened, since the first line already asks.
    GameEvent::AddEventListener(Events::ScrewPaintMiniEvent, Owner::Run(),
                                [&](int step, const Events::Action& start, const Events::PaintMiniEndAction& done) {
                                    steps.push_back(step);
                                    // Calling start is what takes the line over. For step 1 the
                                    // handler just notes the number, and the talk goes on with its
                                    // line as usual.
                                    if (step == 0) {
                                        start();
                                        end = done;
                                    }
                                });
    const Ref<PlotTalkV5> talk = Talk(R"(<talkData jump="true"/><talkData left="true" contentId="plot/open_door_1"/>)");
    StepSeconds(1);
    // Steps count from 0, whereas CurrentIndex is 1 on the first line. Nothing has asked for step
    // 1 yet, as the talk waits for the end of the picture.
    EXPECT_EQ(steps, std::vector<int>{0});
    const Ref<Button> next = talk->ViewBinding()->tapToContinue;
    const Ref<Node> hint = next->GetNode().Find("Hint");
    EXPECT_FALSE(next->Enabled());
    EXPECT_FALSE(hint->ActiveSelf());
    // The end alone moves the talk on to the second line; no tap is made in this test. The pose
    // named here doesn't exist, and the talk has to go on all the same.
    end("no_such_pose", false, true);
    StepSeconds(2);
    // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(steps, (std::vector<int>{0, 1}));
    EXPECT_TRUE(next->Enabled());
    EXPECT_TRUE(hint->ActiveSelf());
    EXPECT_EQ(Line(talk), "Here's the front door. Locked tight, just as I said!");
}

TEST_F(TalkV5Test, TheTapHintComesWithItsBoxAndNeverOverAnEmptyScreen) {
    std::function<void(const std::string&, bool, bool)> end;
    GameEvent::AddEventListener(Events::ScrewPaintMiniEvent, Owner::Run(),
                                [&](int step, const Events::Action& start, const Events::PaintMiniEndAction& done) {
                                    // Step 1 is the second line, the one that only waits. The
                                    // spoken lines around it are left to the talk.
                                    if (step == 1) {
                                        start();
                                        end = done;
                                    }
                                });
    const Ref<PlotTalkV5> talk = Talk(R"(<talkData left="true" nameId="plot/name_pip" contentId="plot/open_door_1"/>
        <talkData jump="true"/>
        <talkData left="false" nameId="plot/name_granny" contentId="plot/open_door_2"/>
        <talkData left="true" nameId="plot/name_pip" contentId="plot/open_door_3"/>)");
    const Ref<TalkV5ContentViewBinding> view = talk->ViewBinding();
    const Ref<Node> hint = view->tapToContinue->GetNode().Find("Hint");
    const Ref<Node> box = view->contentRoot;
    // The body lays the box in the middle, where it rests.
    constexpr float rest = 0;
    // Frame by frame: the hint shows only over a box at rest, and it does show once the box stands.
    const auto play = [&](std::string_view stretch, float seconds) {
        // Counts the frames in which the hint was seen. Without the count a hint that never came
        // would pass, since the frames without it are skipped.
        int shown = 0;
        // At 60 frames a second, 2.5 seconds make 150 frames. A failed ASSERT in here leaves this
        // lambda and not the test, so the later stretches are still played.
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            Step(1);
            if (!hint->ActiveInHierarchy())
                continue;
            ++shown;
            ASSERT_TRUE(view->talkLayout->ActiveInHierarchy()) << stretch << ", frame " << frame;
            ASSERT_EQ(box->LocalPosition().x, rest) << stretch << ", frame " << frame;
        }
        EXPECT_GT(shown, 0) << stretch;
    };
    play("the first box slides in", 2);
    Tap(talk);
    Step(2);
    // Calling an empty function would throw, so the test stops here if the picture was never
    // offered.
    ASSERT_TRUE(end);
    EXPECT_FALSE(hint->ActiveInHierarchy()) << "a picture level has taken the box";
    end("no_such_pose", false, true);
    play("the next speaker's box comes after the picture", 2.5f);
    Tap(talk);
    // The last line changes from right to left again, so the box has to leave and return while the
    // hint stays away.
    play("the first speaker's box slides out and back", 2.5f);
}

TEST_F(TalkV5Test, ANewSpeakerWaitsForTheBlockToLeaveAndReturnAndTheEndFadesToBlack) {
    const Ref<PlotTalkV5> talk = Talk(R"(<talkData left="true" nameId="plot/name_pip" contentId="plot/open_door_1"/>
        <talkData left="false" nameId="plot/name_granny" contentId="plot/open_door_2" delay="1"/>)",
                                      R"(ShowBlackCoverWhenEnd="true")");
    StepSeconds(2);
    ASSERT_TRUE(talk->LineShown());
    Tap(talk);
    // Out in 0.5 s, the delay of 1 s, then in over 0.5 s after 0.3 s: the text stays hidden until the block is in.
    const Ref<Node> text = talk->ViewBinding()->talkContentText->GetNode();
    // The times add up to 0.5 + 1 + 0.3 + 0.5 = 2.3 s. This looks at 2.2 s, just before the block
    // is in, and the next look at 2.4 s comes just after.
    StepSeconds(2.2f);
    EXPECT_FALSE(text->ActiveSelf());
    // The old words stay in the hidden text until the block has returned; they are replaced when
    // the typing starts.
    EXPECT_EQ(Line(talk), "Here's the front door. Locked tight, just as I said!");
    StepSeconds(0.2f);
    EXPECT_TRUE(text->ActiveSelf());
    EXPECT_EQ(Line(talk), "A home should greet its friends at the front door. Let's stitch a new key together!");
    // The block has been in for about 0.1 s, so the new line has begun and is far from typed out.
    EXPECT_FALSE(talk->LineShown());
    EXPECT_TRUE(talk->ViewBinding()->rightNameContainer->ActiveSelf());
    EXPECT_FALSE(talk->ViewBinding()->leftNameContainer->ActiveSelf());

    StepSeconds(2);
    Tap(talk);
    const Ref<Image> cover = talk->ViewBinding()->blackCover;
    // The two looks bracket the end: at 0.7 s the cover is up and nothing is reported, by 0.9 s
    // the report has come. A talk that reported before its fade was over would fail the first.
    StepSeconds(0.7f);
    EXPECT_EQ(listener.reports, 0);
    EXPECT_TRUE(cover->GetNode().ActiveSelf());
    StepSeconds(0.2f);
    EXPECT_EQ(listener.reports, 1);
}

TEST_F(TalkV5Test, PicturesPlayBeforeALineThatOnlyWaitsAndATapTakesThemAwayAndGoesOn) {
    // The storyboard isn't part of the lines: the third argument adds its node at Ground, and the
    // setting points the talk to it by path. It starts inactive, so the check after two steps
    // shows that the talk itself turns it on.
    const Ref<PlotTalkV5> talk = Talk(R"(<talkData jump="true">
            <StoryboardDataList Img="plot/panel_1" MoveTime="0.2" IntervalTime="0.3"/>
            <StoryboardDataList Img="plot/panel_2" Left="true" MoveTime="0.2"/></talkData>
        <talkData left="true" contentId="plot/open_memory_1"/>)",
                                      R"(_plotStoryboard="@Ground/Storyboard")",
                                      R"(<Node at="Ground" name="Storyboard" anchor="stretch" active="false">
            <PlotStoryboard/></Node>)");
    const Ref<Node> board = talk->GetNode().Find("Ground/Storyboard");
    Step(2);
    EXPECT_TRUE(board->ActiveSelf());
    // While the pictures slide in, a tap does nothing.
    StepSeconds(0.3f);
    // The pictures need 0.2 + 0.3 + 0.2 = 0.7 s to come in. About 0.3 s have passed here, and
    // after the next 0.6 s all of them stand.
    EXPECT_FALSE(talk->ViewBinding()->tapToContinue->Enabled());
    // A real touch at a point of the screen, so the disabled button gets the chance to refuse it.
    // Calling onClick would not show that.
    TapAt({540, 1200});
    StepSeconds(0.6f);
    EXPECT_EQ(talk->CurrentIndex(), 1);
    ASSERT_TRUE(talk->ViewBinding()->tapToContinue->Enabled());
    TapAt({540, 1200});
    const auto panelsShown = [&] {
        return std::ranges::count_if(board->Children(), [](const Ref<Node>& panel) { return panel->ActiveSelf(); });
    };
    // The tap starts the pictures' way out. At 0.4 s both are still active and the talk is on the
    // same line; by 0.6 s they are gone and the next line has begun.
    StepSeconds(0.4f);
    EXPECT_EQ(panelsShown(), 2);
    EXPECT_EQ(talk->CurrentIndex(), 1);
    StepSeconds(0.2f);
    EXPECT_EQ(panelsShown(), 0);
    EXPECT_EQ(talk->CurrentIndex(), 2);
    StepSeconds(2);
    EXPECT_EQ(Line(talk),
              "Granny's family lived here once. When they moved away, they locked the front door behind them.");
}

TEST_F(TalkV5Test, TheOpeningsWordlessPicturesEachWaitForATapAndAskForItAfterAMoment) {
    const Ref<PlotTalkV5> talk = BuildUi(R"(<Node use="Plot/OpeningMemory"/>)")->GetComponent<PlotTalkV5>();
    talk->OnOpen();
    talk->SetCallback(&listener);
    const Ref<Node> board = talk->GetNode().Find("Ground/Storyboard");
    const Ref<Button> tap = talk->ViewBinding()->tapToContinue;
    // Finds the hint through its text. It may be hidden at this moment, so the search has to
    // include inactive nodes.
    const Ref<Node> hint = &tap->GetNode().GetComponentInChildren<Text>(Inactive::Include)->GetNode();
    // Counts a picture once it is active and has arrived at exactly x = 0. One that is still
    // sliding isn't counted, so a result of 1 also means that the change to it is over.
    const auto panelsIn = [&] {
        return std::ranges::count_if(board->Children(), [](const Ref<Node>& panel) {
            return panel->ActiveSelf() && panel->AnchoredPosition().x == 0;
        });
    };
    for (int picture = 1; picture <= 3; ++picture) {
        // After one second the picture is in and a tap would be taken, but the hint is still held
        // back; the 12 seconds further down are for the hint to appear and for the talk to prove
        // that it doesn't go on by itself.
        StepSeconds(1);
        EXPECT_EQ(talk->CurrentIndex(), picture) << picture;
        EXPECT_EQ(panelsIn(), 1) << picture;
        EXPECT_TRUE(tap->Enabled()) << picture;
        EXPECT_FALSE(hint->ActiveSelf()) << "a picture is looked at before a tap is asked for, " << picture;
        // However slowly she looks, the picture stays until her tap.
        StepSeconds(12);
        EXPECT_EQ(talk->CurrentIndex(), picture) << picture;
        EXPECT_EQ(panelsIn(), 1) << picture;
        EXPECT_TRUE(hint->ActiveSelf()) << picture;
        Tap(talk);
    }
    StepSeconds(3);
    EXPECT_EQ(panelsIn(), 0);
    EXPECT_EQ(Line(talk),
              "Granny's family lived here once. When they moved away, they locked the front door behind them.");
}

TEST_F(TalkV5Test, BetweenTwoLinesOfOneSpeakerTheBoxStandsInEveryFrame) {
    // Pip speaks twice after the memory's pictures. The scene has pictures, so each line goes through them, though the
    // second has none of its own: its box, hidden for them, stands again before a frame is drawn.
    const Ref<PlotTalkV5> talk = BuildUi(R"(<Node use="Plot/OpeningMemory"/>)")->GetComponent<PlotTalkV5>();
    talk->OnOpen();
    talk->SetCallback(&listener);
    // Taps through the three wordless pictures. Each gets a second to slide in first, because a
    // tap during the slide does nothing.
    for (int picture = 1; picture <= 3; ++picture) {
        StepSeconds(1);
        Tap(talk);
    }
    // Covers the last picture's way out and the typing of the first spoken line, so that the tap
    // below goes on to the second.
    StepSeconds(5);
    const std::string first = Line(talk);
    ASSERT_EQ(first, "Granny's family lived here once. When they moved away, they locked the front door behind them.");
    const Ref<Node> box = talk->ViewBinding()->talkLayout;
    Tap(talk);
    // The second line is recognised by its text differing from the first, so the frames of the
    // change itself are checked but not counted.
    int framesOfTheSecond = 0;
    // Ends after 10 frames of the second line, or after 240 frames, four seconds, if it never
    // comes.
    for (int frame = 0; frame < 240 && framesOfTheSecond < 10; ++frame) {
        Step(1);
        ASSERT_TRUE(box->ActiveInHierarchy()) << "frame " << frame << " of the line " << Line(talk);
        if (Line(talk) != first)
            ++framesOfTheSecond;
    }
    // Tells the two ways out of the loop apart: with fewer than 10 the second line came too late
    // or not at all.
    EXPECT_EQ(framesOfTheSecond, 10) << "the second line has begun";
}

TEST_F(TalkV5Test, TheOpeningsPicturesChangeOverTheAlbumsPageAndNeverShowTheRoomBetween) {
    const Ref<PlotTalkV5> talk = BuildUi(R"(<Node use="Plot/OpeningMemory"/>)")->GetComponent<PlotTalkV5>();
    talk->OnOpen();
    talk->SetCallback(&listener);
    const Ref<Node> ground = talk->GetNode().Find("Ground");
    const Ref<Node> board = ground->Find("Storyboard");
    // What the ground shows where no picture lies: the pictures' own images aside, every picture and pose on it.
    const auto underThePictures = [&] {
        // A set, so an image used twice counts once. Images without a sprite are left out, as are
        // the board and its panels' own images.
        std::set<std::string> shown;
        for (const Ref<Image>& image : ground->GetComponentsInChildren<Image>())
            if (&image->GetNode() != board.Get() && image->GetNode().Parent() != board && image->Sprite())
                shown.insert(image->Sprite()->name);
        // Poses carry a prefix, so that a pose and a sprite of the same name remain two entries
        // and the failure message says which it was.
        for (const Ref<SkeletonAnimation>& pose : ground->GetComponentsInChildren<SkeletonAnimation>())
            shown.insert("pose " + pose->GetNode().Name());
        return shown;
    };
    const std::set<std::string> album{"plot/album"};
    // Frame by frame, from the first picture through each change to the talk after the last.
    for (int picture = 1; picture <= 3; ++picture) {
        // 90 frames are 1.5 seconds, which spans the slide and a stretch of rest. From the second
        // picture on it also covers the change that the tap before it began.
        for (int frame = 0; frame < 90; ++frame) {
            Step(1);
            ASSERT_EQ(underThePictures(), album) << "picture " << picture << ", frame " << frame;
        }
        Tap(talk);
    }
    // Another 2.5 seconds for the last picture to leave and the first spoken line to be typed; the
    // index of 4 below is that line, after three pictures.
    for (int frame = 0; frame < 150; ++frame) {
        Step(1);
        ASSERT_EQ(underThePictures(), album) << "after the pictures, frame " << frame;
    }
    EXPECT_EQ(talk->CurrentIndex(), 4);
    EXPECT_EQ(Line(talk),
              "Granny's family lived here once. When they moved away, they locked the front door behind them.");
}

TEST_F(TalkV5Test, WhileTheFirstPictureIsOnItsWayTheRoomIsNeverAStillPicture) {
    // The first line hands the screen over to a picture that comes a moment later, as the game's picture dialog does.
    GameEvent::AddEventListener(Events::ScrewPaintMiniEvent, Owner::Run(),
                                [&](int step, const Events::Action& start, const Events::PaintMiniEndAction&) {
                                    // Takes the screen over and never ends it, so the talk stays
                                    // in its wait for the whole test.
                                    if (step == 0)
                                        start();
                                });
    const Ref<PlotTalkV5> talk = BuildUi(R"(<Node use="Plot/OpeningRoom"/>)")->GetComponent<PlotTalkV5>();
    talk->OnOpen();
    talk->SetCallback(&listener);
    // The mean change per pixel, summed over the three colours. If one pixel in 1000 changes by 50
    // in each colour, that is 150 / 1000 = 0.15, just over the limit used below. Both bitmaps need
    // the same size, because the count of the first one indexes the second.
    const auto difference = [](const Platform::Bitmap& one, const Platform::Bitmap& other) {
        double sum = 0;
        for (std::size_t i = 0; i < one.Pixels().size(); ++i) {
            const Platform::Rgba a = one.Pixels()[i], b = other.Pixels()[i];
            sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        }
        return sum / static_cast<double>(one.Pixels().size());
    };
    StepSeconds(0.2f);
    Platform::Bitmap before = Screenshot("opening_room_waits", 0.25f);
    for (int look = 1; look <= 3; ++look) {
        StepSeconds(0.4f);
        Platform::Bitmap now = Screenshot("opening_room_waits", 0.25f);
        EXPECT_GT(difference(before, now), 0.1) << "from look " << look - 1 << " to " << look;
        // Each look is compared with the one just before it, so a room that moves once and then
        // stands still fails as well.
        before = std::move(now);
    }
}

TEST_F(TalkV5Test, ItsViewAnchoredTakesTheWholeScreenWhateverHoldsIt) {
    // The holder is far smaller than a screen and the view starts stretched to it. A view that
    // still took its size from its parent would come out at 500 by 300.
    const Ref<Node> holder = BuildUi(R"(<Node name="Small" size="500 300">
          <Node name="View" anchor="stretch"><TalkV5ContentViewBinding/></Node></Node>)");
    const Ref<Node> view = holder->Find("View");
    // Called on the view alone, without a talk: the anchors move to the middle and the size is
    // taken from the screen.
    view->GetComponent<TalkV5ContentViewBinding>()->SetAnchors();
    EXPECT_EQ(view->AnchorMin(), Vec2(0.5f));
    EXPECT_EQ(view->AnchorMax(), Vec2(0.5f));
    EXPECT_EQ(view->Size(), Screen::Size());
}

TEST_F(TalkV5Test, OpenedAgainATalkStartsOverFromItsFirstLineAndEndsAgain) {
    const Ref<PlotTalkV5> talk = Talk(R"(<talkData left="true" nameId="plot/name_pip" contentId="plot/open_door_1"/>
        <talkData left="false" nameId="plot/name_granny" contentId="plot/open_door_2"/>)",
                                      R"(ShowBlackCoverWhenEnd="true")");
    // Talk has made the first opening, and the end of the loop makes the next one. The callback
    // isn't set again, so the second report also shows that it outlasts a new opening.
    for (int opening = 1; opening <= 2; ++opening) {
        StepSeconds(2);
        EXPECT_EQ(talk->CurrentIndex(), 1) << opening;
        EXPECT_EQ(Line(talk), "Here's the front door. Locked tight, just as I said!") << opening;
        Tap(talk);
        // The speaker changes, so the block leaves and returns before the second line is typed.
        // The wait covers both, and the tap that follows ends the talk.
        StepSeconds(3);
        EXPECT_EQ(talk->CurrentIndex(), 2) << opening;
        Tap(talk);
        StepSeconds(1);
        EXPECT_EQ(listener.reports, opening) << "the end fades to black and reports once an opening";
        talk->OnOpen();
    }
}

} // namespace
} // namespace Testing

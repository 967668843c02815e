/*
 * Drives the timeline scenes and the talks that run in them or alone: face talks, single talks, V2
 * and V3 talks, the typewriter and the message log. TalkScene writes a sequence as an asset,
 * reboots and builds a scene in which a clip holds the sequence until its talk is over;
 * GrannyAndPip and TalkV3Test's Talk open talks from XML lines. Buttons are pressed by calling
 * their handlers, time moves in steps, and a Listener counts how often a scene reports its end.
 * Many tests press or open once more than needed, because a second report or a late leftover of
 * the first run is what would go wrong.
 */
#include "GameLogic/Plot/Common/CommonStoryText.h"
#include "GameLogic/Plot/Common/DialogueWidgets.h"
#include "GameLogic/Plot/Common/TalkWidgets.h"
#include "GameLogic/Plot/FaceTalk/FaceTalkPlot.h"
#include "GameLogic/Plot/SingleTalk/SingleTalkPlot.h"
#include "GameLogic/Plot/TalkPortral/PlotTalkPortral.h"
#include "GameLogic/Plot/TalkV2/PlotTalkV2.h"
#include "GameLogic/Plot/TalkV2/Typewriter.h"
#include "GameLogic/Plot/Timeline/TalkClips.h"
#include "GameLogic/Plot/Timeline/TimelinePlots.h"
#include "Platform/Animation/Sequence.h"
#include "Platform/Text/Localization.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"
#include "Support/GameLogic/UiTest.h"
#include "Support/Screenshot.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace Testing {
namespace {

// Shared by both fixtures here. It keeps a count, so that a scene reporting twice shows up.
struct Listener : Object, IPlotSceneListener {
    void OnPlotSceneFinished() override { ++reports; }
    int reports = 0;
};

// Calls the handler directly, without asking whether a finger could reach the button. Tests use
// this to show that a click at the wrong time changes nothing. The node must have a Button.
void Click(const Ref<Node>& node) {
    node->GetComponent<Button>()->onClick();
}

class TimelineTest : public UiTest {
protected:
    /// A scene whose sequence lasts `length` and plays a face talk of one tapped line from `start`.
    Ref<Node> TalkScene(double start, double length, std::string_view scene = R"(CommonTLPlot)",
                        std::string_view extra = "") {
        // The asset is written first, then comes the reboot, and the scene that names the sequence
        // is built last. The clip gets no length of its own; a start of 4 ends at 4.5 in the test
        // below.
        WriteAsset("Sequences/Test/Talk.xml",
                   fmt::format(R"(<Sequence length="{}"><Track><FaceTalkPlayableAsset start="{}" faceTalkPlot="@Face"/>
                                  </Track></Sequence>)",
                               length, start));
        Reboot();
        // `scene` stands inside the angle brackets, so it can carry attributes after the
        // component's name, as the manual timeline's does. `extra` adds nodes beside the face
        // talk, for the paths that those attributes refer to.
        const Ref<Node> root = BuildUi(fmt::format(R"(<Node name="Scene" anchor="stretch"><{}/>
              <SequenceDirector sequence="Test/Talk"/>
              <Node name="Face" use="Plot/FaceTalk"><FaceTalkPlot>
                <TalkData IsLeft="true" ContentId="plot/ch1_end_face_1" Icon="plot/granny"/>
                <TalkData IsLeft="false" ContentId="plot/ch1_end_face_2" Icon="plot/quill"/>
              </FaceTalkPlot></Node>{}</Node>)",
                                                   scene, extra));
        director = root->GetComponent<SequenceDirector>();
        face = root->Find("Face")->GetComponent<FaceTalkPlot>();
        return root;
    }

    /// An opened V2 talk of these lines, which names Granny Hazel on the left and Pip on the right, told to `listener`.
    Ref<PlotTalkV2> GrannyAndPip(std::string_view lines) {
        const Ref<Node> node = BuildUi(fmt::format(R"(<Node name="Talk" use="Plot/TalkV2">
            <PlotTalkV2 defaultLeftNameId="plot/name_granny" defaultRightNameId="plot/name_pip">{}</PlotTalkV2>
            </Node>)",
                                                   lines));
        const Ref<PlotTalkV2> talk = node->GetComponent<PlotTalkV2>();
        talk->OnOpen();
        talk->SetCallback(&listener);
        return talk;
    }

    // Filled in by TalkScene; a test that builds its own nodes leaves these two empty.
    Ref<SequenceDirector> director;
    Ref<FaceTalkPlot> face;
    Listener listener;
};

TEST_F(TimelineTest, ATalkClipHoldsTheSequenceAndGoesOnFromTheClipsEndOncePerPlay) {
    TalkScene(4, 10);
    Step();
    EXPECT_FALSE(face->GetNode().ActiveSelf());
    StepSeconds(4.2f);
    EXPECT_TRUE(face->GetNode().ActiveSelf());
    // The clip holds the sequence by setting its speed to 0 rather than stopping it, so that it
    // can go on from a set time later.
    EXPECT_EQ(director->RootSpeed(), 0);
    // The left side speaks first, so the head on the right is in the shade, its red below 0.6 of
    // the full 1. The same check after three more seconds shows that the held sequence still
    // leaves the talk as it was.
    EXPECT_LT(face->GetNode().Find("RightHead")->GetComponent<RawImage>()->Color().r, 0.6f);
    const double held = director->Time();
    EXPECT_NEAR(held, 4, 0.05);
    StepSeconds(3);
    // Compared exactly: at speed 0 not even a small drift is allowed.
    EXPECT_EQ(director->Time(), held);
    EXPECT_LT(face->GetNode().Find("RightHead")->GetComponent<RawImage>()->Color().r, 0.6f);

    face->TalkOver();
    // The time jumps to the clip's end, 4.5, instead of running on from about 4. Otherwise the
    // sequence would still be inside the clip and could start the talk a second time.
    EXPECT_DOUBLE_EQ(director->Time(), 4.5);
    EXPECT_EQ(director->RootSpeed(), 1);
    EXPECT_FALSE(face->GetNode().ActiveSelf());
    StepSeconds(1);
    // The talk's time-out or a finish button reporting again must not take the sequence back.
    face->TalkOver();
    // One second on from 4.5 gives 5.5. If the second TalkOver still counted, the time would be
    // back at 4.5.
    EXPECT_NEAR(director->Time(), 5.5, 0.05);
    EXPECT_EQ(director->RootSpeed(), 1);
}

TEST_F(TimelineTest, ATalkClipThatEndsTheSequenceLeavesItsTalkOnScreenAndTheSceneEnds) {
    // The clip runs from 1.5 to 2, which is also the length of the sequence, so letting go of the
    // clip ends the sequence at the same moment.
    const Ref<Node> root = TalkScene(1.5, 2);
    const Ref<CommonTLPlot> scene = root->GetComponent<CommonTLPlot>();
    scene->OnOpen();
    scene->SetCallback(&listener);
    StepSeconds(2);
    // Two seconds have passed on the clock, but the sequence is held inside the clip, and the
    // scene must not take that for the end.
    EXPECT_EQ(listener.reports, 0);
    face->TalkOver();
    EXPECT_DOUBLE_EQ(director->Time(), 2);
    Step(2);
    EXPECT_FALSE(director->IsPlaying());
    // In the middle of a sequence the finished talk is hidden. Here nothing follows it, and hiding
    // it would leave the scene bare.
    EXPECT_TRUE(face->GetNode().ActiveSelf());
    EXPECT_EQ(listener.reports, 1);
}

TEST_F(TimelineTest, AnOnlyManualTimelineWaitsForItsButtonAndReportsOnce) {
    // The clip starts at 5 in a sequence of length 1 and is never reached, so no talk gets in the
    // way of the button.
    const Ref<Node> root = TalkScene(5, 1, R"(CommonTLPlot onlyManualContinue="true" manualContinue="@Go")",
                                     R"(<Node name="Go"><Button/></Node>)");
    const Ref<CommonTLPlot> scene = root->GetComponent<CommonTLPlot>();
    scene->OnOpen();
    scene->SetCallback(&listener);
    StepSeconds(2);
    // The sequence has run out by itself and the scene still hasn't reported, because with
    // onlyManualContinue the end is left to the button.
    EXPECT_FALSE(director->IsPlaying());
    EXPECT_EQ(listener.reports, 0);
    Click(root->Find("Go"));
    // The second click stands for an impatient finger; the count below has to stay at 1.
    Click(root->Find("Go"));
    EXPECT_EQ(listener.reports, 1);
}

TEST_F(TimelineTest, TheBlackTransitionShowsItsLineOnlyWhileItsClipPlays) {
    // The clip covers 1 to 2 seconds of 3. The looks come at 0.5, 1.5 and 2.5, one before, one
    // inside and one after it.
    WriteAsset("Sequences/Test/Black.xml", R"(<Sequence length="3">
        <Track><BlackTransitionPlayableAsset start="1" length="1" blackPlotRef="@Black" localizationId="plot/ch1_end_black"/></Track>
        </Sequence>)");
    Reboot();
    const Ref<Node> root = BuildUi(R"(<Node name="Scene" anchor="stretch"><SequenceDirector sequence="Test/Black"/>
        <Node name="Black" anchor="stretch"><BlackPlot WordText="@Words"/><Node name="Words" use="Kit/Body" size="800 300"/></Node>
        </Node>)");
    const Ref<Node> black = root->Find("Black");
    StepSeconds(0.5f);
    EXPECT_FALSE(black->ActiveSelf());
    StepSeconds(1);
    EXPECT_TRUE(black->ActiveSelf());
    EXPECT_EQ(black->Find("Words")->GetComponent<Text>()->GetText(),
              "That evening, the lane smelled of warm bread and fresh wool.");
    StepSeconds(1);
    EXPECT_FALSE(black->ActiveSelf());
}

TEST_F(TimelineTest, TheLatterChaptersLinesAreReadOverTheirPicturesAndStayAWhileOnceTyped) {
    for (const std::string_view scene : {"Plot/Ch4Green", "Plot/Ch5EndLanterns"}) {
        for (const std::string_view language : {Localization::English, Localization::ChineseTraditional}) {
            // Set before the scene is built, so that its texts are read in this language.
            Localization::SetLanguage(language);
            const Ref<Node> root = BuildUi(fmt::format(R"(<Node use="{}"/>)", scene));
            const Ref<Node> black = root->Find("Black");
            StepSeconds(1.5f);
            ASSERT_TRUE(black->ActiveSelf()) << scene << " " << language;
            // Above and below the words, the picture shows through the shade: no flat card.
            const Platform::Bitmap screen = Screenshot(fmt::format("line_over_{}_{}", root->Name(), language), 0.25f);
            double sum = 0, squares = 0;
            int count = 0;
            for (int y = 0; y < screen.Height(); ++y) {
                // Skips the middle half of the screen, where the words stand: their bright letters
                // would give a spread of light even on a flat card.
                if (y > screen.Height() / 4 && y < screen.Height() * 3 / 4)
                    continue;
                for (int x = 0; x < screen.Width(); ++x) {
                    const Platform::Rgba pixel = screen.At(x, y);
                    // The three weights add up to 1, so a grey pixel keeps its own value: 100,
                    // 100, 100 gives 100.
                    const double light = 0.2126 * pixel.r + 0.7152 * pixel.g + 0.0722 * pixel.b;
                    sum += light;
                    squares += light * light;
                    ++count;
                }
            }
            const double mean = sum / count;
            // The standard deviation, as the root of the mean square less the squared mean. A flat
            // card of 40 gives 1600 - 1600 = 0 and fails; half at 37 and half at 43 gives 1609 -
            // 1600 = 9, so 3, and passes. Rounding can push the difference just below zero, where
            // the root would not be a number, hence the max.
            EXPECT_GT(std::sqrt(std::max(0.0, squares / count - mean * mean)), 2) << scene << " " << language;
            // A slow reader has the whole line for two seconds before it goes.
            const Ref<CommonStoryText> typewriter = black->Find("Words")->GetComponent<CommonStoryText>();
            ASSERT_TRUE(typewriter);
            // Steps frame by frame, so that the two seconds below are counted from the moment when
            // the typing ends. 300 frames keep a typewriter that never stops from hanging the
            // test.
            for (int frame = 0; frame < 300 && typewriter->IsTyping(); ++frame)
                Step(1);
            StepSeconds(2);
            EXPECT_TRUE(black->ActiveSelf()) << scene << " " << language;
            // The next round builds another scene with the same kind of nodes; the step lets this
            // one go first.
            root->Destroy();
            Step();
        }
    }
    // The language stays set beyond this loop, and other tests compare with English texts.
    Localization::SetLanguage(Localization::English);
}

TEST_F(TimelineTest, ASingleWordShowsItsButtonWhenTheSequenceStops) {
    // A sequence with no tracks at all: its length is the one thing that decides when the button
    // comes.
    WriteAsset("Sequences/Test/Word.xml", R"(<Sequence length="1"/>)");
    Reboot();
    const Ref<Node> root = BuildUi(R"(<Node name="Scene" anchor="stretch"><SingleWordPlot BtnContinue="@Go"/>
        <SequenceDirector sequence="Test/Word"/><Node name="Go"><Button onClick="SingleWordPlot.ContinueHandler"/></Node></Node>)");
    const Ref<SingleWordPlot> scene = root->GetComponent<SingleWordPlot>();
    scene->OnOpen();
    scene->SetCallback(&listener);
    Step();
    EXPECT_FALSE(root->Find("Go")->ActiveSelf());
    // Past the sequence's one second. The button was hidden in the first frame, so it is the stop
    // that brings it.
    StepSeconds(1.2f);
    EXPECT_TRUE(root->Find("Go")->ActiveSelf());
    Click(root->Find("Go"));
    EXPECT_EQ(listener.reports, 1);
}

TEST_F(TimelineTest, TheRecordKeyNamesTheSceneAndTheMarker) {
    // Both numbers go in as they are, without padding. The underscore between them keeps scene
    // 2101 with marker 3 apart from scene 210 with marker 13: plot_2101_3 and plot_210_13.
    EXPECT_EQ(RecordPlotReceiver::Key(2101, 3), "plot_2101_3");
    EXPECT_EQ(RecordPlotReceiver::Key(102, 1), "plot_102_1");
}

// Face talk

TEST_F(TimelineTest, AFaceTalkGoesOnByTapsOrByWaitsAndShowsItsPicture) {
    // Five lines, each with its own case: a plain one, a timed one, a picture, one with its own
    // name and icon size, and one without an icon. The order matters, as the last checks what is
    // left over from the fourth.
    const Ref<Node> root = BuildUi(R"(<Node name="Face" use="Plot/FaceTalk">
        <FaceTalkPlot LeftNameId="plot/name_granny" RightNameId="guide/quill" EndToastId="plot/ch1_end_word">
          <TalkData IsLeft="true" ContentId="plot/ch1_end_face_1" Icon="plot/granny"/>
          <TalkData IsLeft="false" ContentId="plot/ch1_end_face_2" Icon="plot/quill" WaitTime="1"/>
          <TalkData Type="Image" Icon="plot/picture_home"/>
          <TalkData IsLeft="false" NameId="plot/name_pip" ContentId="plot/ch1_end_face_3" Icon="plot/pip" IconSize=" 320x480 "/>
          <TalkData IsLeft="false" ContentId="plot/ch1_end_face_4"/>
        </FaceTalkPlot></Node>)");
    const Ref<FaceTalkPlot> face = root->GetComponent<FaceTalkPlot>();
    face->OnOpen();
    face->SetCallback(&listener);
    // Looks the text up anew at each call, so it gives the line of the moment.
    const auto words = [&] { return root->Find("TalkContent/Words")->GetComponent<Text>()->GetText(); };
    const auto tap = [&] { Click(root->Find("Tap")); };
    EXPECT_EQ(words(), "Thank you, all of you. I never thought I'd sleep here again.");
    EXPECT_TRUE(root->Find("TalkContent/LeftName")->ActiveSelf());
    // The first line shows its side's entrance at its end: the listener in front, the other one in the shade.
    EXPECT_LT(root->Find("RightHead")->GetComponent<RawImage>()->Color().r, 0.6f);
    EXPECT_EQ(root->Find("LeftHead")->GetComponent<RawImage>()->Color().r, 1);
    tap();
    EXPECT_EQ(words(), "Our new friend did the stitching, Granny. I only held the yarn.");
    // The second line has no NameId, so its plate takes the name that the talk gives to the right
    // side.
    EXPECT_EQ(root->Find("TalkContent/RightName/Label")->GetComponent<Text>()->GetText(), "Quill");
    tap(); // no tap is armed during a timed line
    EXPECT_FALSE(root->Find("Illustration")->ActiveSelf());
    // Just past the line's WaitTime of 1. The talk goes on without a tap, and had the tap above
    // counted, the picture would have shown before this wait.
    StepSeconds(1.1f);
    EXPECT_TRUE(root->Find("Illustration")->ActiveSelf());
    EXPECT_FALSE(root->Find("TalkContent")->ActiveSelf());
    tap();
    // The fourth line brings its own NameId, which goes before the right side's name.
    EXPECT_EQ(root->Find("TalkContent/RightName/Label")->GetComponent<Text>()->GetText(), "Pip");
    // The size is written with blanks around it, so this also shows that they are allowed.
    EXPECT_EQ(root->Find("RightHead")->Size(), Vec2(320, 480));
    EXPECT_TRUE(root->Find("RightHead")->GetComponent<RawImage>()->Texture());
    tap();
    // A line without a picture of its own shows no head, rather than the last speaker's.
    EXPECT_FALSE(root->Find("RightHead")->GetComponent<RawImage>()->Texture());
    EXPECT_EQ(listener.reports, 0);
    tap();
    EXPECT_EQ(listener.reports, 1);
}

TEST_F(TimelineTest, AFaceTalkOpenedAgainBeforeItsBubbleShowedStartsOnce) {
    const Ref<Node> root = BuildUi(R"(<Node name="Face" use="Plot/FaceTalk"><FaceTalkPlot>
          <TalkData IsLeft="true" ContentId="plot/ch1_end_face_1" Icon="plot/granny"/>
          <TalkData IsLeft="false" ContentId="plot/ch1_end_face_2" Icon="plot/quill"/>
        </FaceTalkPlot></Node>)");
    const Ref<FaceTalkPlot> face = root->GetComponent<FaceTalkPlot>();
    const auto words = [&] { return root->Find("TalkContent/Words")->GetComponent<Text>()->GetText(); };
    // With its bubble hidden, the talk opens into a wait for it. The second opening comes while
    // that wait is still pending.
    root->Find("TalkContent")->SetActive(false);
    face->OnOpen();
    root->Find("TalkContent")->SetActive(true);
    face->OnOpen();
    face->SetCallback(&listener);
    Click(root->Find("Tap"));
    // Gives a leftover of the first opening time to act. It would start the talk over, and the
    // words would be the first line's again.
    Step(2);
    EXPECT_EQ(words(), "Our new friend did the stitching, Granny. I only held the yarn.")
        << "the first opening's wait is over";
    // The second tap ends a talk of two lines. One report means that just one run of it was alive.
    Click(root->Find("Tap"));
    EXPECT_EQ(listener.reports, 1);
}

TEST_F(TimelineTest, AnIconSizeIsTwoWholeNumbersPartedByASmallX) {
    // Blanks around the size are dropped. A missing half, a zero, a capital X, letters and an
    // empty text give no size instead of a guessed one.
    const std::pair<const char*, std::optional<Vec2>> cases[] = {
        {" 320x480 ", Vec2(320, 480)}, {"320", std::nullopt},     {"0x480", std::nullopt},
        {"320X480", std::nullopt},     {"abcx480", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [text, size] : cases)
        EXPECT_EQ(TalkWidgets::ParseIconSize(text), size) << text;
}

TEST_F(TimelineTest, ASingleTalkTellsEachLineAsItStarts) {
    const Ref<Node> root = BuildUi(R"(<Node name="Poppy" use="Plot/Ch2Poppy"/>)");
    const Ref<SingleTalkPlot> talk = root->GetComponent<SingleTalkPlot>();
    std::vector<std::string> told;
    // Set before OnOpen, because the first line is told during the opening.
    talk->SetOnTalkChangedListener(
        [&](int index, const std::string& key) { told.push_back(fmt::format("{} {}", index, key)); });
    talk->OnOpen();
    talk->SetCallback(&listener);
    EXPECT_EQ(root->Find("Bubble/Name/Label")->GetComponent<Text>()->GetText(), "Poppy");
    Click(root->Find("Tap"));
    Click(root->Find("Tap"));
    EXPECT_EQ(told, (std::vector<std::string>{"0 plot/ch2_single_1", "1 plot/ch2_single_2"}));
    EXPECT_EQ(listener.reports, 1);
    // After OnClose the button is still there to be clicked, and the click must not report again.
    talk->OnClose();
    Click(root->Find("Tap"));
    EXPECT_EQ(listener.reports, 1);
}

TEST_F(TimelineTest, TheDialogueFrameFadesInInPlaceAndSlidesItsEdgesOut) {
    const Ref<Node> root = BuildUi(R"(<Node name="Frame" size="800 600">
        <DialogueBg imgBg="@Bg" imgTop="@Top" imgLeft="@Left" imgRight="@Right" topEnd="@TopEnd" leftEnd="@LeftEnd"
                    rightEnd="@RightEnd" fadeInTime="0.5" fadeOutTime="0.5"/>
        <Node name="Bg"><Image color="#ffffff00"/></Node><Node name="Top" pos="0 200"><Image color="#ffffff00"/></Node>
        <Node name="Left" pos="-300 0"><Image color="#ffffff00"/></Node><Node name="Right" pos="300 0"><Image color="#ffffff00"/></Node>
        <Node name="TopEnd" pos="0 900"/><Node name="LeftEnd" pos="-900 0"/><Node name="RightEnd" pos="900 0"/></Node>)");
    DialogueBg& frame = *root->GetComponent<DialogueBg>();
    // Fades out first, so that the edges are at their ends when FadeIn begins. The wait of 0.6 s
    // covers the fade time of 0.5 s.
    Coroutine::Start(root, frame.FadeOut());
    StepSeconds(0.6f);
    EXPECT_EQ(root->Find("Top")->AnchoredPosition(), Vec2(0, 900));
    EXPECT_EQ(root->Find("Left")->AnchoredPosition(), Vec2(-900, 0));
    bool done = false;
    // The lambda captures nothing and takes its references as parameters. They are kept in the
    // coroutine's own state, while captures would be lost with the temporary lambda at the end of
    // this statement. The locals behind the references live until the test ends, after the fade is
    // done.
    Coroutine::Start(root, [](DialogueBg& frame, bool& done) -> Task<> {
        co_await frame.FadeIn();
        done = true;
    }(frame, done));
    // Checked before a single step: FadeIn puts the edges back at once, and the fade then changes
    // nothing but their colour. Of the two fades, just the way out slides them.
    EXPECT_EQ(root->Find("Top")->AnchoredPosition(), Vec2(0, 200));
    StepSeconds(0.6f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(root->Find("Bg")->GetComponent<Image>()->Color().a, 1);
    EXPECT_FLOAT_EQ(root->Find("Right")->GetComponent<Image>()->Color().a, 1);
}

// V2 and V3

class TalkV3Test : public UiTest {
protected:
    // Puts the settings on the PlotTalkV3 element and the lines inside it, then opens the talk.
    // The callback comes after the opening, so reports are counted from there on.
    Ref<PlotTalkV3> Talk(std::string_view lines, std::string_view settings = "") {
        const Ref<Node> node = BuildUi(fmt::format(
            R"(<Node name="Talk" use="Plot/TalkV3"><PlotTalkV3 {}>{}</PlotTalkV3></Node>)", settings, lines));
        const Ref<PlotTalkV3> talk = node->GetComponent<PlotTalkV3>();
        talk->OnOpen();
        talk->SetCallback(&listener);
        return talk;
    }
    static std::string Line(const Ref<PlotTalkV3>& talk) { return talk->ViewBinding()->talkContentText->GetText(); }
    // Calls the tap area's handler directly, whether the area is active or not, which the finish
    // button's test relies on.
    static void Tap(const Ref<PlotTalkV3>& talk) { talk->ViewBinding()->tapToContinue->onClick(); }

    Listener listener;
};

TEST_F(TalkV3Test, AVoiceLineTakesTwoTapsAndAPictureLineOne) {
    const Ref<PlotTalkV3> talk = Talk(R"(<talkData type="AudioOnly" audio="audio_house_shining"/>
        <talkData type="Image" tex="plot/picture_garden"/><talkData left="true" type="Talk" contentId="plot/ch2_v3_1"/>)");
    Step();
    // The first tap marks the voice line as shown and leaves the index at 1; the second goes on. A
    // picture has nothing to complete, so one tap takes it from 2 to 3.
    Tap(talk);
    EXPECT_EQ(talk->CurrentIndex(), 1);
    Tap(talk);
    EXPECT_EQ(talk->CurrentIndex(), 2);
    EXPECT_TRUE(talk->ViewBinding()->contentImage->GetNode().ActiveSelf());
    EXPECT_FALSE(talk->ViewBinding()->talkLayout->ActiveSelf());
    Tap(talk);
    EXPECT_EQ(talk->CurrentIndex(), 3);
    StepSeconds(2);
    EXPECT_EQ(Line(talk), "Where shall we start, Poppy?");
    EXPECT_FALSE(talk->ViewBinding()->contentImage->GetNode().ActiveSelf());
}

TEST_F(TalkV3Test, ALastLineThatTypesNothingStillOffersTheFinishButton) {
    for (const char* last :
         {R"(<talkData type="Image" tex="plot/picture_garden"/>)", R"(<talkData type="AudioOnly"/>)"}) {
        // Both rounds use the fixture's one listener, so the count of the first has to be cleared.
        listener.reports = 0;
        const Ref<PlotTalkV3> talk =
            Talk(fmt::format(R"(<talkData left="true" contentId="plot/ch2_v3_1"/>{})", last),
                 R"(waitFinishPlotButtonClick="true" finishPlotButtonLocalId="plot/ch2_finish")");
        // Lets the first line be typed out, so that a single tap reaches the last line.
        StepSeconds(2);
        const Ref<Node> hint = talk->ViewBinding()->tapToContinue->GetNode().Find("Hint");
        // Seen active here, so its absence further down is the button's doing and not how it was
        // from the start.
        EXPECT_TRUE(hint->ActiveSelf());
        Tap(talk);
        Step();
        const Ref<Button> finish = talk->ViewBinding()->finishPlotButton;
        ASSERT_TRUE(finish->GetNode().ActiveSelf()) << last;
        // The button takes the hint's place: taps elsewhere no longer go on.
        EXPECT_FALSE(hint->ActiveSelf());
        EXPECT_EQ(finish->GetComponentInChildren<Text>()->GetText(), "Let's begin!");
        // Two taps, since a line may need one to be marked as shown and another to go on. Neither
        // may end the talk while the button waits.
        Tap(talk);
        Tap(talk);
        EXPECT_EQ(listener.reports, 0);
        finish->onClick();
        EXPECT_EQ(listener.reports, 1);
        talk->GetNode().Destroy();
    }
}

TEST_F(TalkV3Test, TapsDuringThePortraitsEntranceNeverTypeTheOldLineOverTheNew) {
    const Ref<PlotTalkV3> talk = Talk(R"(<talkData left="true" nameId="guide/quill" contentId="plot/ch2_v3_1"/>
        <talkData left="true" nameId="plot/name_poppy" contentId="plot/ch2_v3_2"/>
        <talkData left="true" nameId="plot/name_poppy" contentId="plot/ch2_v3_3"/>)");
    StepSeconds(2);
    Tap(talk);
    // Another speaker on the same side: the bubble comes back only after 1.12 s. Two taps meanwhile mark the line
    // shown and go on to the next, which the same speaker says at once.
    StepSeconds(0.2f);
    Tap(talk);
    Tap(talk);
    EXPECT_EQ(talk->CurrentIndex(), 3);
    StepSeconds(3);
    EXPECT_EQ(Line(talk), "Let's start with the broken crockery! Granny says every kitchen begins with a clear floor.");
    EXPECT_TRUE(talk->ViewBinding()->leftNameContainer->ActiveSelf());
}

TEST_F(TalkV3Test, TheSkipButtonEndsTheTalkAtOnce) {
    const Ref<PlotTalkV3> talk = Talk(R"(<talkData left="true" contentId="plot/ch2_v3_1"/>)");
    // One step in, the line is still being typed. Skipping doesn't wait for it and needs no second
    // click.
    Step();
    talk->ViewBinding()->btnSkip->onClick();
    EXPECT_EQ(listener.reports, 1);
}

TEST_F(TimelineTest, AV2TalkTypesEachLineAndGoesOnOnlyOnceItShows) {
    const Ref<PlotTalkV2> talk = GrannyAndPip(R"(
          <talkData left="true" contentId="plot/ch1_end_v2_1" modelTex="plot/granny"/>
          <talkData left="false" contentId="plot/ch1_end_v2_2" modelTex="plot/pip" isThink="true"/>)");
    TalkV2ContentViewBinding& view = *talk->ViewBinding();
    Step();
    view.tapToContinue->onClick(); // the text is hidden while the speaker comes in
    // Unlike a V3 talk during an entrance, this one ignores the tap entirely: the index stays, and
    // the line isn't marked as shown either.
    EXPECT_EQ(talk->CurrentIndex(), 1);
    EXPECT_FALSE(view.talkLayout->ActiveSelf());
    // Together with the step before it, this is just past the speaker's entrance, so the bubble is
    // there and the typing has started.
    StepSeconds(0.55f);
    EXPECT_TRUE(view.talkLayout->ActiveSelf());
    EXPECT_EQ(view.leftNameText->GetText(), "Granny Hazel");
    StepSeconds(2);
    EXPECT_TRUE(talk->LineShown());
    EXPECT_TRUE(view.continuedIcon->ActiveSelf());
    view.tapToContinue->onClick();
    EXPECT_EQ(talk->CurrentIndex(), 2);
    StepSeconds(3);
    EXPECT_EQ(view.rightNameText->GetText(), "Pip");
    // The line sets isThink, so the thought bubble is used in place of the speech bubble; exactly
    // one of the two is active.
    EXPECT_TRUE(view.thinkImage->ActiveSelf());
    EXPECT_FALSE(view.talkImage->ActiveSelf());
    // The bubble's background is mirrored by a negative x scale when the speaker stands on the
    // right.
    EXPECT_EQ(view.talkBgImageContainer->GetNode().LocalScale().x, -1);
    EXPECT_FALSE(view.leftModel->ActiveSelf());
    view.tapToContinue->onClick();
    EXPECT_EQ(listener.reports, 1);
}

TEST_F(TimelineTest, ATalksLineNamesBothPlatesAndShowsOnlyTheSpeakersOne) {
    const Ref<PlotTalkV2> talk = GrannyAndPip(R"(
          <talkData left="true" contentId="plot/ch1_end_v2_1" modelTex="plot/granny"/>
          <talkData left="false" nameId="guide/quill" contentId="plot/ch1_end_v2_3" modelTex="plot/quill"/>)");
    TalkV2ContentViewBinding& view = *talk->ViewBinding();
    StepSeconds(3);
    // A line without a name gives each plate its side's; one with a name gives it to both.
    EXPECT_EQ(view.leftNameText->GetText(), "Granny Hazel");
    // The right plate is hidden during this line, yet it already holds its side's name. Which name
    // is read on screen is decided by the containers below, not by the texts.
    EXPECT_EQ(view.rightNameText->GetText(), "Pip");
    EXPECT_TRUE(view.leftNameContainer->ActiveSelf());
    EXPECT_FALSE(view.rightNameContainer->ActiveSelf());
    view.tapToContinue->onClick();
    StepSeconds(3);
    EXPECT_EQ(view.leftNameText->GetText(), "Quill");
    EXPECT_EQ(view.rightNameText->GetText(), "Quill");
    EXPECT_FALSE(view.leftNameContainer->ActiveSelf());
    EXPECT_TRUE(view.rightNameContainer->ActiveSelf());
}

TEST_F(TimelineTest, AV2PortraitTakesItsLinesSizeAndThenItsSizeAdaptersFit) {
    // The Edit adds a size adapter to the portrait inside the prefab, measured against its parent.
    // The first line sets no size and the second does, so the change between them has to make the
    // adapter fit again.
    const Ref<Node> node = BuildUi(R"(<Node name="Talk" use="Plot/TalkV2"><PlotTalkV2>
          <talkData left="true" nameId="plot/name_granny" contentId="plot/ch1_end_v2_1" modelTex="plot/granny"/>
          <talkData left="true" nameId="plot/name_pip" contentId="plot/ch1_end_v2_2" modelTex="plot/pip"
                    modelTexSize="300 400"/>
        </PlotTalkV2>
        <Edit path="TalkV2Content/LeftModel/Portrait">
          <RectTransformSizeAdapter adapterMode="Contain" adapterValue="SizeDelta" referenceTargetRect="@.."/>
        </Edit></Node>)");
    const Ref<PlotTalkV2> talk = node->GetComponent<PlotTalkV2>();
    talk->OnOpen();
    StepSeconds(3);
    talk->ViewBinding()->tapToContinue->onClick();
    StepSeconds(3);
    // 300 by 400 held within the holder's 520 by 580.
    const Vec2 size = talk->ViewBinding()->leftModelImage->GetNode().Size();
    EXPECT_NEAR(size.x, 435, 0.5f);
    EXPECT_NEAR(size.y, 580, 0.5f);
}

TEST_F(TimelineTest, AV2TalksTapHintComesWithItsBubbleAndGoesWhileANewSpeakersBubbleIsAway) {
    // Three kinds of start in a row: the first line, a change of side, and a new name on the same
    // side. Each brings the bubble in anew.
    const Ref<PlotTalkV2> talk = GrannyAndPip(R"(
          <talkData left="true" contentId="plot/ch1_end_v2_1" modelTex="plot/granny"/>
          <talkData left="false" contentId="plot/ch1_end_v2_2" modelTex="plot/pip"/>
          <talkData left="false" nameId="guide/quill" contentId="plot/ch1_end_v2_3" modelTex="plot/quill"/>)");
    TalkV2ContentViewBinding& view = *talk->ViewBinding();
    const Ref<Node> hint = view.tapToContinue->GetNode().Find("Hint");
    // Frame by frame, each line from its start until it has shown: the hint is never there without its bubble.
    for (int line = 1; line <= 3; ++line) {
        // Counted per line, so a hint that comes for the first line alone doesn't pass for the
        // others.
        int shown = 0;
        for (int frame = 0; frame < 150; ++frame) {
            Step(1);
            if (!hint->ActiveInHierarchy())
                continue;
            ++shown;
            ASSERT_TRUE(view.talkLayout->ActiveInHierarchy()) << "line " << line << ", frame " << frame;
        }
        EXPECT_GT(shown, 0) << line;
        // A tap on a line that hasn't shown would not go on, and the next round would then watch
        // the same line again.
        ASSERT_TRUE(talk->LineShown()) << line;
        view.tapToContinue->onClick();
    }
}

TEST_F(TimelineTest, AV2TalkOpenedAgainMidLineStartsOverAndTheOldLineNeverFollows) {
    const Ref<PlotTalkV2> talk = GrannyAndPip(R"(
          <talkData left="true" contentId="plot/ch1_end_v2_1" modelTex="plot/granny"/>
          <talkData left="false" contentId="plot/ch1_end_v2_2" modelTex="plot/pip"/>)");
    TalkV2ContentViewBinding& view = *talk->ViewBinding();
    StepSeconds(2);
    // A copy of the text, to compare with after the talk has moved on and come back.
    const std::string first = view.talkContentText->GetText();
    view.tapToContinue->onClick();
    // The second line waits for its speaker when the talk is opened again, as a sequence's next play of it does.
    StepSeconds(0.1f);
    // The callback isn't set again, and the run that is broken off must not count as finished: the
    // reports stay at 0.
    talk->OnOpen();
    // Longer than the old line's wait had left. If that wait were still alive, it would show the
    // second line and the right plate here.
    StepSeconds(3);
    EXPECT_EQ(talk->CurrentIndex(), 1);
    EXPECT_TRUE(talk->LineShown());
    EXPECT_EQ(view.talkContentText->GetText(), first);
    EXPECT_TRUE(view.leftNameContainer->ActiveSelf());
    EXPECT_FALSE(view.rightNameContainer->ActiveSelf());
    EXPECT_EQ(listener.reports, 0);
}

// Typewriter

TEST_F(TimelineTest, TheTypewriterCountsCharactersAndNeverCutsATag) {
    // Tags don't count, and characters count as one each however many bytes they take: two Chinese
    // characters and the mark make 3.
    EXPECT_EQ(Typewriter::VisibleLength("家<color=#ff0000>園</color>!"), 3);
    // A tag goes whole with the character that follows it, and no colour of the hidden rest shows through.
    EXPECT_EQ(Typewriter::Revealed("家<color=#ff0000>園</color>!", 1), "家<color=#ff0000><color=#00000000>園!</color>");
    // With two characters shown, the closing tag goes along with the second. Had it stayed in the
    // hidden part, the visible colour would never be closed.
    EXPECT_EQ(Typewriter::Revealed("家<color=#ff0000>園</color>!", 2),
              "家<color=#ff0000>園</color><color=#00000000>!</color>");
    // The bold tag goes with the first letter, and its closing tag stays in the hidden part.
    // Colour tags alone are taken out of that part, as they could make the hidden text visible.
    EXPECT_EQ(Typewriter::Revealed("<b>ab</b>", 1), "<b>a<color=#00000000>b</b></color>");
    // Nothing to hide still gives the empty pair of tags, so the form is the same at every stage.
    EXPECT_EQ(Typewriter::Revealed("", 0), "<color=#00000000></color>");

    const Ref<Node> node = BuildUi(R"(<Node name="Words" use="Kit/Body" size="600 200"><Typewriter/></Node>)");
    int ended = 0;
    // Types with 0.1 s for each character and calls back at the end.
    node->GetComponent<Typewriter>()->ShowText(
        "小刺!", [&] { ++ended; }, true, 0.1f);
    // Cleared within the call, before a frame is drawn, so the old text can't flash up.
    EXPECT_EQ(node->GetComponent<Text>()->GetText(), "");
    // The first character comes at 0.1 s and the second at 0.2 s, so at 0.15 s exactly one is
    // shown. The rest is there in a clear colour and keeps its place in the layout.
    StepSeconds(0.15f);
    EXPECT_EQ(node->GetComponent<Text>()->GetText(), "小<color=#00000000>刺!</color>");
    StepSeconds(0.5f);
    // By 0.65 s all three characters are out. The empty pair stays behind the typed text, and the
    // callback has run once.
    EXPECT_EQ(node->GetComponent<Text>()->GetText(), "小刺!<color=#00000000></color>");
    EXPECT_EQ(ended, 1);
    // Without typing, the text is set plain and the callback runs before ShowText returns, which
    // is why no step is needed.
    node->GetComponent<Typewriter>()->ShowText(
        "Home.", [&] { ++ended; }, false);
    EXPECT_EQ(node->GetComponent<Text>()->GetText(), "Home.");
    EXPECT_EQ(ended, 2);
}

// Message log

TEST_F(TimelineTest, TheLogRevealsItsMessagesInTurnAndSkipShowsThemAllWithOnlyTheExit) {
    const Ref<Node> root = BuildUi(R"(<Node name="Log" use="Plot/Ch1EndLog"/>)");
    const Ref<PlotTalkPortral> log = root->GetComponent<PlotTalkPortral>();
    log->OnOpen();
    log->SetCallback(&listener);
    const std::vector<Ref<TalkPortraltemBase>>& items = log->Items();
    // Stops here on a wrong count, since the items are read by index below.
    ASSERT_EQ(items.size(), 6u);
    // The knock comes first: Poppy greets Granny Hazel at the door that it opened.
    EXPECT_TRUE(items[0]->GetNode().GetComponent<TalkPortralSoundItem>());
    EXPECT_TRUE(items[3]->GetNode().GetComponent<TalkPortralImageItem>());
    // The trailing empty piece is in the log but is no message.
    EXPECT_EQ(root->Find("Log/Viewport/Content")->Children().size(), 7u);
    // Time for the first message and not for the second, which would otherwise come by itself
    // later.
    StepSeconds(0.7f);
    EXPECT_TRUE(items[0]->GetNode().ActiveSelf());
    EXPECT_FALSE(items[1]->GetNode().ActiveSelf());
    // Brings exactly one more message at once, without waiting for its turn.
    log->OnContinue();
    EXPECT_TRUE(items[1]->GetNode().ActiveSelf());
    EXPECT_FALSE(items[2]->GetNode().ActiveSelf());
    const auto* first = dynamic_cast<TalkPortralMessageItem*>(items[1].Get());
    EXPECT_EQ(first->Content()->GetText(), "Granny Hazel! I saw your lights from my garden!");
    log->OnSkip();
    for (const Ref<TalkPortraltemBase>& item : items)
        EXPECT_TRUE(item->GetNode().ActiveSelf());
    EXPECT_TRUE(root->Find("Exit")->ActiveSelf());
    EXPECT_FALSE(root->Find("Next")->ActiveSelf());
    EXPECT_FALSE(root->Find("All")->ActiveSelf());
    // Showing everything isn't the end of the scene; the report waits for the exit.
    EXPECT_EQ(listener.reports, 0);
    Click(root->Find("Exit"));
    EXPECT_EQ(listener.reports, 1);
}

TEST_F(TimelineTest, ALogsWayOnStaysWhereTheFingerFoundItOnceItsMessagesAreAllShown) {
    for (const std::string_view scene : {"Plot/Ch1EndLog", "Plot/Ch4EndLog"}) {
        const Ref<Node> root = BuildUi(fmt::format(R"(<Node name="Log" use="{}"/>)", scene));
        const Ref<PlotTalkPortral> log = root->GetComponent<PlotTalkPortral>();
        log->OnOpen();
        // Gives the layout a frame to settle, so the button's place is the one on screen. The same
        // is done after the skip.
        Step(1);
        // The place is kept before OnSkip hides this button.
        const Rect next = root->Find("Next")->WorldRect();
        log->OnSkip();
        Step(1);
        const Rect exit = root->Find("Exit")->WorldRect();
        // A finger on the middle of one button has to land on the other, whichever is the larger.
        // With two buttons 100 wide, a shift of 40 passes, as 50 lies within 40 to 140 and 90
        // within 0 to 100; a shift of 60 fails.
        EXPECT_TRUE(exit.Contains(next.Center()) && next.Contains(exit.Center())) << scene;
        root->Destroy();
    }
}

} // namespace
} // namespace Testing

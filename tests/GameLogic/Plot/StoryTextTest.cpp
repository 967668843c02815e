/*
 * Checks how story text types itself out and how scenes, taps and panels wait for it. The
 * typewriter reveals glyphs by their alpha in an already laid out mesh, so the tests count visible
 * vertices instead of reading the string. On top of it, narration scenes use a tap or a time-out
 * first to complete typing words and only then to end, reporting to a counting listener. Taps are
 * either called straight on the button or fed as pointer input, the latter where the rhythm of
 * taps matters. Storyboard panels and a voice tied to its node are checked by stepping time as
 * well.
 */
#include "GameLogic/Plot/Common/AsidePlots.h"
#include "GameLogic/Plot/Common/CommonStoryText.h"
#include "GameLogic/Plot/Common/PlotStoryboard.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Audio/SoundComponent.h"
#include "Platform/Core/Time.h"
#include "Platform/Host/Input.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/EventSystem.h"
#include "Platform/Ui/TapRun.h"
#include "Platform/Ui/Text.h"
#include "Support/GameLogic/UiTest.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

/// Typing runs in frames that are never drawn: the text's mesh is built in the layout phase.
class StoryTextTest : public UiTest {
protected:
    StoryTextTest() {
        words = BuildUi(R"(<Node name="Words" size="900 300"><Text fontSize="40"/><CommonStoryText/></Node>)");
        typewriter = words->GetComponent<CommonStoryText>();
    }

    // Glyphs not yet typed are in the mesh with alpha 0. A glyph is a quad of four vertices, so 8
    // visible vertices make 2 glyphs.
    int Shown() {
        int shown = 0;
        for (const Vertex& vertex : words->GetComponent<Text>()->CurrentMesh().vertices)
            shown += vertex.color.a > 0;
        return shown / 4;
    }

    /// Counts the ends that a scene reports.
    struct Listener : Object, IPlotSceneListener {
        void OnPlotSceneFinished() override { ++reports; }
        int reports = 0;
    };

    /// A narration scene whose words type when they first show, with a tap over it all; `plot` holds the attributes
    /// of its `AsidePlot` beyond the words and the tap.
    static Ref<Node> BuildAside(std::string_view name, std::string_view plot) {
        // The attributes are pasted into the tag as they are, so they must be valid XML; an empty
        // string leaves the scene without delay or time-out.
        return BuildUi(fmt::format(R"(<Node name="{}" anchor="stretch">
            <AsidePlot {} DelayShowTarget="@Words" manualContinue="@Tap"/>
            <Node name="Words" size="900 300"><AsideText text="@Line" asideTextId="guide/welcome_1" textAnimOnStart="true"/>
              <Node name="Line" anchor="stretch"><Text/></Node></Node>
            <Node name="Tap" anchor="stretch"><HitArea/><Button/></Node>
          </Node>)",
                                   name, plot));
    }

    Ref<Node> words;
    Ref<CommonStoryText> typewriter;
    // Callbacks of one test add different amounts, so the sum tells which of them ran and how
    // often.
    int ends = 0;
};

TEST_F(StoryTextTest, TypesGlyphByGlyphWithoutSettingTheTextAgainAndEndsOnce) {
    typewriter->PlayTextAnim(
        "Hello there", CommonStoryText::DefaultInterval, [this] { ++ends; }, 1);
    Step(2);
    const Ref<Text> text = words->GetComponent<Text>();
    // The address of the laid out characters is kept as a mark: as long as it stays the same,
    // typing has not caused a new layout. The pointer is only compared, not read through.
    const TextCharacter* layout = text->Layout().characters.data();
    EXPECT_EQ(typewriter->CharLen(), 10); // The blank has no glyph.
    EXPECT_LE(Shown(), 1);
    // One step in every second frame at 60 a second: more than the interval must have passed.
    Step(8);
    // Ten frames have passed since the start, 2 + 8, and one glyph in every second frame makes 5.
    EXPECT_EQ(typewriter->AlphaIndex(), 5);
    EXPECT_EQ(text->Layout().characters.data(), layout);

    // A call while a text still types is dropped whole: neither its words nor its callback are
    // taken, or the sum below would reach 100.
    typewriter->PlayTextAnim(
        "Ignored", CommonStoryText::DefaultInterval, [this] { ends += 100; }, 1);
    StepSeconds(1);
    EXPECT_EQ(Shown(), 10);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(text->GetText(), "Hello there");
    EXPECT_EQ(text->Layout().characters.data(), layout);
}

TEST_F(StoryTextTest, AStoppedTextGivesWayAndATapCompletesOne) {
    typewriter->PlayTextAnim(
        "A long first line that types", CommonStoryText::DefaultInterval, [this] { ++ends; }, 1);
    Step(6);
    // Stopping frees the typewriter for the next call, which would be ignored otherwise. The
    // stopped text's callback does not run, so the sum ends at 10 and not 11.
    typewriter->StopAnim();
    typewriter->PlayTextAnim(
        "Second", CommonStoryText::DefaultInterval, [this] { ends += 10; }, 2);
    Step(3);
    EXPECT_EQ(words->GetComponent<Text>()->GetText(), "Second");
    // Completing shows all 6 glyphs of the word at once and still runs the callback, just as
    // typing to the end does.
    typewriter->ShowText();
    Step(2);
    EXPECT_EQ(Shown(), 6);
    EXPECT_EQ(ends, 10);
}

TEST_F(StoryTextTest, AnEmptyOrBlankTextIsCompleteAtOnce) {
    // A text without glyphs has nothing to reveal, yet its callback must run once, or whoever
    // waits for the end would wait forever.
    for (const char* empty : {"", "   "}) {
        ends = 0;
        typewriter->PlayTextAnim(
            empty, CommonStoryText::DefaultInterval, [this] { ++ends; }, 1);
        Step(2);
        EXPECT_EQ(ends, 1) << "'" << empty << "'";
        EXPECT_FALSE(typewriter->IsTyping());
    }
    typewriter->PlayTextAnimInDuration("", 1, [this] { ++ends; });
    Step(2);
    // The last round of the loop left the sum at 1, so 2 means one further call.
    EXPECT_EQ(ends, 2);
}

TEST(StoryTextTiming, ADurationGivesAtMostThirtyStepsASecondAndCountsCharacters) {
    // Sixty characters in 1 s would need 60 steps, so they go 2 at a time in 30. Ten need only 10
    // steps of 0.1 s. Three hundred in 2 s have 60 steps, 5 characters each. Length 0 must give a
    // step of 1 and an interval of 0 instead of a division by zero.
    const struct {
        int length;
        float duration;
        int step;
        float interval;
    } cases[] = {{60, 1, 2, 1.0f / 30}, {10, 1, 1, 0.1f}, {300, 2, 5, 1.0f / 30}, {0, 1, 1, 0}};
    for (const auto& one : cases) {
        const auto [step, interval] = CommonStoryText::StepForDuration(one.length, one.duration);
        EXPECT_EQ(step, one.step) << one.length;
        EXPECT_NEAR(interval, one.interval, 1e-6f) << one.length;
    }
    // Two Chinese characters, a blank and four letters make 7, where the UTF-8 bytes would be 11.
    // The blank counts here, unlike in the typewriter's glyph count.
    EXPECT_EQ(CharacterCount("羊毛 wool"), 7);
}

TEST_F(StoryTextTest, AnAsideCompletesOnTheFirstTapOrTimeOutAndEndsOnTheNext) {
    Listener listener;
    const Ref<Node> scene = BuildAside("Aside", R"(Duration="0.5")");
    const Ref<AsidePlot> aside = scene->GetComponent<AsidePlot>();
    aside->OnOpen();
    aside->SetCallback(&listener);
    const Ref<AsideText> words = scene->Find("Words")->GetComponent<AsideText>();
    Step(2);
    EXPECT_FALSE(words->IsFinished());
    // The time-out comes while the words type: it only completes them.
    StepSeconds(0.6f);
    EXPECT_EQ(listener.reports, 0);
    EXPECT_TRUE(words->IsFinished());
    // The time-out has already completed the words, so one tap is enough to end the scene.
    scene->Find("Tap")->GetComponent<Button>()->onClick();
    EXPECT_EQ(listener.reports, 1);

    // Without the time-out, the first tap completes and the second ends.
    const Ref<Node> again = BuildAside("Aside2", "");
    // The listener is shared with the scene before and already stands at 1, so the count must stay
    // there after the first tap.
    again->GetComponent<AsidePlot>()->SetCallback(&listener);
    Step(3);
    again->Find("Tap")->GetComponent<Button>()->onClick();
    EXPECT_EQ(listener.reports, 1);
    again->Find("Tap")->GetComponent<Button>()->onClick();
    EXPECT_EQ(listener.reports, 2);
}

TEST_F(StoryTextTest, BeforeAnAsidesWordsShowATapOfARunOnItsWayIsNotTakenAndARestedOneEndsIt) {
    Listener listener;
    // These taps go through the input system, so they count towards a run of taps, and the frames
    // between down and up let each be seen. Calling the button's action directly would not test
    // that.
    const auto tapAt = [&](const Ref<Node>& scene) {
        const Vec2 middle = EventSystem::ScreenCenterOf(*scene->Find("Tap"));
        Input::FeedPointerDown(middle);
        Step(2);
        Input::FeedPointerUp(middle);
        Step(2);
    };
    // The tap that ended the scene before, and a second quick one: the words have not shown, and the scene stays.
    Input::FeedPointerDown(Vec2(0));
    // This press comes before the scene exists. Its release is fed just before the scene is built,
    // so the run of taps is still fresh when the scene's first frames pass.
    Step(2);
    Input::FeedPointerUp(Vec2(0));
    const Ref<Node> scene = BuildAside("Aside", R"(Delay="0.6")");
    scene->GetComponent<AsidePlot>()->SetCallback(&listener);
    Step(2);
    // About six frames have gone by after this tap, 0.1 s of the 0.6 s delay, so the words are
    // still hidden.
    tapAt(scene);
    EXPECT_EQ(listener.reports, 0);
    // With the 0.7 s added, the scene is about 0.8 s old: the words have shown for some 0.2 s and
    // are still typing, so the next tap completes them and the one after ends the scene.
    StepSeconds(0.7f);
    const Ref<AsideText> words = scene->Find("Words")->GetComponent<AsideText>();
    ASSERT_TRUE(words->GetNode().ActiveSelf());
    EXPECT_FALSE(words->IsFinished());
    tapAt(scene);
    EXPECT_EQ(listener.reports, 0);
    EXPECT_TRUE(words->IsFinished());
    tapAt(scene);
    EXPECT_EQ(listener.reports, 1);
    scene->Destroy();

    // Once the finger has rested, a tap before the words show ends the scene, as it ends one without words.
    StepSeconds(static_cast<float>(TapRun::GapSeconds) + 0.1f);
    // The longer delay makes sure that the words are still hidden when the tap comes, which is
    // checked after it.
    const Ref<Node> rested = BuildAside("Rested", R"(Delay="1.5")");
    rested->GetComponent<AsidePlot>()->SetCallback(&listener);
    Step(2);
    tapAt(rested);
    EXPECT_FALSE(rested->Find("Words")->ActiveSelf());
    EXPECT_EQ(listener.reports, 2);
    rested->Destroy();

    // A scene that shows a picture later, without words, ends on the first tap all the same.
    const Ref<Node> picture = BuildUi(R"(<Node name="Picture" anchor="stretch">
        <AsidePlot Delay="0.6" DelayShowTarget="@Card" manualContinue="@Tap"/>
        <Node name="Card" size="900 300"/>
        <Node name="Tap" anchor="stretch"><HitArea/><Button/></Node>
      </Node>)");
    picture->GetComponent<AsidePlot>()->SetCallback(&listener);
    Step(2);
    picture->Find("Tap")->GetComponent<Button>()->onClick();
    EXPECT_EQ(listener.reports, 3);
}

TEST_F(StoryTextTest, TheOpeningsFirstWordsStayUntilATapThatTheHintAsksForAMomentAfterThem) {
    Listener listener;
    // Both ways to complete words must lead to the same wait: the hint's time counts from the
    // completion, whether by tap or by typing.
    for (const bool tapWhileTyping : {false, true}) {
        SCOPED_TRACE(tapWhileTyping ? "a tap completes the words" : "the words type to their end");
        const Ref<Node> scene = BuildUi(R"(<Node use="Plot/OpeningBlack"/>)");
        const Ref<AsidePlot> black = scene->GetComponent<AsidePlot>();
        black->OnOpen();
        black->SetCallback(&listener);
        // The listener lives through both rounds and is at 1 when the second begins, so reports
        // are compared with the count at the start of the round.
        const int before = listener.reports;
        const Ref<Node> hint = scene->Find("Tap/Hint");
        const auto tap = [&] { scene->Find("Tap")->GetComponent<Button>()->onClick(); };
        StepSeconds(1);
        const Ref<AsideText> words = scene->Find("Main/Words")->GetComponent<AsideText>();
        ASSERT_FALSE(words->IsFinished());
        EXPECT_FALSE(hint->ActiveSelf()) << "nothing asks for a tap while the words type";
        if (tapWhileTyping)
            tap();
        // The loop is capped at 600 frames, 10 s at 60 a second, so that words which never finish
        // fail the check below instead of hanging the test.
        int frames = 0;
        for (; !words->IsFinished() && frames < 600; ++frames)
            Step(1);
        ASSERT_TRUE(words->IsFinished());
        // The hint has to appear between 1.4 s and 1.6 s after the words are complete.
        StepSeconds(1.4f);
        EXPECT_FALSE(hint->ActiveSelf()) << "the words are read before a tap is asked for";
        StepSeconds(0.2f);
        EXPECT_TRUE(hint->ActiveSelf());
        // However slowly she reads, the words wait for her tap.
        StepSeconds(30);
        EXPECT_EQ(listener.reports, before);
        tap();
        EXPECT_EQ(listener.reports, before + 1);
    }
}

TEST_F(StoryTextTest, PanelsSlideInOneAfterAnotherAndTheActionFollowsTheLast) {
    // The board starts inactive because showing the storyboard is expected to switch it on.
    const Ref<Node> board = BuildUi(R"(<Node name="Board" anchor="stretch" active="false"><PlotStoryboard/></Node>)");
    const Ref<PlotStoryboard> storyboard = board->GetComponent<PlotStoryboard>();
    std::vector<StoryboardData> panels(3);
    for (size_t i = 0; i < panels.size(); ++i)
        panels[i] = {Sprites::Get("kit/panel"), i == 1, 0.3f, 0.5f};
    // A negative value means that the action has not run; the wait below ends as soon as it turns
    // to 0 or more.
    float shownAt = -1;
    const double start = Time::Now();
    storyboard->ShowStoryboard(panels, [&] { shownAt = static_cast<float>(Time::Now() - start); });
    EXPECT_TRUE(board->ActiveSelf());
    ASSERT_EQ(board->ChildCount(), 3);
    // The flag set on the middle panel makes it start on the right at plus the distance, while the
    // others start on the left at minus the distance. Each slides in to x = 0.
    EXPECT_FLOAT_EQ(board->Child(1)->AnchoredPosition().x, storyboard->Distance());
    EXPECT_FLOAT_EQ(board->Child(0)->AnchoredPosition().x, -storyboard->Distance());
    ASSERT_TRUE(StepUntil([&] { return shownAt >= 0; }, 3));
    // Three times 0.3 s and twice 0.5 s make 0.9 + 1.0 = 1.9 s: there is no 0.5 s after the last
    // panel before the action runs.
    EXPECT_NEAR(shownAt, 1.9f, 0.05f);
    EXPECT_FLOAT_EQ(board->Child(2)->AnchoredPosition().x, 0);

    bool hidden = false;
    storyboard->HideStoryboard([&] { hidden = true; });
    // Hiding takes between 0.4 s and 0.6 s, and by the time its action has run the board is
    // switched off too.
    StepSeconds(0.4f);
    EXPECT_FALSE(hidden);
    StepSeconds(0.2f);
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(board->ActiveSelf());
    // The hidden panels are taken again before any new one is made.
    storyboard->ShowStoryboard({panels[0]}, {});
    EXPECT_EQ(board->ChildCount(), 3);

    // An empty list shows no panel, and its action runs at the sequence's first update.
    storyboard->HideStoryboard({});
    // The hiding must be over before the next call, so this waits as long as the one above took.
    StepSeconds(0.6f);
    bool shown = false;
    storyboard->ShowStoryboard({}, [&] { shown = true; });
    EXPECT_FALSE(shown);
    EXPECT_TRUE(board->ActiveSelf());
    Step(1);
    EXPECT_TRUE(shown);
    // The three panels made earlier are still children of the board, so having no active one is
    // the proof that none shows.
    EXPECT_TRUE(std::ranges::none_of(board->Children(), &Node::ActiveSelf));
}

TEST_F(StoryTextTest, AVoiceStopsWithItsNode) {
    const Ref<Node> node = BuildUi(R"(<Node name="Voice"><AudioSource clip="audio_plot_door"/></Node>)");
    const Ref<AudioSource> voice = node->GetComponent<AudioSource>();
    voice->Play();
    Step();
    EXPECT_TRUE(voice->IsPlaying());
    // Counts the sounds of that name in the shared sound component, so a voice still playing after
    // its source is gone would be found.
    const auto playing = [] {
        return std::ranges::count(SoundComponent::Instance().Playing(), std::string("audio_plot_door"),
                                  &PlayingSound::asset);
    };
    EXPECT_EQ(playing(), 1);
    node->Destroy();
    // Two frames let the destruction take effect before the count is read.
    Step(2);
    EXPECT_EQ(playing(), 0);
}

} // namespace
} // namespace Testing

#include "GameLogic/Plot/Core/PlotPlayer.h"
#include "GameLogic/Plot/Core/PlotSceneBase.h"
#include "GameLogic/Plot/Core/UIPlot.h"
#include "GameLogic/Plot/TalkV2/PlotTalkV2.h"
#include "GameLogic/Plot/TalkV5/PlotTalkV5.h"
#include "GameLogic/Screw/UI/UIScrewPaintMini.h"
#include "GameLogic/Sound/SoundExtension.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameMain/Constant.h"
#include "Platform/Animation/Sequence.h"
#include "Platform/Audio/SoundComponent.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Host/OffscreenHost.h"
#include "Platform/Render/GpuTextures.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"
#include "Support/GameLogic/UiTest.h"

#include <gmock/gmock.h>

#include <memory>

namespace Testing {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A scene that logs what it is told, ends when the test says, and may report inside its opening.
struct ProbeScene : PlotSceneBase {
    void Describe(Fields& fields) override {
        PlotSceneBase::Describe(fields);
        fields("reportOnOpen", reportOnOpen);
    }
    void OnOpen() override {
        PlotSceneBase::OnOpen();
        Shown()->push_back(GetNode().Name());
        if (reportOnOpen)
            OnPlotSceneFinished();
    }
    void OnClose() override {
        PlotSceneBase::OnClose();
        ++*Closed();
    }
    static std::vector<std::string>* Shown() {
        static std::vector<std::string> shown;
        return &shown;
    }
    static int* Closed() {
        static int closed = 0;
        return &closed;
    }
    bool reportOnOpen = false;
};
REGISTER_COMPONENT(ProbeScene);

class PlotPlayerTest : public UiTest {
protected:
    PlotPlayerTest() {
        ProbeScene::Shown()->clear();
        *ProbeScene::Closed() = 0;
        WriteAsset("Configs/ConfigsV1_merge_tbplot.json", R"([{"Id": 1, "ChapterId": 1, "TurnOffMusic": false},
            {"Id": 2, "ChapterId": 1, "TurnOffMusic": false}, {"Id": 3, "ChapterId": 0, "TurnOffMusic": false},
            {"Id": 4, "ChapterId": 1, "TurnOffMusic": false}, {"Id": 5, "ChapterId": 1, "TurnOffMusic": true},
            {"Id": 6, "ChapterId": 1, "TurnOffMusic": false}, {"Id": 7, "ChapterId": 1, "TurnOffMusic": false},
            {"Id": 8, "ChapterId": 1, "TurnOffMusic": false}, {"Id": 9, "ChapterId": 1, "TurnOffMusic": false},
            {"Id": 10, "ChapterId": 1, "TurnOffMusic": false}])");
        // Plot 1 in the wrong order, with a scene that is missing and one without the component; plot 2 elsewhere.
        WriteAsset("Configs/ConfigsV1_merge_tbplotscene.json", R"([
            {"Id": 13, "PlotId": 1, "Order": 3, "Res": "Third", "CoverPrevious": false, "MusicID": 0},
            {"Id": 11, "PlotId": 1, "Order": 1, "Res": "First", "CoverPrevious": false, "MusicID": 0},
            {"Id": 21, "PlotId": 2, "Order": 0, "Res": "Eager", "CoverPrevious": false, "MusicID": 0},
            {"Id": 14, "PlotId": 1, "Order": 2, "Res": "NoSuchScene", "CoverPrevious": false, "MusicID": 0},
            {"Id": 12, "PlotId": 1, "Order": 2, "Res": "Bare", "CoverPrevious": false, "MusicID": 0},
            {"Id": 22, "PlotId": 2, "Order": 1, "Res": "Timed", "CoverPrevious": true, "MusicID": 0},
            {"Id": 102, "PlotId": 4, "Order": 1, "Res": "Parlour", "CoverPrevious": false, "MusicID": 0},
            {"Id": 51, "PlotId": 5, "Order": 1, "Res": "First", "CoverPrevious": false, "MusicID": 103},
            {"Id": 52, "PlotId": 5, "Order": 2, "Res": "Third", "CoverPrevious": false, "MusicID": 0},
            {"Id": 61, "PlotId": 6, "Order": 1, "Res": "First", "CoverPrevious": false, "MusicID": 103},
            {"Id": 62, "PlotId": 6, "Order": 2, "Res": "Third", "CoverPrevious": false, "MusicID": 0},
            {"Id": 71, "PlotId": 7, "Order": 1, "Res": "First", "CoverPrevious": false, "MusicID": 0},
            {"Id": 81, "PlotId": 8, "Order": 1, "Res": "Lane", "CoverPrevious": false, "MusicID": 0},
            {"Id": 91, "PlotId": 9, "Order": 1, "Res": "Plot/Ch3EndFace", "CoverPrevious": false, "MusicID": 0},
            {"Id": 101, "PlotId": 10, "Order": 1, "Res": "Plot/Ch5Arrive", "CoverPrevious": false, "MusicID": 0}])");
        WriteAsset("Templates/Test/First.xml", R"(<Node name="First"><ProbeScene/></Node>)");
        WriteAsset("Templates/Test/Third.xml", R"(<Node name="Third"><ProbeScene/></Node>)");
        WriteAsset("Templates/Test/Bare.xml", R"(<Node name="Bare"/>)");
        WriteAsset("Templates/Test/Eager.xml", R"(<Node name="Eager"><ProbeScene reportOnOpen="true"/></Node>)");
        WriteAsset("Templates/Test/Timed.xml", R"(<Node name="Timed"><ProbeScene Duration="1"/></Node>)");
        // Row 102 is the room of the opening, whose first line hands over to a picture at once.
        WriteAsset("Templates/Test/Parlour.xml", R"(<Node name="Parlour" use="Plot/TalkV5"><PlotTalkV5>
            <talkData jump="true"/><talkData left="true" contentId="plot/open_room_3"/></PlotTalkV5></Node>)");
        // Row 81 ends while its timeline still runs and its talk is still up.
        WriteAsset("Sequences/Test/Dusk.xml", R"(<Sequence length="10"/>)");
        WriteAsset("Templates/Test/Lane.xml", R"(<Node name="Lane"><ProbeScene/>
            <SequenceDirector sequence="Test/Dusk"/>
            <Node name="Talk" use="Plot/TalkV2"/></Node>)");
        Reboot();
        // The engine closes the open plot as the fixture goes, and its end still reports: by then only the
        // engine's part of this fixture is left, so the listener asks first.
        GameEvent::AddEventListener(Events::PlotPlayFinish, Owner::Run(), [this, alive = alive](int plot) {
            if (!*alive)
                return;
            moments.push_back("3060:" + std::to_string(plot));
            if (onFinish)
                onFinish(plot);
        });
    }

    void OpenPlot(int plotId) {
        UIExtension::OpenUIForm(
            EUIFormType::UIPlot,
            UIPlotOpenData{plotId, [this, plotId] { moments.push_back("end:" + std::to_string(plotId)); }});
        Step(2);
    }

    static Ref<PlotSceneBase> Current() {
        const Ref<UIPlot> form = UIExtension::GetUIForm<UIPlot>(EUIFormType::UIPlot);
        return form ? form->Player()->CurrentPlotScene() : nullptr;
    }

    ~PlotPlayerTest() override { *alive = false; }

    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::vector<std::string> moments;
    std::function<void(int)> onFinish;
};

TEST_F(PlotPlayerTest, PlaysTheScenesInOrderSkippingThoseThatCannotBeShownAndEndsOnce) {
    LogCapture log;
    OpenPlot(1);
    ASSERT_TRUE(Current());
    EXPECT_EQ(UIPlot::PlotSceneId(), 11);
    // A time-out and a tap on one scene, say: the second report must not skip a scene.
    Current()->OnPlotSceneFinished();
    Current()->OnPlotSceneFinished();
    Step(3);
    EXPECT_THAT(*ProbeScene::Shown(), ElementsAre("First", "Third"));
    EXPECT_TRUE(log.Contains("has no PlotSceneBase"));
    EXPECT_TRUE(log.Contains("PlotPlayer: Load plot scene 'NoSuchScene' failure"));
    EXPECT_FALSE(Scene::Find("UIPlot(Clone)/Player/Content/Bare"));
    EXPECT_EQ(*ProbeScene::Closed(), 1);

    Current()->OnPlotSceneFinished();
    Current()->OnPlotSceneFinished();
    EXPECT_TRUE(moments.empty());
    StepSeconds(0.5f);
    EXPECT_THAT(moments, ElementsAre("3060:1", "end:1"));
    EXPECT_FALSE(UIExtension::HasUIForm(EUIFormType::UIPlot));
}

TEST_F(PlotPlayerTest, ThePlotsEndStopsItsTimelineAndHidesTheTalkDuringTheFade) {
    OpenPlot(8);
    const Ref<Node> lane = Scene::Find("UIPlot(Clone)/Player/Content/Lane");
    ASSERT_TRUE(lane);
    const Ref<SequenceDirector> director = lane->GetComponent<SequenceDirector>();
    StepSeconds(1);
    ASSERT_TRUE(director->IsPlaying());
    Current()->OnPlotSceneFinished();
    Step();
    EXPECT_FALSE(director->IsPlaying());
    EXPECT_FALSE(lane->Find("Talk/TalkV2Content")->ActiveSelf());
    EXPECT_TRUE(lane->Find("Talk")->ActiveSelf());
    StepSeconds(0.5f);
    EXPECT_THAT(moments, ElementsAre("3060:8", "end:8"));
}

TEST_F(PlotPlayerTest, AReportMadeWhileOpeningIsDeliveredAndCoveredScenesStay) {
    OpenPlot(2);
    Step(2);
    EXPECT_THAT(*ProbeScene::Shown(), ElementsAre("Eager", "Timed"));
    EXPECT_TRUE(Scene::Find("UIPlot(Clone)/Player/Content/Eager"));
    StepSeconds(1.5f);
    EXPECT_THAT(moments, ElementsAre("3060:2", "end:2"));
}

TEST_F(PlotPlayerTest, APlotThatCannotBePlayedEndsAtOnceAndOneClosedFromOutsideDoesNot) {
    for (const int plot : {0, 3, 99}) {
        LogCapture log;
        OpenPlot(plot);
        EXPECT_EQ(log.Contains(fmt::format("Plot {} Not Exist!", plot)), plot != 3) << plot;
        EXPECT_EQ(log.Contains("plot scenes not exist"), plot == 3) << plot;
    }
    EXPECT_THAT(moments, ElementsAre("3060:0", "end:0", "3060:3", "end:3", "3060:99", "end:99"));

    moments.clear();
    OpenPlot(1);
    UIExtension::CloseUIForm(EUIFormType::UIPlot);
    Step(3);
    EXPECT_THAT(moments, ElementsAre("3060:1"));
    EXPECT_TRUE(ProbeScene::Shown()->size() <= 1);

    UIExtension::OpenUIForm(EUIFormType::UIPlot, 7);
    Step(3);
    EXPECT_THAT(moments, ElementsAre("3060:1", "3060:0"));
}

TEST_F(PlotPlayerTest, APlotOpenedAsTheLastOneClosesKeepsItsOwnEndAndTheLastOneStillEnds) {
    // Whoever hears the end of one plot may open the next at once: the form is the same, and it opens in the frame
    // in which the first plot's end action is due.
    onFinish = [this](int plot) {
        if (plot == 7)
            UIExtension::OpenUIForm(EUIFormType::UIPlot, UIPlotOpenData{2, [this] { moments.push_back("end:2"); }});
    };
    OpenPlot(7);
    const Ref<UIPlot> form = UIExtension::GetUIForm<UIPlot>(EUIFormType::UIPlot);
    Current()->OnPlotSceneFinished();
    StepSeconds(0.4f);
    EXPECT_THAT(moments, ElementsAre("3060:7", "end:7"));
    ASSERT_EQ(UIExtension::GetUIForm<UIPlot>(EUIFormType::UIPlot), form);
    // The fade of the last close is gone.
    EXPECT_FLOAT_EQ(form->CanvasGroup()->Alpha(), 1);
    StepSeconds(1.5f);
    EXPECT_THAT(*ProbeScene::Shown(), ElementsAre("First", "Eager", "Timed"));
    EXPECT_THAT(moments, ElementsAre("3060:7", "end:7", "3060:2", "end:2"));
}

TEST_F(PlotPlayerTest, TheFirstLineOfAPlotMayOpenItsPicture) {
    int pictures = 0;
    GameEvent::AddEventListener(Events::UGUIFormOpen, Owner::Run(),
                                [&](EUIFormType type) { pictures += type == EUIFormType::UIScrewPaintMini; });
    OpenPlot(4);
    const Ref<PlotTalkV5> talk = Current()->GetNode().GetComponent<PlotTalkV5>();
    ASSERT_TRUE(talk);
    StepSeconds(1.3f);
    EXPECT_EQ(pictures, 0);
    // Without a level scene the picture closes as it opens, and its end moves the talk on to its next line.
    StepSeconds(0.4f);
    EXPECT_EQ(pictures, 1);
    StepSeconds(3);
    EXPECT_EQ(talk->CurrentIndex(), 2);
    EXPECT_TRUE(talk->LineShown());
}

TEST_F(PlotPlayerTest, AFaceToFaceTalkNamesAheadTheHeadsThatItsOpeningShows) {
    for (const auto& [plot, scene] : {std::pair{9, "Plot/Ch3EndFace"}, {10, "Plot/Ch5Arrive"}}) {
        SCOPED_TRACE(scene);
        std::vector<TexturePtr> named;
        Templates::Check(scene, [&](const Node& root) { named = root.GetComponent<PlotSceneBase>()->FirstPictures(); });
        OpenPlot(plot);
        ASSERT_TRUE(Current());
        const auto head = [&](const char* side) { return Current()->GetNode().Find(side)->GetComponent<RawImage>(); };
        EXPECT_THAT(named, ElementsAre(head("LeftHead")->Texture(), head("RightHead")->Texture()));
        EXPECT_NE(named.front(), named.back());
        EXPECT_EQ(PlotSceneBase::FirstPicturesOf(scene), named);
        UIExtension::CloseUIForm(EUIFormType::UIPlot);
        Step(2);
    }
    // Scenes of other types name none, and a missing one is passed over.
    for (const char* scene : {"Test/First", "Plot/Ch3EndFilm", "Plot/Ch1EndFace", "Test/NoSuchScene"})
        EXPECT_THAT(PlotSceneBase::FirstPicturesOf(scene), IsEmpty()) << scene;
}

TEST_F(PlotPlayerTest, AskingForAPlotStartsDecodingWhatItsFirstSceneShows) {
    // A drawn frame first: decoding ahead waits for the window's size.
    OffscreenHost host;
    host.Attach();
    host.Capture();
    // The face-to-face talk's heads and backdrop are pictures of their own, its bubble an atlas sprite.
    UIExtension::OpenUIForm(EUIFormType::UIPlot, UIPlotOpenData{9});
    EXPECT_EQ(GpuTextures::PicturesDecodedFirst(), 3u);
    EXPECT_GT(GpuTextures::TilesDecodedAhead(), 0u);
    // The form's opening asks again, and keeps what the asking began.
    Step(2);
    ASSERT_TRUE(Current());
    EXPECT_EQ(GpuTextures::PicturesDecodedFirst(), 3u);
    // It is drawn once what it shows is in place, or once it has waited long enough.
    const Ref<UIFormLogic> form = UIExtension::GetUIForm(EUIFormType::UIPlot);
    ASSERT_TRUE(form);
    for (int frame = 0; form->IsWithheld() && frame < UIComponent::MostWithheldFrames; ++frame) {
        host.Capture();
        Step();
    }
    host.Capture();
    EXPECT_EQ(GpuTextures::PicturesDecodedFirst(), 0u) << "the scene's first frame takes them";
    UIExtension::CloseUIForm(EUIFormType::UIPlot);
    Step(2);

    // A plot that does not exist asks for nothing.
    UIExtension::OpenUIForm(EUIFormType::UIPlot, UIPlotOpenData{99});
    EXPECT_EQ(GpuTextures::PicturesDecodedFirst(), 0u);
}

TEST_F(PlotPlayerTest, TheSceneMusicGivesWayToSilenceOrToTheGamesAndTheGamesComesBackAtTheClose) {
    const auto music = [] {
        std::vector<std::string> heard;
        for (const PlayingSound& sound : SoundComponent::Instance().Playing()) {
            if (sound.group && sound.group->music && sound.fadeSpeed >= 0)
                heard.push_back(sound.asset);
        }
        return heard;
    };
    // Plot 5 turns the game's music off, plot 6 does not; the first scene of each has music, the second has none.
    for (const int plot : {5, 6}) {
        SoundHelper::PlayMusic(102);
        Step();
        ASSERT_THAT(music(), ElementsAre("music_home"));
        OpenPlot(plot);
        EXPECT_THAT(music(), ElementsAre("music_plot")) << plot;
        Current()->OnPlotSceneFinished();
        Step(3);
        if (plot == 5)
            EXPECT_THAT(music(), IsEmpty());
        else
            EXPECT_THAT(music(), ElementsAre("music_home"));
        Current()->OnPlotSceneFinished();
        StepSeconds(0.5f);
        EXPECT_FALSE(UIExtension::HasUIForm(EUIFormType::UIPlot));
        EXPECT_THAT(music(), ElementsAre("music_home")) << plot;
        SoundExtension::StopMusic(0);
        StepSeconds(1.5f);
    }
}

} // namespace
} // namespace Testing

namespace Testing {
namespace {

/// Without a level scene the picture dialog closes at once, which is enough to see what the story is told.
class PaintMiniTest : public UiTest {
protected:
    void Show(int scene, int step) {
        UIScrewPaintMini::ShowPaintMini(
            scene, step, [this] { heard.push_back("start"); },
            [this](const std::string& animation, bool loop, bool goOn) {
                heard.push_back(fmt::format("{} {} {}", animation, loop, goOn));
            });
    }
    std::vector<std::string> heard;
};

TEST_F(PaintMiniTest, TheStoryStepsOpenPicturesOrChangePoses) {
    const struct {
        int scene, step;
        float seconds;
        std::vector<std::string> heard;
    } cases[] = {
        {102, 0, 1.4f, {"start"}},
        {102, 0, 1.7f, {"start", "change_1 false true"}},
        {102, 1, 0.5f, {"idle_1 true false"}},
        {102, 2, 0.2f, {"start", "change_2 false true"}},
        {102, 3, 0.5f, {"idle_2 true false"}},
        {104, 0, 0.5f, {"idle true false"}},
        {104, 1, 0.2f, {"start", "open false true"}},
        {103, 0, 2, {}},
        {104, 2, 2, {}},
        // Other pairs whose scene and step would once run together into a case of the two scenes above.
        {101, 10, 2, {}},
        {103, 11, 2, {}},
    };
    for (const auto& one : cases) {
        heard.clear();
        Show(one.scene, one.step);
        StepSeconds(one.seconds);
        EXPECT_EQ(heard, one.heard) << one.scene << " " << one.step;
        StepSeconds(2);
    }
    // The door's picture is followed by its sound, a second after the door begins to open.
    const auto door = [] {
        return std::ranges::count(SoundComponent::Instance().Playing(), std::string("audio_plot_door"),
                                  &PlayingSound::asset);
    };
    Show(104, 1);
    StepSeconds(0.8f);
    EXPECT_EQ(door(), 0);
    StepSeconds(0.4f);
    EXPECT_EQ(door(), 1);

    heard.clear();
    UIExtension::OpenUIForm(EUIFormType::UIScrewPaintMini);
    StepSeconds(0.5f);
    EXPECT_FALSE(UIExtension::IsExist(EUIFormType::UIScrewPaintMini));
    EXPECT_TRUE(heard.empty());
}

} // namespace
} // namespace Testing

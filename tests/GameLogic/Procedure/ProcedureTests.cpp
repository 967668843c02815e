// The turns of the start-up that a script in tests/scenarios cannot bring about.

#include "GameBase/Utils.h"
#include "GameLogic/Archieve/LocalSave.h"
#include "GameLogic/Dressing/GameTask/GTaskMgr.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Manager/SceneTransition.h"
#include "GameLogic/Procedure/GameApp.h"
#include "GameLogic/Procedure/GameEntry.h"
#include "GameLogic/Procedure/Launcher/UIGameBackground.h"
#include "GameLogic/Procedure/Launcher/UILoadMgr.h"
#include "GameLogic/Procedure/SceneProcedures.h"
#include "GameLogic/Procedure/StartupProcedures.h"
#include "GameMain/GameModule.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/Files.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Ui/Text.h"
#include "Support/GameProto/NetworkTest.h"

namespace Testing {
namespace {

using namespace GameLogic;

// Plays launches frame by frame and judges them by the nodes, files and procedures they leave.
// What a launch has written to dataFolder outlives Restart, so a test can call FirstStart, then
// Restart, then spoil a file and start again to see how a device that has already played copes.
class ProcedureTest : public NetworkTest {
protected:
    // Steps until the node exists, with 20 as the limit, then half a second more so that what has
    // just appeared can settle before it is tapped or read. ASSERT_TRUE returns from the function
    // it stands in, so this helper must return void, and a failure ends the helper rather than the
    // calling test.
    void AwaitNode(std::string_view path) {
        ASSERT_TRUE(StepUntil([path] { return static_cast<bool>(Scene::Find(path)); }, 20)) << path;
        StepSeconds(0.5f);
    }

    void TapWhenShown(std::string_view path) {
        AwaitNode(path);
        Tap(path);
    }

    /// Up to the frame in which home is entered.
    void FirstStart() {
        GameEntry::Start();
        TapWhenShown("Accept");
        AwaitNode("Loading/Play");
        // Past the opening story, as its end would leave the chapter, and past the welcome.
        GTaskMgr::SyncChapterState(ChapterState_Doing);
        GameFuncMgr::FinishNewUserGuide();
        Tap("Loading/Play");
        ASSERT_TRUE(StepUntil(IsAtHome));
        // Home-only steps ask for it before any level has been played.
        EXPECT_EQ(SceneTransition::CurSelectSceneType(), ESceneType::DressUpScene);
    }

    // Static and without arguments, so that it can be handed to StepUntil as it is. It turns true
    // as soon as home's procedure is current, which may be before home's screens are up.
    static bool IsAtHome() { return static_cast<bool>(ProcedureMachine::Instance().Current<ProcedureDressUpScene>()); }
};

// Checks the order of two single frames: after the first the logo is there but no procedure is
// current, after the second the splash procedure runs and the label has joined the logo.
TEST_F(ProcedureTest, TheFirstFrameShowsTheLoadingScreenAsItIsMadeAndTheStartUpComesAfterIt) {
    GameEntry::Start();
    Step();
    EXPECT_TRUE(Scene::Find("Loading/Logo"));
    EXPECT_FALSE(Scene::Find("Loading/Label"));
    EXPECT_FALSE(ProcedureMachine::Instance().Current());
    Step();
    EXPECT_TRUE(ProcedureMachine::Instance().Current<ProcedureSplash>());
    EXPECT_TRUE(Scene::Find("Loading/Label"));
}

TEST_F(ProcedureTest, ABrokenTableIsNamedAndOffersToQuitOrToTryAgain) {
    const std::string table = "Configs/ConfigsV1_merge_tbscene.json";
    WriteAsset(table, R"([{"Id": "one"}])");
    // Has to exist before the start, because it is searched for a message logged while the tables
    // load.
    const LogCapture log;
    GameEntry::Start();
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(Scene::Find("Loading/Label")); }));
    EXPECT_EQ(Scene::Find("Loading/Label")->GetComponent<Text>()->GetText(), "Loading...");
    TapWhenShown("Accept");
    AwaitNode("Quit");
    EXPECT_FALSE(Scene::Find("Loading/Label")); // It does not claim to be loading meanwhile.
    Tap("Quit");
    EXPECT_TRUE(log.Contains("TbScene, row 1, field Id"));
    EXPECT_TRUE(Engine::IsQuitRequested());

    // The table is still broken, so the second launch stops as well. It gets there without a tap
    // on Accept, since the terms accepted in the first launch are remembered.
    Restart();
    GameEntry::Start();
    AwaitNode("Retry");
    // Puts the built copy of the table back while the dialog is open, so Retry has to read the
    // file afresh to get through.
    WriteAsset(table, ReadFile(BuildFolder() / "assets" / table));
    Tap("Retry");
    AwaitNode("Loading/Play");
    EXPECT_FALSE(Scene::Find("UILoadTip"));
}

// The deployment is checked before the terms are shown: Retry appears with no tap on Accept, and
// Accept is asked for only once the file is mended. An empty object is enough to mend it, so the
// settings may be left out.
TEST_F(ProcedureTest, ADeploymentThatCouldNeverConnectIsNamedAndTriedAgainWhenMended) {
    const auto deployment = dataFolder.Path() / "deployment.json";
    WriteFileAtomically(deployment, R"({"useTcp": true, "tcpHost": "127.0.0.1", "tcpPort": 0})");
    GameEntry::Start();
    AwaitNode("Retry");
    EXPECT_THAT(TextAt("UILoadTip/Dialog/Panel/Detail"),
                testing::HasSubstr(deployment.string() + R"(: the setting "tcpPort" must be a port)"));

    WriteFileAtomically(deployment, "{}");
    Tap("Retry");
    TapWhenShown("Accept");
    AwaitNode("Loading/Play");
    EXPECT_FALSE(Scene::Find("UILoadTip"));
}

// Three refusals: a name that is no launcher screen, a screen shown without the data it needs, and
// a screen given another one's data. The accepted call comes last, and the frame after it also
// shows that the refused UIPolicy left nothing behind.
TEST_F(ProcedureTest, ALauncherScreenIsShownOnlyByItsNameAndWithItsOwnData) {
    EXPECT_THROW(UILoadMgr::Show("UIMain"), Error);
    EXPECT_THROW(UILoadMgr::Show(UIDefine::UIPolicy), Error);
    EXPECT_THROW(UILoadMgr::Show(UIDefine::UINativeFeedBack, UILoadMgr::Policy{}), Error);
    UILoadMgr::Show(UIDefine::UINativeFeedBack);
    Step();
    EXPECT_FALSE(Scene::Find("UIPolicy"));
    EXPECT_TRUE(Scene::Find("UINativeFeedBack"));
}

TEST_F(ProcedureTest, ASaveThatDoesNotOpenStopsTheStartAndIsLeftAsItIs) {
    const auto save = dataFolder.Path() / "temp.db";
    const std::string damaged(5000, 'x');
    WriteFileAtomically(save, damaged);
    GameEntry::Start();
    TapWhenShown("Accept");
    AwaitNode("Retry");
    EXPECT_FALSE(Scene::Find("Loading/Play"));
    EXPECT_FALSE(Scene::Find("StartAnew")); // Only a lost save offers that.
    EXPECT_EQ(ReadFile(save), damaged);

    // This device has never reached home, so a missing save counts as a first start and Retry
    // simply creates one. After a finished first start the same absence is reported as a loss.
    std::filesystem::remove(save);
    Tap("Retry");
    AwaitNode("Loading/Play");
    EXPECT_TRUE(std::filesystem::exists(save));
}

TEST_F(ProcedureTest, ALostSaveOfADeviceThatHasPlayedIsNamedAndStartsAnewOnlyWhenAsked) {
    const auto save = dataFolder.Path() / "temp.db";
    FirstStart();
    Restart();
    // An empty file is treated as a lost save, not as a damaged one, so StartAnew is offered here.
    WriteFileAtomically(save, "");
    GameEntry::Start();
    AwaitNode("StartAnew");
    EXPECT_EQ(TextAt("UILoadTip/Dialog/Panel/Text"),
              "Your saved game is missing from this device. Retry once it is back, or start a new game.");
    EXPECT_THAT(TextAt("UILoadTip/Dialog/Panel/Detail"), testing::HasSubstr(save.string() + " is empty"));
    std::filesystem::remove(save);
    Tap("Retry");
    AwaitNode("StartAnew");
    EXPECT_THAT(TextAt("UILoadTip/Dialog/Panel/Detail"), testing::HasSubstr(save.string() + " is missing"));
    // Retry alone must not create a save, or the loss would be covered up before the player has
    // chosen.
    EXPECT_FALSE(std::filesystem::exists(save));

    Tap("StartAnew");
    ASSERT_TRUE(StepUntil(IsAtHome));
    EXPECT_TRUE(std::filesystem::exists(save));
    EXPECT_FALSE(LocalSave::HasMustGuideFinishMark()); // A new game has the guide again.
}

TEST_F(ProcedureTest, AStartThatFailsWritesNoSettings) {
    const auto settings = dataFolder.Path() / "settings.json";
    FirstStart();
    Restart();
    // Removed after a good start has had its chance to write it, so if the file exists later, a
    // failing start must have made it.
    std::filesystem::remove(settings);
    WriteFileAtomically(dataFolder.Path() / "temp.db", std::string(5000, 'x'));
    GameEntry::Start();
    AwaitNode("Retry");
    EXPECT_FALSE(std::filesystem::exists(settings));

    Restart();
    // Damaged preferences ask for the terms again, and stop the start because they have lost the save's GUID.
    WriteFileAtomically(dataFolder.Path() / "preferences.json", "{");
    GameEntry::Start();
    TapWhenShown("Accept");
    AwaitNode("Retry");
    EXPECT_FALSE(std::filesystem::exists(settings));
}

TEST_F(ProcedureTest, TheBarWaitsForTheDataAndFinishesOnce) {
    // The launcher screen is built by hand instead of through GameEntry::Start, so no start-up
    // runs that could report the data ready before the test does.
    GameModule::UI();
    Templates::Instantiate("Launcher/GameEntry");
    int finishes = 0;
    UIGameBackground::Instance()->BeginShowSlider([&] { ++finishes; });
    StepSeconds(5.05f);
    EXPECT_EQ(TextAt("Loading/Percent"), "50%");
    // The bar gains about 10% a second: 50% after 5.05 seconds. Some 15 seconds would take it past
    // the end, but without the data it is held at 80% and the callback stays uncalled.
    StepSeconds(10);
    EXPECT_EQ(TextAt("Loading/Percent"), "80%");
    EXPECT_EQ(finishes, 0);

    UIGameBackground::Instance()->SetDataReady(true);
    StepSeconds(0.25f);
    EXPECT_EQ(finishes, 1);
    // Resuming a bar that has already finished must not call the callback a second time.
    UIGameBackground::Instance()->ResumeSlider();
    StepSeconds(1);
    EXPECT_EQ(finishes, 1);
}

TEST_F(ProcedureTest, HomeThatIsLeftAtOnceLeavesNothingOverTheLevel) {
    FirstStart();
    // Follows at once on home's procedure becoming current, so the switch overtakes whatever home
    // is still bringing up. The three seconds after it give any latecomer time to show itself over
    // the level.
    SceneTransition::SwitchMapScene();
    StepSeconds(3);
    EXPECT_TRUE(ProcedureMachine::Instance().Current<ProcedureMap>());
    EXPECT_FALSE(UIExtension::IsExist(EUIFormType::UIMain));
    EXPECT_FALSE(Scene::Find("Loading/Backdrop"));
}

TEST_F(ProcedureTest, StartingOverFromTheLoginComesHomeAgain) {
    FirstStart();
    // Lets home come up fully first, so that UIMain being gone two frames after the change is the
    // work of starting over.
    StepSeconds(3);
    ProcedureBase::ChangeToProcedureAuth();
    Step(2);
    EXPECT_TRUE(Scene::Find("Loading/Backdrop"));
    EXPECT_FALSE(UIExtension::IsExist(EUIFormType::UIMain));

    // Home is reached without another tap on Play. The tap on Button_Play further down then shows
    // that the rebuilt home answers and can open a level.
    ASSERT_TRUE(StepUntil(IsAtHome));
    StepSeconds(3);
    EXPECT_FALSE(Scene::Find("Loading/Backdrop"));
    Tap("Button_Play");
    EXPECT_TRUE(StepUntil([] { return UIExtension::HasUIForm(EUIFormType::UIScrewTopBar); }));
}

TEST_F(ProcedureTest, TheServersCountryListIsKeptAndItsClockFollowed) {
    HttpPeer server;
    server.On("/v1/global_config", {.data = R"({"QvCountrys": "jp,tw"})"});
    // In the format string doubled braces stand for single ones, so the body reads {"ts": N}, with
    // N 5000 seconds ahead of the test's own start time.
    server.On("/v1/sync_time", {.data = fmt::format(R"({{"ts": {}}})", StartTime + 5000)});
    Deploy(server.Address());
    EXPECT_TRUE(AppGlobalConfigManager::IsAllowReportToThinkingDataCountry());
    AppGlobalConfigManager::Instance().InitGlobalConfig();
    // The second call comes while the first is unanswered and must not send another request, hence
    // the count of one below.
    AppGlobalConfigManager::Instance().InitGlobalConfig();
    ASSERT_TRUE(WaitFor([] { return !AppGlobalConfigManager::IsAllowReportToThinkingDataCountry(); }));
    EXPECT_EQ(server.Received("/v1/global_config").size(), 1u);

    int64_t answer = 0;
    C2STimeSyncMgr::Instance().RequestServerCurrentTime([&](int64_t seconds) { answer = seconds; });
    ASSERT_TRUE(WaitFor([&] { return answer != 0; }));
    // A second of tolerance, as the clock may move on between the answer and this reading.
    EXPECT_NEAR(Utils::GetServerSeconds(), StartTime + 5000, 1);

    Restart();
    // Reporting is allowed until a list says otherwise, and nothing has been requested since the
    // restart, so a refusal here can only come from the list that was kept.
    EXPECT_FALSE(AppGlobalConfigManager::IsAllowReportToThinkingDataCountry());
}

} // namespace
} // namespace Testing

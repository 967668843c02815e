// The house's dressing screen over house 1 of the game's content, with the test in the server's place: a task's clean
// or choice, free furnishing, and a past chapter furnished again from the story review.

#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Dressing/DressUp/UIHouseDress.h"
#include "GameLogic/Dressing/House/HouseRender.h"
#include "GameLogic/Dressing/House/HouseRenderMgr.h"
#include "GameLogic/Dressing/Human/HumanRenderMgr.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/SDK/RemoteConfigManager.h"
#include "GameMain/GameModule.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Audio/SoundComponent.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Ui/Canvas.h"
#include "Support/GameLogic/DressScreenTest.h"
#include "Support/GameLogic/LocalServerTest.h"
#include "Support/GameLogic/UiTest.h"

namespace Testing {
namespace {

// Puts house 1 on a stage and plays the server. Tests push replies as local events, open the
// screen, tap through it and step time. They then compare three things: what the house shows
// (Placed), what the screen reported to its opener (reported), and what it asked of the server
// (requests, bodies and Sent).
class HouseDressTest : public DressScreenTest<UiTest> {
protected:
    // The base class is told which form is under test, and the stage is ready before a test's
    // first line runs.
    HouseDressTest() : DressScreenTest(EUIFormType::UIHouseDress) { BuildStage(); }

    /// House 1 with the character beside it, both as the save says; the test answers.
    void BuildStage(const std::string& houseItems = "HouseItems { HouseId: 1 Accessories: [1001, 1002, 1003, 1004] }") {
        // Tasks 101 and 102 count as finished, yet the default house still holds their trash and
        // hole, so the clean tests have something to remove. The save is pushed before the scene
        // is built, so it is there when the house and the character are rendered.
        Push<S2C_DressTaskInfo>(CMD_DressTaskInfo, "TaskInfo { CurChapterId: 1 BeautyModelState: SceneModelState_Show "
                                                   "FinishTaskList: [101, 102] CurTaskList: [103, 104, 105] }");
        Push<S2C_HumanInfo>(CMD_HumanInfo, "Info { CurrentHumanId: 1 HumanItems { HumanId: 1 } }");
        SaveHouse(houseItems);
        Build(R"(<Node name="Stage">
                   <Node name="CameraGroup"><CameraGroup dressCamera="@DressCamera"/>
                     <Node name="DressCamera"><Camera background="#f0dcb8"/></Node></Node>
                   <Node name="HouseRenderMgr">
                     <HouseRenderMgr Controller="@HouseController" bgCanvas="@Background" bgRawImage="@Background/Picture"/>
                     <Node name="Background"><Canvas/><CanvasScaler/><Node name="Picture" anchor="stretch"><RawImage/></Node></Node>
                   </Node>
                   <Node name="HouseController"><HouseController/></Node>
                   <Node name="Human"><HumanRenderMgr renderRoot="@Root"/><Node name="Root"/></Node>
                 </Node>)");
        Step();
        HouseRenderMgr::Instance()->ShowRenderHouse(1);
        HumanRenderMgr::Instance()->Render(1);
        Step();
        // Comes last, so that the test takes the server's place only once the stage stands; the
        // pushes above need no request to answer.
        Answer();
    }
    // Replaces the table's asset with these rows alone. Call RebootStage afterwards, as the tests
    // here do, so that the game starts again with the new rows.
    void WriteTable(std::string_view table, std::string_view rowsJson) {
        WriteAsset(TablePath(table), FillRows(table, rowsJson));
    }
    // The redirector is taken off before the reboot so the old one does not outlast the stage it
    // served; BuildStage ends by calling Answer again.
    void RebootStage() {
        NetworkManager::Instance().SetRedirector(nullptr);
        Reboot();
        BuildStage();
    }

    // Parses the text into a message and fires it as if it had arrived from the server, whether or
    // not anything was requested. Reply has to be the message type that belongs to the route.
    template <class Reply>
    static void Push(RouteType route, const std::string& text) {
        NetworkManager::Instance().FireEventLocal(route, FromText<Reply>(text));
    }
    // The items are pasted in as raw message text, so a caller can add further fields of Info
    // after them, such as BuyAccessoryList.
    static void SaveHouse(const std::string& items) {
        Push<S2C_HouseInfo>(CMD_HouseInfo, "Info { CurrentHouseId: 1 " + items + " }");
    }
    // Looked up anew at each call, since a reboot or a newly shown house may replace the render;
    // do not hold the reference across one.
    static HouseRender& House() { return *HouseRenderMgr::Instance()->HouseRender; }
    // The id of the piece standing in the house for this type, or 0 when there is none.
    static int Placed(EFurnitureType type) { return House().GetFurniture(type); }
    // Asks for the hierarchy, so a hidden parent counts as hidden too.
    static bool CharacterShows() { return HumanRenderMgr::Instance()->HumanRender()->GetNode().ActiveInHierarchy(); }

    void OpenTask(int taskId) {
        // The callback stores the id in reported: 0 for a clean, the chosen accessory for a
        // choice. While it is unset, the task has not reported yet.
        Open(EUIFormType::UIHouseDress, UIHouseDressData::HouseTaskMode(taskId, [this](int id) { reported = id; }));
    }
    /// Until the screen has closed, within `limit` seconds; the client's thanks are skipped once they show.
    void RunOut(float limit = 8) {
        // The limit is counted in stepped frames, not real time. Running out of it raises no
        // failure here, so callers check IsOpen themselves.
        for (float t = 0; t < limit && IsOpen(); t += FrameSeconds) {
            Step();
            if (Shows("UIHouseDress(Clone)/FeedBack/Top/Skip"))
                Tap("UIHouseDress(Clone)/FeedBack/Top/Skip");
        }
    }
    /// The thanks are up and take taps.
    bool AwaitThanks() {
        // Gives up after 5 seconds and returns false, so wrap it in an ASSERT before tapping the
        // thanks.
        return StepUntil([] { return Shows("UIHouseDress(Clone)/FeedBack/Top/Skip"); }, 5);
    }
    /// Whether the sound was started since the last look, and is not heard again.
    static int Heard(const std::string& sound) {
        return static_cast<int>(std::ranges::count(SoundComponent::Instance().Playing(), sound, &PlayingSound::asset));
    }
};

TEST_F(HouseDressTest, ACleanTakesItsPieceAwayWithItsSoundAndReportsNothing) {
    const struct {
        int taskId;
        EFurnitureType type;
        const char* sound;
    } cases[] = {{101, EFurnitureType::Trash, "audio_house_clean"}, {102, EFurnitureType::Hole, "audio_house_repair"}};
    for (const auto& c : cases) {
        // Clears the last case's report, which is also 0 and would otherwise pass for this one's.
        reported.reset();
        // The piece must be standing first: with nothing to remove the task ends at once, as the
        // end of this test shows, and no sound or removal could be checked.
        ASSERT_NE(Placed(c.type), 0);
        OpenTask(c.taskId);
        ASSERT_TRUE(IsOpen()) << c.taskId;
        EXPECT_EQ(Heard(c.sound), 1) << c.taskId;
        EXPECT_FALSE(CharacterShows()) << "the character stays out of the way";
        EXPECT_FALSE(Shows("UIHouseDress(Clone)/Close")) << "a task cannot be left";
        RunOut();
        EXPECT_FALSE(IsOpen()) << c.taskId;
        // The 0 is a report that has arrived without a choice, which differs from no report at
        // all.
        EXPECT_EQ(reported, 0) << c.taskId;
        EXPECT_EQ(Placed(c.type), 0) << c.taskId;
        EXPECT_TRUE(CharacterShows());
    }
    EXPECT_TRUE(requests.empty()) << "the panel's finish saves the clean";

    // Nothing left to sweep: the task is over at once instead of waiting for a removal that never plays.
    reported.reset();
    // The first case has already swept the trash from this stage, so two frames must be enough for
    // the task to end.
    OpenTask(101);
    Step(2);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(reported, 0);
}

TEST_F(HouseDressTest, TheClientsThanksComeLineByLineAndTheTaskEndsOnlyAfterThem) {
    // The hole's thanks: Poppy's lines, one a tap.
    OpenTask(102);
    ASSERT_TRUE(AwaitThanks());
    const DRDressTask& hole = TableMgr::Table().TbDressTask().Get(102);
    // With a single line the loop below could not tell going line by line from ending at the first
    // tap.
    ASSERT_GE(hole.FeedbackLocalIds.size(), 2u);
    EXPECT_EQ(TextAt("FeedBack/Bottom/Name/Label"), LocalizationSet::FormatStringByKey(hole.FeedBackName));
    // Each line is checked before the tap that leaves it, so as many taps as lines are needed, and
    // the report must still be missing while the last one is up.
    for (const std::string& line : hole.FeedbackLocalIds) {
        EXPECT_EQ(TextAt("FeedBack/Bottom/Monologue/Line"), LocalizationSet::FormatStringByKey(line));
        EXPECT_FALSE(reported) << "the task waits for the last line";
        Tap("FeedBack/Body");
        Step();
    }
    StepSeconds(0.5f);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(reported, 0);

    // The window's, skipped at its second line: the choice is reported at once.
    reported.reset();
    OpenTask(105);
    Tap(Item(1011));
    Step();
    Tap("Tray/Confirm");
    ASSERT_TRUE(AwaitThanks());
    // One tap moves on to the second line, so the skip is tried in the middle of the thanks and
    // not at their start.
    Tap("FeedBack/Body");
    Step();
    Tap("FeedBack/Top/Skip");
    StepSeconds(0.5f);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(reported, 1011);

    // A speaker with nothing to say ends the task without a tap.
    WriteTable("TbDressTask", R"([{"Id": 102, "ChapterId": 1, "TaskGroup": 1, "NextGroup": 2, "TaskType": 1,
                                 "TaskExtend": 102, "FeedbackAvatar": "girl", "FeedBackName": "feedback/name_poppy"}])");
    RebootStage();
    reported.reset();
    OpenTask(102);
    // A bare loop in place of RunOut, which would tap the skip button and hide a task that waits
    // for a tap.
    for (float t = 0; t < 8 && IsOpen(); t += FrameSeconds)
        Step();
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(reported, 0);
}

TEST_F(HouseDressTest, ASofaBoughtInTheDialogSwapsInWithItsBlingOnTheReplyAndIsReported) {
    // Ads and the remote config are started and waited for before the purchase, so that their
    // start-up does not fall in the middle of it.
    AdManager::Instance().Init();
    ASSERT_TRUE(StepUntil([] {
        return AdManager::Instance().IsConsentFlowFinished() &&
               RemoteConfigManager::Instance().RemoteConfigFetchFinished();
    }));
    // Marks the hints as not yet seen, whatever the settings held before. The first choice must
    // turn this to 1, which the last line checks.
    GameModule::Setting().SetInt(UIDressBase::ARROW_KEY, 0);
    // 100 diamonds cover the price of 30, so the dialog can go straight to the purchase.
    Push<S2C_PlayerInfo>(CMD_PlayerInfo, "Counter { Diamond: 100 }");
    OpenTask(103); // 1008 free, 1009 for 30 diamonds, 1010 for 60
    ASSERT_TRUE(IsOpen());
    EXPECT_TRUE(Shows("Tray/List/Viewport/Content/1009/Lock"));
    EXPECT_TRUE(Shows("Tray/List/Viewport/Content/1009/Arrow")) << "the hints show until a first choice";
    Tap(Item(1009));
    Step();
    EXPECT_EQ(Placed(EFurnitureType::Sofa), 1009) << "tried on at once";
    EXPECT_FALSE(Shows("Tray/List/Viewport/Content/1009/Arrow"));
    Tap("Tray/Confirm");
    Settle();
    ASSERT_TRUE(UIExtension::HasUIForm(EUIFormType::UIBuyAccessory));
    Tap("UIBuyAccessory(Clone)/Panel/Buy");
    StepSeconds(1.5f);
    // Exactly one request: the tap on the dialog must not buy twice. The test holds back its reply
    // to see that the screen waits.
    ASSERT_EQ(Sent(CMD_BuyHouseAcc), 1);
    EXPECT_EQ(bodies.back(), "AccId: 1009 BuyType: Buy_TYPE_DIAMOND");
    EXPECT_TRUE(IsOpen()) << "nothing is applied before the server has sold it";

    // The server's answer, pushed by hand. Only from here on may the swap play and the task end.
    Push<S2C_BuyHouseAcc>(CMD_BuyHouseAcc, "AccId: 1009 BuyType: Buy_TYPE_DIAMOND");
    Step();
    EXPECT_FALSE(Shows("Tray")) << "no second swap can start while this one plays";
    RunOut();
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(reported, 1009);
    EXPECT_EQ(Placed(EFurnitureType::Sofa), 1009);
    EXPECT_EQ(Sent(CMD_AddHouseAcc), 0) << "the task's finish saves the choice";
    ASSERT_EQ(events.Find("item_buy_success").size(), 1u);
    EXPECT_EQ(events.Find("item_buy_success").at(0).at("buy_id"), "studio_usegem_unlock");
    EXPECT_EQ(GameModule::Setting().GetInt(UIDressBase::ARROW_KEY), 1);
}

TEST_F(HouseDressTest, ATaskThatCannotPlayClosesBringsThePanelBackAndSpendsNothing) {
    // Each task points through TaskExtend at the house row with the same number below.
    WriteTable("TbDressTask", R"([{"Id": 1, "ChapterId": 1, "TaskType": 1, "TaskExtend": 1},
                                  {"Id": 2, "ChapterId": 1, "TaskType": 1, "TaskExtend": 2},
                                  {"Id": 3, "ChapterId": 1, "TaskType": 1, "TaskExtend": 3}])");
    // Rows 1 and 2 have action types that this screen has no play for, and row 3 is a choice with
    // an empty list of skins. Id 99, tried below, is in neither table.
    WriteTable("TbDressTaskHouse", R"([{"Id": 1, "HouseActionType": 0}, {"Id": 2, "HouseActionType": 3},
                                       {"Id": 3, "HouseActionType": 2, "FurnitureType": 2, "Skins": []}])");
    RebootStage();
    ExpectEachAbandoned({{1, "Default"}, {2, "Reveal"}, {3, "a Select with nothing"}, {99, "a missing row"}},
                        [this](int taskId) { OpenTask(taskId); });
}

TEST_F(HouseDressTest, APieceThatTheHouseCannotPlaceEndsItsTaskAtOnce) {
    // Piece 2001 has the type and skin of a sofa that would fit, but belongs to house 2. Pieces
    // 1001 to 1004 stay in the table because the saved house is furnished with them.
    WriteTable("TbDressFurniture", R"([{"Id": 1001, "HouseId": 1, "FurnitureType": 3, "Skin": "rubbish"},
                                       {"Id": 1002, "HouseId": 1, "FurnitureType": 1, "Skin": "hole"},
                                       {"Id": 1003, "HouseId": 1, "FurnitureType": 2, "Skin": "sofa_old"},
                                       {"Id": 1004, "HouseId": 1, "FurnitureType": 10, "Skin": "window_old"},
                                       {"Id": 1008, "HouseId": 1, "FurnitureType": 2, "Skin": "sofa_teal"},
                                       {"Id": 2001, "HouseId": 2, "FurnitureType": 2, "Skin": "sofa_teal"}])");
    WriteTable("TbDressTask", R"([{"Id": 1, "ChapterId": 1, "TaskType": 1, "TaskExtend": 1}])");
    // Offers the other house's sofa next to a proper one, so the tray can show it and the test can
    // pick it.
    WriteTable("TbDressTaskHouse", R"([{"Id": 1, "HouseActionType": 2, "FurnitureType": 2, "Skins": [1008, 2001]}])");
    RebootStage();
    OpenTask(1);
    ASSERT_TRUE(IsOpen());
    Tap(Item(2001));
    Step();
    Tap("Tray/Confirm");
    // Only three frames are given, too few to wait out an animation: the task has to notice that
    // no swap started.
    Step(3);
    EXPECT_FALSE(IsOpen()) << "a swap that never plays must not keep the task waiting";
    // The pick is still reported although the house could not place it, and the old sofa 1003
    // stays where it was.
    EXPECT_EQ(reported, 2001);
    EXPECT_EQ(Placed(EFurnitureType::Sofa), 1003);
}

TEST_F(HouseDressTest, EditModeRefurnishesAFinishedChoiceAndCancelBringsBackTheSavedPiece) {
    // Task 103, the sofa's, is finished while 105, the window's, is still open, so only the sofa
    // may get a marker.
    Push<S2C_DressTaskInfo>(CMD_DressTaskInfo, "TaskInfo { CurChapterId: 1 BeautyModelState: SceneModelState_Show "
                                               "FinishTaskList: [101, 102, 103] CurTaskList: [104, 105] }");
    SaveHouse("HouseItems { HouseId: 1 Accessories: [1004, 1008] }");
    Step();
    // Opened without data, which means edit mode and not a task.
    Open(EUIFormType::UIHouseDress);
    ASSERT_TRUE(IsOpen());
    EXPECT_TRUE(Shows("Markers/Sofa"));
    EXPECT_FALSE(Scene::Find("Markers/Window")) << "the window's task is not done yet";
    Tap("Markers/Sofa/Bg");
    Step();
    ASSERT_TRUE(Shows("Tray"));
    EXPECT_TRUE(Shows("Tray/List/Viewport/Content/1008/Selected")) << "the saved sofa is marked";
    EXPECT_FALSE(Shows("Tray/Confirm")) << "until another one is picked";
    Tap(Item(1009));
    Step();
    // A second piece is tried on over the first, so cancelling must go back to the saved 1008 and
    // not merely one step, to 1009.
    Tap(Item(1010));
    Step();
    EXPECT_EQ(Placed(EFurnitureType::Sofa), 1010);
    Tap("Tray/Cancel");
    StepSeconds(2);
    EXPECT_EQ(Placed(EFurnitureType::Sofa), 1008) << "the sofa saved before the first pick comes back";
    EXPECT_TRUE(Shows("Markers/Sofa"));
    EXPECT_TRUE(requests.empty()) << "trying on sends nothing";

    // Now 1009 is the saved sofa and counts as bought, so picking 1008 next is a real change.
    SaveHouse("HouseItems { HouseId: 1 Accessories: [1004, 1009] } BuyAccessoryList: 1009");
    Step();
    Tap("Markers/Sofa/Bg");
    Step();
    // 1008 is free, so confirming it must send an add request and no purchase.
    Tap(Item(1008));
    Step();
    Tap("Tray/Confirm");
    StepSeconds(3);
    EXPECT_EQ(Sent(CMD_AddHouseAcc), 1);
    EXPECT_EQ(Sent(CMD_BuyHouseAcc), 0);
    EXPECT_EQ(bodies.back(), "HouseId: 1 AccId: 1008");
    // The close button is back only once the swap is over, which is why three seconds pass first.
    ASSERT_TRUE(Shows("UIHouseDress(Clone)/Close"));
    Tap("UIHouseDress(Clone)/Close");
    Settle();
    EXPECT_FALSE(IsOpen());
    EXPECT_TRUE(UIExtension::IsExist(EUIFormType::UITaskPanel)) << "edit mode goes back to the panel";
    EXPECT_TRUE(CharacterShows());
}

TEST_F(HouseDressTest, TheStoryReviewOpensAPastChapterToFurnishAndComesBackWhenItCloses) {
    // The whole chapter is finished and no task is current, so both the sofa and the window can be
    // furnished again.
    Push<S2C_DressTaskInfo>(CMD_DressTaskInfo, "TaskInfo { CurChapterId: 1 BeautyModelState: SceneModelState_Show "
                                               "FinishTaskList: [101, 102, 103, 104, 105, 106, 107, 108] }");
    SaveHouse("HouseItems { HouseId: 1 Accessories: [1008, 1011] }");
    Step();
    Open(EUIFormType::UIStoryReview, 1);
    ASSERT_TRUE(UIExtension::HasUIForm(EUIFormType::UIStoryReview));
    ASSERT_TRUE(Shows("UIStoryReview(Clone)/Bottom/House"));
    Tap("UIStoryReview(Clone)/Bottom/House");
    Settle();
    ASSERT_TRUE(IsOpen());
    const Ref<UIHouseDress> dress = UIExtension::GetUIForm<UIHouseDress>(EUIFormType::UIHouseDress);
    EXPECT_TRUE(dress->IsStoryMode());
    EXPECT_EQ(dress->Data().StoryChapterId, 1);
    EXPECT_TRUE(Shows("Markers/Sofa"));
    EXPECT_TRUE(Shows("Markers/Window"));
    // The review is not closed but faded to 0, so this reference stays good and is used again at
    // the end to see it return.
    const Ref<UGuiForm> review = UIExtension::GetUIForm(EUIFormType::UIStoryReview);
    EXPECT_EQ(review->CanvasGroup()->Alpha(), 0) << "the review steps aside";

    Tap("Markers/Window/Bg");
    Step();
    EXPECT_TRUE(Shows("Tray/List/Viewport/Content/1011/Selected"));
    // Nothing was picked, so cancelling just puts the tray away; the test ends by checking that no
    // request went out.
    Tap("Tray/Cancel");
    StepSeconds(1);
    Tap("UIHouseDress(Clone)/Close");
    Settle();
    EXPECT_FALSE(IsOpen());
    EXPECT_FALSE(UIExtension::IsExist(EUIFormType::UITaskPanel)) << "story mode reports back instead";
    EXPECT_EQ(review->CanvasGroup()->Alpha(), 1) << "the review shows again";
    EXPECT_TRUE(requests.empty());
}

} // namespace
} // namespace Testing

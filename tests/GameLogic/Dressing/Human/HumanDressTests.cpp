/*
 * Drives the character's dressing screen through whole visits: a tap tries an accessory on,
 * Confirm pays for it or puts it on, and the closing screen hands an id back. The test plays the
 * server: what the screen sends gathers in `requests` and `bodies`, and answers go in through
 * `Push`, so a purchase stays pending until the test replies to it. The screen is opened in three
 * ways: for a task, which fills `reported`; for editing, through the wardrobe markers; and from
 * the story review of a past chapter. A test with its own content writes the tables first, then
 * calls `RebootStage` and `Connect`, and opens the screen last.
 */
#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Dressing/Beauty/NailArtDialog.h"
#include "GameLogic/Dressing/DressUp/UIHumanDress.h"
#include "GameLogic/Dressing/GameTask/GTaskMgr.h"
#include "GameLogic/Dressing/Human/HumanDataHelper.h"
#include "GameLogic/SDK/RemoteConfigManager.h"
#include "GameMain/GameModule.h"
#include "HumanTest.h"
#include "Platform/Ui/Canvas.h"
#include "Support/GameLogic/DressScreenTest.h"

namespace Testing {
namespace {

/// The character's dressing screen over character 1 of the game's content, with the test in the server's place.
class HumanDressTest : public DressScreenTest<HumanTest> {
protected:
    // Connecting in the constructor means that a test body starts with the server answered and
    // character 1 on stage. Tests that reboot lose this and repeat it themselves.
    HumanDressTest() : DressScreenTest(EUIFormType::UIHumanDress) { Connect(); }
    /// The test answers, and character 1 wears nothing. Call it again after `RebootStage`.
    void Connect() {
        Answer();
        SaveHuman("CurrentHumanId: 1 HumanItems { HumanId: 1 }");
        Mgr().Render(1);
    }

    /// Task mode; what the screen reports is kept in `reported`.
    void OpenTask(int taskId) {
        // `reported` tells "no report yet" from a report of 0: it is empty until the callback
        // runs, and a task that puts nothing on, such as the cheer, reports 0.
        Open(EUIFormType::UIHumanDress, UIHumanDressData::HumanTaskMode(taskId, [this](int id) { reported = id; }));
    }
    /// Until the screen has closed, within `limit` seconds.
    void RunOut(float limit = 8) {
        // Stops at the frame in which the screen closes. When the limit runs out it returns just
        // the same, without failing, so a test that needs the screen closed checks `IsOpen` or
        // `reported` afterwards.
        for (float t = 0; t < limit && IsOpen(); t += FrameSeconds)
            Step();
    }
};

// Follows one purchase from the try-on to the report. The order is the point: trying on sends
// nothing, the dialog's Buy sends one request, and the accessory is put on, recorded and reported
// when a reply without an error arrives.
TEST_F(HumanDressTest, ASelectTriesOnPaysForALockedChoiceOnTheReplyAndReportsIt) {
    // The analytics record once the player has been asked for consent.
    AdManager::Instance().Init();
    // Consent and the remote configuration both finish some frames after `Init`, so the frames are
    // run until both are done. Otherwise the `item_buy_success` checks further down could miss the
    // record.
    ASSERT_TRUE(StepUntil([] {
        return AdManager::Instance().IsConsentFlowFinished() &&
               RemoteConfigManager::Instance().RemoteConfigFetchFinished();
    }));
    // With 0 stored the arrow points at Confirm. The end of the test reads 1 under the same key,
    // so confirming has marked the hint as seen; setting it here keeps the test independent of
    // what was stored before.
    GameModule::Setting().SetInt(UIDressBase::ARROW_KEY, 0);
    OpenTask(104); // clothes: 1002 free, 1003 for 30 diamonds
    ASSERT_TRUE(IsOpen());
    EXPECT_FALSE(Shows("Tray/Confirm")) << "nothing is picked yet";
    EXPECT_FALSE(Shows("UIHumanDress(Clone)/Close")) << "a task cannot be left";

    Tap(Item(1003));
    Step();
    EXPECT_TRUE(Shows("Tray/Confirm"));
    EXPECT_TRUE(Shows("Tray/Confirm/Arrow"));
    EXPECT_EQ(Worn(), std::vector<int>{1003}) << "tried on at once";
    EXPECT_TRUE(requests.empty()) << "a try-on sends nothing";

    // The balance comes from the server too. 100 diamonds cover the price of 30, so the tap on Buy
    // leads to a request.
    Push<S2C_PlayerInfo>(CMD_PlayerInfo, "Counter { Diamond: 100 }");
    Tap("Tray/Confirm");
    Settle();
    ASSERT_TRUE(UIExtension::HasUIForm(EUIFormType::UIBuyAccessory)) << "a locked choice is bought in the dialog";
    EXPECT_EQ(TextAt("UIBuyAccessory(Clone)/Panel/Buy/Price"), "30");
    EXPECT_FALSE(Scene::Find("UIBuyAccessory(Clone)/Panel/Ad")) << "an offer with a price is not given for an ad";
    EXPECT_TRUE(requests.empty()) << "nothing is bought before the player says so";
    Tap("UIBuyAccessory(Clone)/Panel/Buy");
    // Leaves time for the dialog to go away and the request to be sent. The accessory is not put
    // on yet, as the reply is still to come.
    StepSeconds(1.5f);
    EXPECT_FALSE(UIExtension::IsExist(EUIFormType::UIBuyAccessory));
    ASSERT_EQ(Sent(CMD_BuyHumanAcc), 1);
    EXPECT_EQ(bodies.back(), "AccId: 1003 BuyType: Buy_TYPE_DIAMOND");
    EXPECT_TRUE(events.Find("item_buy_success").empty()) << "not before the server has taken the diamonds";

    // A refusal is the same message with an error code. The screen has to stay usable after it,
    // because the accepting reply that follows must still complete this purchase.
    Push<S2C_BuyHumanAcc>(CMD_BuyHumanAcc, "ErrCode: Diamond_Not_Enough AccId: 1003 BuyType: Buy_TYPE_DIAMOND");
    StepSeconds(0.5f);
    EXPECT_TRUE(IsOpen()) << "a refusal changes nothing";
    EXPECT_TRUE(events.Find("item_buy_success").empty());

    // Without an `ErrCode` the reply counts as accepted. The list is already gone right after the
    // push, with no frame run in between.
    Push<S2C_BuyHumanAcc>(CMD_BuyHumanAcc, "AccId: 1003 BuyType: Buy_TYPE_DIAMOND");
    EXPECT_FALSE(Shows("Tray")) << "the put-on plays with the list away";
    RunOut();
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(reported, 1003);
    EXPECT_EQ(Worn(), std::vector<int>{1003});
    // Two replies came in for one request, one refused and one accepted, and a single record is
    // expected. A record written on sending, or on the refusal as well, would show up here.
    ASSERT_EQ(events.Find("item_buy_success").size(), 1u);
    EXPECT_EQ(events.Find("item_buy_success").at(0).at("buy_id"), "beauty_usegem_unlock");
    EXPECT_EQ(events.Find("item_buy_success").at(0).at("cost_num"), 30);
    EXPECT_EQ(Sent(CMD_AddHumanAcc), 0) << "the task's finish saves the choice";
    EXPECT_EQ(GameModule::Setting().GetInt(UIDressBase::ARROW_KEY), 1);
}

TEST_F(HumanDressTest, AnOfferWithoutAPriceIsWatchedForAndAClosedDialogBuysNothing) {
    // Neither row names a price. 1002 lacks `NeedBuy` and is free, while 1003 has it, which leaves
    // watching an ad as the way to get it.
    WriteTable("TbHumanAcc", R"([{"Id": 1002, "HumanId": 1, "AccType": 18, "Skins": [5]},
                                 {"Id": 1003, "HumanId": 1, "AccType": 18, "Skins": [6], "NeedBuy": true}])");
    // The written tables take effect with the reboot, which also drops the server's answers and
    // the character, hence the `Connect` after it.
    RebootStage();
    Connect();
    AdManager::Instance().Init();
    ASSERT_TRUE(StepUntil([] {
        return AdManager::Instance().IsConsentFlowFinished() &&
               RemoteConfigManager::Instance().RemoteConfigFetchFinished();
    }));
    OpenTask(104);
    Tap(Item(1003));
    Step();
    Tap("Tray/Confirm");
    Settle();
    ASSERT_TRUE(Scene::Find("UIBuyAccessory(Clone)/Panel/Ad"));
    // The first of two visits to the dialog. Closing it must leave the try-on and the Confirm
    // button as they were, since the second visit starts from the same pick without tapping the
    // item again.
    Tap("UIBuyAccessory(Clone)/Panel/Close");
    Settle();
    EXPECT_FALSE(UIExtension::IsExist(EUIFormType::UIBuyAccessory));
    EXPECT_TRUE(requests.empty()) << "a dialog closed unbought asks for nothing";
    EXPECT_TRUE(Shows("Tray/Confirm")) << "the choice is still there to confirm";

    Tap("Tray/Confirm");
    Settle();
    Tap("UIBuyAccessory(Clone)/Panel/Ad");
    // The placeholder ad shows its Finished button after playing for a while, so the wait is
    // allowed up to 40 seconds. Tapping it is what counts as having watched.
    ASSERT_TRUE(StepUntil([] { return Scene::Find("PlaceholderAd/Canvas/Dialog/Panel/Finished") != nullptr; }, 40));
    Tap("PlaceholderAd/Canvas/Dialog/Panel/Finished");
    Settle();
    ASSERT_EQ(Sent(CMD_BuyHumanAcc), 1);
    // The same command as for diamonds, told apart by `BuyType` alone. The reply below repeats
    // that type, and that is why no diamond purchase is recorded.
    EXPECT_EQ(bodies.back(), "AccId: 1003 BuyType: Buy_TYPE_AD");
    Push<S2C_BuyHumanAcc>(CMD_BuyHumanAcc, "AccId: 1003 BuyType: Buy_TYPE_AD");
    RunOut();
    EXPECT_EQ(reported, 1003);
    EXPECT_TRUE(events.Find("item_buy_success").empty()) << "only a purchase in diamonds is recorded";
}

// Both halves end by reporting 1002: first as a free pick, then as an accessory that the saved
// record already lists, where Confirm is offered without any tap on an item.
TEST_F(HumanDressTest, AFreeChoiceAndASavedOneAreConfirmedWithoutPaying) {
    OpenTask(104);
    Tap(Item(1002));
    Step();
    Tap("Tray/Confirm");
    RunOut();
    EXPECT_EQ(reported, 1002);
    EXPECT_EQ(Sent(CMD_BuyHumanAcc), 0);

    // A choice already worn is marked, and can be confirmed as it stands.
    SaveHuman("CurrentHumanId: 1 HumanItems { HumanId: 1 Accessories: 1002 }");
    // The first half left 1002 here and the second expects 1002 again. Without the reset the last
    // check would pass even if the second visit reported nothing.
    reported.reset();
    OpenTask(104);
    ASSERT_TRUE(IsOpen());
    EXPECT_TRUE(Shows("Tray/Confirm"));
    EXPECT_TRUE(Shows("Tray/List/Viewport/Content/1002/Selected"));
    Tap("Tray/Confirm");
    RunOut();
    EXPECT_EQ(reported, 1002);
}

// A Replace has no list to pick from: the screen puts the accessory on by itself and then shows
// the thanks. The test only skips those, and the id still has to come from the task's row.
TEST_F(HumanDressTest, AReplaceReportsTheAccessoryItPutsOn) {
    OpenTask(303); // the blush, 1012, and Poppy's thanks for it
    ASSERT_TRUE(StepUntil([] { return Shows("UIHumanDress(Clone)/FeedBack/Top/Skip"); }, 6));
    Tap("FeedBack/Top/Skip");
    RunOut();
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(reported, 1012) << "the server saves what is reported";
    EXPECT_EQ(Worn(), std::vector<int>{1012});
}

// An action puts nothing on, so its end is visible in `reported` going from empty to 0. Checking
// for empty before the skip and for 0 after it shows that the skip ended the task.
TEST_F(HumanDressTest, AnActionWithThanksEndsOnlyOnceTheyAreSkipped) {
    OpenTask(108); // the cheer, with Poppy's thanks
    ASSERT_TRUE(StepUntil([] { return Shows("UIHumanDress(Clone)/FeedBack/Top/Skip"); }, 6));
    EXPECT_EQ(TextAt("FeedBack/Bottom/Name/Label"), "Poppy");
    // Much longer than a few frames, so thanks that closed by themselves within three seconds
    // would be noticed.
    StepSeconds(3);
    EXPECT_TRUE(IsOpen()) << "the thanks wait for the player";
    EXPECT_FALSE(reported);
    Tap("FeedBack/Top/Skip");
    RunOut();
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(reported, 0);
    EXPECT_FALSE(Shows("UIHumanDress(Clone)/FeedBack"));
}

// Five tasks that leave the screen nothing to play. Each one has to end on its own, or the player
// would be stuck, since a task's screen offers no way out.
TEST_F(HumanDressTest, ATaskThatCannotPlayClosesBringsThePanelBackAndSpendsNothing) {
    WriteTable("TbDressTask",
               R"([{"Id": 1, "ChapterId": 1, "TaskType": 2, "TaskExtend": 1},
                   {"Id": 2, "ChapterId": 1, "TaskType": 2, "TaskExtend": 2},
                   {"Id": 3, "ChapterId": 1, "TaskType": 2, "TaskExtend": 3},
                   {"Id": 4, "ChapterId": 1, "TaskType": 2, "TaskExtend": 4}])");
    // `TaskExtend` above points at the `Id` here, so task 3 is the Select with an empty list and
    // task 4 the Replace with nothing to put on. Task 99 is in neither table, which covers the
    // lookup that finds no row.
    WriteTable("TbDressTaskHuman", R"([{"Id": 1, "ActionType": 0}, {"Id": 2, "ActionType": 4},
                                       {"Id": 3, "ActionType": 3, "AccessoryType": 18, "Skins": []},
                                       {"Id": 4, "ActionType": 2, "AccessoryType": 13, "Skins": []}])");
    RebootStage();
    Connect();
    ExpectEachAbandoned({{1, "Default"},
                         {2, "Reveal"},
                         {3, "a Select with nothing"},
                         {4, "a Replace without Skins"},
                         {99, "a missing row"}},
                        [this](int taskId) { OpenTask(taskId); });
}

// Opened without task data, the screen is in edit mode: finished choices appear as markers on the
// character, and each can be tapped to choose again. Here a change is saved by a request of its
// own, since no task's finish does it.
TEST_F(HumanDressTest, EditModeReDressesAFinishedChoiceAndCancelPutsBackWhatWasWorn) {
    // Task 104, the clothes, is in the finished list, and that is what brings the Clothes marker
    // up. Task 105 is merely current.
    Push<S2C_DressTaskInfo>(CMD_DressTaskInfo, "TaskInfo { CurChapterId: 1 BeautyModelState: SceneModelState_Show "
                                               "FinishTaskList: 104 CurTaskList: 105 }");
    Open(EUIFormType::UIHumanDress);
    ASSERT_TRUE(IsOpen());
    EXPECT_TRUE(Shows("Markers/Clothes"));
    Tap("Markers/Clothes/Bg");
    Step();
    ASSERT_TRUE(Shows("Tray"));
    Tap(Item(1002));
    Step();
    EXPECT_EQ(Worn(), std::vector<int>{1002});
    Tap("Tray/Cancel");
    StepSeconds(1);
    EXPECT_TRUE(Worn().empty()) << "nothing of that type was worn: the try-on comes off";
    EXPECT_TRUE(requests.empty());

    // The same pick again, this time confirmed. That the marker can be tapped shows that Cancel
    // brought the markers back.
    Tap("Markers/Clothes/Bg");
    Step();
    Tap(Item(1002));
    Step();
    Tap("Tray/Confirm");
    StepSeconds(3);
    EXPECT_EQ(Sent(CMD_AddHumanAcc), 1);
    EXPECT_EQ(bodies.back(), "HumanId: 1 AccId: 1002");
    EXPECT_TRUE(Shows("UIHumanDress(Clone)/Close"));
    Tap("UIHumanDress(Clone)/Close");
    Settle();
    EXPECT_FALSE(IsOpen());
    // Leaving edit mode leads to the task panel; the story review test below expects the opposite
    // for story mode.
    EXPECT_TRUE(UIExtension::IsExist(EUIFormType::UITaskPanel));
}

TEST_F(HumanDressTest, NoWardrobeMarkerCoversAnotherOnEitherCharacter) {
    // At home a wardrobe marker's circle is about 1.6 of the character's units across, so the mounts of the choices
    // that one chapter leaves in the wardrobe keep at least that far apart. The parlour and the fair dress her, the
    // homecoming him.
    constexpr float MarkerAcross = 1.6f;
    for (const auto& [chapter, human] : {std::pair{1, 1}, std::pair{3, 1}, std::pair{5, 2}}) {
        // The mounts belong to the character on stage, so the right one has to be rendered before
        // they are looked up: 1 for chapters 1 and 3, and 2 for chapter 5.
        Mgr().Render(human);
        std::vector<std::pair<std::string, Vec2>> mounts;
        for (const DRDressTask* task : GTaskMgr::GetTaskListByChapterId(chapter, 0))
            if (DRDressTaskExtends::GetHumanActionType(*task) == EHumanActionType::Select) {
                // Select tasks are the ones that leave a choice in the wardrobe, and the mount
                // named in a task's row is where its marker sits.
                const std::string& name = DRDressTaskExtends::GetHumanRow(*task)->TaskMountName;
                const Ref<HumanAccMount> mount = Render().GetAccMount(name);
                ASSERT_TRUE(mount) << name;
                // Local positions are in the character's own units, the same as `MarkerAcross`, so
                // the stage's placement or scale does not enter into the distance.
                mounts.emplace_back(name, mount->GetNode().LocalPosition());
            }
        // With fewer than two mounts the loops below would compare nothing and pass without having
        // tested anything.
        EXPECT_GE(mounts.size(), 2u) << "chapter " << chapter;
        // Starting `b` after `a` takes each pair once and no mount with itself: three mounts give
        // the pairs 0-1, 0-2 and 1-2.
        for (std::size_t a = 0; a < mounts.size(); ++a)
            for (std::size_t b = a + 1; b < mounts.size(); ++b)
                EXPECT_GE(glm::distance(mounts[a].second, mounts[b].second), MarkerAcross)
                    << "chapter " << chapter << ": " << mounts[a].first << " covers " << mounts[b].first;
    }
}

// Nails are too small to see on the whole character, so picking them swaps her for a close view of
// the hand. Both ways back are tested, by confirming in a task and by cancelling in edit mode.
TEST_F(HumanDressTest, NailsAreChosenOnTheHandAndAppliedOnceThePanelHasAdmiredThem) {
    // The two sets differ in nothing but their `Id`. The hand's skin must therefore come from the
    // accessory's id, as in "9002", and not from the `Skins` number that they share.
    WriteTable("TbHumanAcc", R"([{"Id": 9001, "HumanId": 1, "AccType": 19, "Skins": [14]},
                                 {"Id": 9002, "HumanId": 1, "AccType": 19, "Skins": [14]}])");
    WriteTable("TbDressTask", R"([{"Id": 1, "ChapterId": 1, "TaskType": 2, "TaskExtend": 1}])");
    WriteTable("TbDressTaskHuman", R"([{"Id": 1, "ActionType": 3, "AccessoryType": 19, "Skins": [9001, 9002]}])");
    RebootStage();
    Connect();
    // The hand is hidden until nails are picked, so the search has to include inactive nodes.
    const auto nails = [] {
        return Scene::Find("Over/NailArt/Hand", Inactive::Include)->GetComponent<NailArtSkeletonManager>()->NailSkin();
    };
    const auto characterShows = [] { return Render().GetNode().ActiveInHierarchy(); };
    OpenTask(1);
    ASSERT_TRUE(IsOpen());
    EXPECT_FALSE(Shows("Over/NailArt"));
    Tap(Item(9002));
    Step();
    EXPECT_TRUE(Shows("Over/NailArt")) << "nails are shown on the hand";
    EXPECT_EQ(nails(), "9002");
    EXPECT_EQ(Mgr().CameraType(), HumanCameraType::Hand);
    EXPECT_FALSE(characterShows());
    // A second pick replaces the first on the hand. 9001 is the one confirmed later, so a report
    // of the earlier pick, 9002, would fail.
    Tap(Item(9001));
    Step();
    EXPECT_EQ(nails(), "9001");

    Tap("Tray/Confirm");
    Step();
    EXPECT_FALSE(Shows("Tray"));
    StepSeconds(3);
    EXPECT_TRUE(Shows("Over/NailArt")) << "the hand is admired first";
    EXPECT_FALSE(reported);
    // Longer than the usual 8 seconds, because the admiring of the hand comes before the putting
    // on and the close.
    RunOut(10);
    EXPECT_FALSE(IsOpen()) << "a confirmed set of nails ends its task like any other choice";
    EXPECT_EQ(reported, 9001);
    EXPECT_EQ(Worn(), std::vector<int>{9001});
    EXPECT_TRUE(characterShows());

    // Leaving the list brings the character back from the hand.
    Push<S2C_DressTaskInfo>(CMD_DressTaskInfo,
                            "TaskInfo { CurChapterId: 1 BeautyModelState: SceneModelState_Show FinishTaskList: 1 }");
    // With 9001 in the saved record, cancelling a try-on of 9002 has something to return to,
    // unlike the cancelled top in the edit mode test, which left her wearing nothing of that type.
    SaveHuman("CurrentHumanId: 1 HumanItems { HumanId: 1 Accessories: 9001 }");
    Open(EUIFormType::UIHumanDress);
    Tap("Markers/Manicure/Bg");
    Step();
    Tap(Item(9002));
    Step();
    ASSERT_TRUE(Shows("Over/NailArt"));
    Tap("Tray/Cancel");
    StepSeconds(1);
    EXPECT_FALSE(Shows("Over/NailArt"));
    EXPECT_TRUE(characterShows());
    EXPECT_EQ(Mgr().CameraType(), HumanCameraType::Base);
    EXPECT_EQ(Worn(), std::vector<int>{9001}) << "the saved set is put back";
}

// Story mode is edit mode over a chapter chosen in the review. The review stays open underneath,
// made transparent, and becomes visible again when the dressing screen closes.
TEST_F(HumanDressTest, TheStoryReviewOpensAPastChapterToDressAndComesBackWhenItCloses) {
    Push<S2C_DressTaskInfo>(CMD_DressTaskInfo, "TaskInfo { CurChapterId: 1 BeautyModelState: SceneModelState_Show "
                                               "FinishTaskList: [101, 102, 103, 104, 105, 106, 107, 108] }");
    SaveHuman("CurrentHumanId: 1 HumanModelState: SceneModelState_Show HumanItems { HumanId: 1 Accessories: 1003 }");
    Open(EUIFormType::UIStoryReview, 1);
    ASSERT_TRUE(Shows("UIStoryReview(Clone)/Bottom/Human"));
    Tap("UIStoryReview(Clone)/Bottom/Human");
    Settle();
    ASSERT_TRUE(IsOpen());
    const Ref<UIHumanDress> dress = UIExtension::GetUIForm<UIHumanDress>(EUIFormType::UIHumanDress);
    EXPECT_TRUE(dress->IsStoryMode());
    EXPECT_EQ(dress->Data().StoryChapterId, 1);
    // Taken while the dressing screen is open and read again after it has closed, so both alpha
    // checks look at the same form and not at a reopened one.
    const Ref<UGuiForm> review = UIExtension::GetUIForm(EUIFormType::UIStoryReview);
    EXPECT_EQ(review->CanvasGroup()->Alpha(), 0) << "the review steps aside";

    Tap("Markers/Hair/Bg");
    Step();
    // The camera depends on the kind of accessory: hair moves in to the face, clothes keep the
    // full view. Cancelling has to restore the full view before the next marker is tapped.
    EXPECT_EQ(Mgr().CameraType(), HumanCameraType::MakeUp) << "hair is chosen in close-up";
    Tap("Tray/Cancel");
    StepSeconds(1);
    EXPECT_EQ(Mgr().CameraType(), HumanCameraType::Base);
    Tap("Markers/Clothes/Bg");
    Step();
    EXPECT_EQ(Mgr().CameraType(), HumanCameraType::Base);
    EXPECT_TRUE(Shows("Tray/List/Viewport/Content/1003/Selected")) << "the worn top is marked";
    Tap(Item(1002));
    Step();
    Tap("Tray/Confirm");
    StepSeconds(3);
    EXPECT_EQ(Sent(CMD_AddHumanAcc), 1) << "a past chapter's choice is saved like a current one";
    Tap("UIHumanDress(Clone)/Close");
    Settle();
    EXPECT_FALSE(IsOpen());
    EXPECT_FALSE(UIExtension::IsExist(EUIFormType::UITaskPanel)) << "story mode reports back instead";
    EXPECT_EQ(review->CanvasGroup()->Alpha(), 1) << "the review shows again";
}

// The character is off the stage, so a put-on has no animation to play. Confirm must still save
// the choice and bring the markers back, and not wait for an ending that would not come.
TEST_F(HumanDressTest, AHiddenCharacterIsReDressedAtOnceAndTheScreenComesBack) {
    // A chapter that keeps its character out of the scene, with a past one looked at again.
    Push<S2C_DressTaskInfo>(CMD_DressTaskInfo,
                            "TaskInfo { CurChapterId: 1 FinishTaskList: [101, 102, 103, 104, 105, 106, 107, 108] }");
    SaveHuman("CurrentHumanId: 1 HumanItems { HumanId: 1 Accessories: 1003 }");
    Open(EUIFormType::UIStoryReview, 1);
    Tap("UIStoryReview(Clone)/Bottom/Human");
    Settle();
    ASSERT_TRUE(IsOpen());
    // The premise of the test: neither the task info nor the human record above sets its model
    // state to Show. With her visible, the rest would repeat the story review test.
    ASSERT_FALSE(Render().GetNode().ActiveInHierarchy());
    Tap("Markers/Clothes/Bg");
    Step();
    Tap(Item(1002));
    Step();
    Tap("Tray/Confirm");
    // One second is enough here, where the tests with a visible character allow three for the same
    // Confirm.
    StepSeconds(1);
    EXPECT_TRUE(Shows("UIHumanDress(Clone)/Close")) << "nothing is left to wait for";
    EXPECT_TRUE(Shows("Markers/Clothes"));
    EXPECT_EQ(Worn(), std::vector<int>{1002});
    EXPECT_EQ(Sent(CMD_AddHumanAcc), 1);
}

} // namespace
} // namespace Testing

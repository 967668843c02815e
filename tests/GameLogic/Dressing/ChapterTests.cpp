/*
 * Follows a dressing chapter through its states, from the start plot through the work, the reveal
 * and the end plot to the reward, and checks which screen home shows for each. The tests play the
 * server: they push replies, which reach GameData and the mediator, then look at the open forms,
 * the state and the requests sent. Home acts on the state it finds when it opens, so the progress
 * is mostly pushed first. Popups come a little later, hence the half seconds of stepping before
 * the checks.
 */
#include "GameLogic/Dressing/GameTask/GTaskMgr.h"
#include "GameLogic/Dressing/GameTask/UIChapterFinishReward.h"
#include "GameLogic/Framework/Common/CurrencyDialogs.h"
#include "GameLogic/Guide/NewUserGuideManager.h"
#include "GameLogic/Guide/UnlockFeatureGuide.h"
#include "GameLogic/Home/UIMainAutoOpenMgr.h"
#include "GameLogic/Home/UIMainFunc.h"
#include "GameLogic/Mediator/DressTaskMediator.h"
#include "GameLogic/Plot/Core/PlotPlayer.h"
#include "GameLogic/Plot/Core/PlotSceneBase.h"
#include "GameLogic/Plot/Core/UIPlot.h"
#include "GameLogic/Story/UIStory.h"
#include "GameProto/Config/TableMgr.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Text.h"
#include "Support/GameLogic/HomeTest.h"
#include "Support/GameLogic/LocalServerTest.h"

namespace Testing {
namespace {

// Adds the mediator that answers the dress task messages. It is set up once the base fixture is
// constructed and taken down before the base is destroyed, so it never outlives what it is
// registered with.
class Chapter : public HomeTest {
protected:
    Chapter() { _mediator.Init(); }
    ~Chapter() override { _mediator.OnDestroy(); }

    // Speaks for chapter 1, and tests about other chapters push their own message. The second text
    // goes in as further fields: Doing with CurTaskList: 101 gives TaskInfo { CurChapterId: 1
    // CurChapterState: ChapterState_Doing CurTaskList: 101 }. The doubled braces are format's way
    // to write single ones.
    static void SetProgress(std::string_view state, std::string more = {}) {
        Push<S2C_DressTaskInfo>(CMD_DressTaskInfo,
                                fmt::format("TaskInfo {{ CurChapterId: 1 CurChapterState: {} {} }}", state, more));
    }

private:
    DressTaskMediator _mediator;
};

// Read anew at each call, so it shows a change that the client made itself as well as one that was
// pushed.
EDressTaskChapterState State() {
    return GameData::Instance().GetDressTaskInfo()->taskinfo().curchapterstate();
}

TEST_F(Chapter, HomeResumesAChapterThatWaitsForItsReveal) {
    SetProgress("ChapterState_Reveal");
    OpenHome();
    StepSeconds(0.5f);
    EXPECT_TRUE(IsOpen(EUIFormType::UIChapterReveal));
}

TEST_F(Chapter, HomeOpensNothingForAChapterAtWork) {
    SetProgress("ChapterState_Doing", "CurTaskList: 101");
    OpenHome();
    StepSeconds(0.5f);
    // The main screen still has the focus, which rules out any popup and not just those of a
    // chapter.
    EXPECT_TRUE(UiMgr::IsFocusOnMainUI());
}

TEST_F(Chapter, HomeOffersAWaitingRewardOnceAndItsCloseClaimsIt) {
    SetProgress("ChapterState_CanGetReward");
    OpenHome();
    StepSeconds(0.5f);
    ASSERT_TRUE(IsOpen(EUIFormType::UIChapterFinishReward));
    // Held to compare by identity later: a popup that was closed and opened again would be another
    // form, even though it looked the same.
    const Ref<UGuiForm> first = UIExtension::GetUIForm(EUIFormType::UIChapterFinishReward);
    // A second call, as a reveal's end or a new visit of home makes, keeps the popup that is up.
    EXPECT_TRUE(GTaskMgr::GetCurChapterReward());
    StepSeconds(0.5f);
    EXPECT_EQ(UIExtension::GetUIForm(EUIFormType::UIChapterFinishReward), first);
    EXPECT_TRUE(first->IsOpen());

    // The player has no way to lose the reward by dismissing the popup, as closing it is what
    // sends the claim.
    UIExtension::CloseUIForm(*first);
    Step(2);
    EXPECT_FALSE(UIExtension::IsExist(EUIFormType::UIChapterFinishReward)) << "nor one more behind it";
    EXPECT_EQ(Sent(CMD_DressChapterFinish), 1);
    // Input waits behind the loading cover until the server answers. A refusal has to lift it too,
    // or the player would be stuck.
    EXPECT_TRUE(UiMgr::IsLoading());
    Push<S2C_DressChapterFinish>(CMD_DressChapterFinish, "ErrCode: Server_Error ChapterId: 1");
    EXPECT_FALSE(UiMgr::IsLoading());
    EXPECT_EQ(State(), ChapterState_CanGetReward) << "a refused claim waits for the next visit";

    SetProgress("ChapterState_Doing");
    // With the chapter at work there is no reward to offer, and the call says so by returning
    // false.
    EXPECT_FALSE(GTaskMgr::GetCurChapterReward());
}

TEST_F(Chapter, TheRevealGoesOnToTheRewardWithoutAnEndPlot) {
    // The row differs from the usual one in what matters here, an EndPlotId of 0. The table is
    // written before Reboot so that the new start reads it, and the progress is pushed after that.
    WriteAsset(TablePath("TbDressTaskChapter"),
               FillRows("TbDressTaskChapter", R"([{"Id": 1, "FirstTaskGroup": 1, "ChapterType": 3, "ModelId": 1,
                   "InitShowModel": true, "StudioId": 1, "RewardCounter": {"Exp": 0, "Diamond": 50, "Coin": 0, "Live": 0},
                   "RewardGoods": [{"Id": 100301, "Value": 1}], "StartPlotId": 1, "EndPlotId": 0}])"));
    Reboot();
    SetProgress("ChapterState_Reveal");
    GTaskMgr::ChapterRevealEnd();
    // The state moves at once, before any stepping, while the popup needs time to appear.
    EXPECT_EQ(State(), ChapterState_CanGetReward);
    StepSeconds(0.5f);
    EXPECT_TRUE(IsOpen(EUIFormType::UIChapterFinishReward));
}

// The counterpart with the normal table, where chapter 1 has an end plot. The reward must then
// wait until that plot is over.
TEST_F(Chapter, TheRevealGoesOnToTheEndPlot) {
    OpenHome();
    SetProgress("ChapterState_Reveal");
    GTaskMgr::ChapterRevealEnd();
    EXPECT_EQ(State(), ChapterState_EndPlot);
    StepSeconds(0.5f);
    EXPECT_TRUE(IsOpen(EUIFormType::UIPlot));
    EXPECT_FALSE(IsOpen(EUIFormType::UIChapterFinishReward));
}

TEST_F(Chapter, AFinishedTaskBringsThePanelBackOrTheReveal) {
    OpenHome();
    SetProgress("ChapterState_Doing", "CurTaskList: 101");
    Push<S2C_DressTaskFinish>(CMD_DressTaskFinish, "ErrCode: Param_Error TaskId: 101");
    StepSeconds(0.5f);
    EXPECT_TRUE(IsOpen(EUIFormType::UITaskPanel)) << "a refusal must not leave home without its screen";
    // Closed so that the next check sees a panel that the next reply opened and not the one from
    // before.
    UIExtension::CloseUIForm(EUIFormType::UITaskPanel);

    Push<S2C_DressTaskFinish>(CMD_DressTaskFinish, "TaskId: 101 SelectAccId: 7");
    StepSeconds(0.5f);
    EXPECT_TRUE(IsOpen(EUIFormType::UITaskPanel));
    UIExtension::CloseUIForm(EUIFormType::UITaskPanel);

    // The new progress comes before the reply, because handling the reply looks at the chapter's
    // state: still at work brings the panel back, waiting for the reveal opens the reveal instead.
    SetProgress("ChapterState_Reveal", "FinishTaskList: [101, 102]");
    Push<S2C_DressTaskFinish>(CMD_DressTaskFinish, "TaskId: 102");
    StepSeconds(0.5f);
    EXPECT_FALSE(IsOpen(EUIFormType::UITaskPanel));
    EXPECT_TRUE(IsOpen(EUIFormType::UIChapterReveal));
}

TEST_F(Chapter, TheNextChaptersCardUnlocksNowOrWhenHomeIsFree) {
    // The progress already stands at chapter 2 when the claim of chapter 1 is answered. That
    // difference tells that a new chapter was unlocked and its card is due.
    Push<S2C_DressTaskInfo>(CMD_DressTaskInfo, "TaskInfo { CurChapterId: 2 CurChapterState: ChapterState_Doing }");
    OpenHome();
    Push<S2C_DressChapterFinish>(CMD_DressChapterFinish, "ChapterId: 1");
    StepSeconds(0.5f);
    ASSERT_TRUE(IsOpen(EUIFormType::UIStory));
    EXPECT_EQ(TextAt("Content/2/Card/Play/Go/Label"), "New story!");
    UIExtension::CloseUIForm(EUIFormType::UIStory);

    // Behind another screen the card waits for the chain.
    Open(EUIFormType::UITaskPanel);
    Push<S2C_DressChapterFinish>(CMD_DressChapterFinish, "ChapterId: 1");
    StepSeconds(0.5f);
    EXPECT_FALSE(IsOpen(EUIFormType::UIStory));
    UIExtension::CloseUIForm(EUIFormType::UITaskPanel);
    // Runs home's chain of automatic popups by hand. The card that was put off earlier has to come
    // out of it now that nothing covers home.
    UIMainAutoOpenMgr::Instance().CheckAutoOpenDlg();
    StepSeconds(0.5f);
    EXPECT_TRUE(IsOpen(EUIFormType::UIStory));

    // The last chapter claimed leaves the same chapter current: no card to show.
    UIExtension::CloseUIForm(EUIFormType::UIStory);
    Push<S2C_DressChapterFinish>(CMD_DressChapterFinish, "ChapterId: 2");
    StepSeconds(0.5f);
    EXPECT_FALSE(IsOpen(EUIFormType::UIStory));
}

TEST_F(Chapter, TheStoryListShowsCardsInOrderWithTheirStates) {
    Push<S2C_DressTaskInfo>(CMD_DressTaskInfo, "TaskInfo { CurChapterId: 2 CurChapterState: ChapterState_Doing "
                                               "FinishChapterList: 1 }");
    int played = 0;
    // The 0 asks for no unlocking card, unlike the 2 in the gliding test. The callback counts, so
    // that closing the list can be shown to call it exactly once.
    const Ref<UGuiForm> story = Open(EUIFormType::UIStory, UIStoryOpenData{0, [&] { ++played; }});
    ASSERT_TRUE(story);
    const Ref<Node> content = NodeAt("UIStory(Clone)/List/Viewport/Content");
    // A card for every chapter's story, and the card of what is to come after the last.
    const int stories = static_cast<int>(TableMgr::Table().TbStory().DataList().size());
    // Counted from the table, so adding a story does not break the test. The extra child is the
    // closing card, which sits at the index equal to the number of stories.
    ASSERT_EQ(content->ChildCount(), stories + 1);
    EXPECT_EQ(content->Child(0)->Name(), "1");
    EXPECT_EQ(TextAt("Content/3/Card/Title/Label"), "Dressed for the Fair");
    // One card in each state: chapter 1 is finished and can be reviewed, chapter 2 is current and
    // can be played, chapter 3 is still locked.
    EXPECT_TRUE(Scene::Find("Content/1/Card/Review"));
    EXPECT_TRUE(Scene::Find("Content/2/Card/Play"));
    EXPECT_TRUE(Scene::Find("Content/3/Card/Lock"));
    const GTaskMgr::ChapterProgress progress = GTaskMgr::GetChapterTaskFinishPercent();
    EXPECT_EQ(TextAt("Content/2/Card/Play/Bar/Label"), fmt::format("{}/{}", progress.finishCnt, progress.totalCnt));
    EXPECT_EQ(content->Child(stories)->FindDescendant("Title/Label")->GetComponent<Text>()->GetText(),
              "To be continued…");
    // The closing card belongs to no chapter and so has no part number.
    EXPECT_FALSE(content->Child(stories)->FindDescendant("Part"));

    // A locked card answers a tap with a toast and leaves the list open, which the close below
    // depends on.
    Tap("Content/3/Card/Picture");
    Step();
    EXPECT_TRUE(Scene::Find("UIToast/Content/Line"));
    Tap("UIStory(Clone)/Top/Close");
    Step();
    EXPECT_EQ(played, 1);
    EXPECT_FALSE(IsOpen(EUIFormType::UIStory));
}

TEST_F(Chapter, TheTaskButtonTakesThePointerAwayWithItWhenItOpensThePanel) {
    ReachLevel(2);
    Push<S2C_DressTaskInfo>(CMD_DressTaskInfo, "TaskInfo { CurChapterId: 1 CurChapterState: ChapterState_Doing "
                                               "CurTaskList: [101, 102] }");
    OpenHome();
    // The guide is opened with the path of the task button, so its hand points at the very button
    // that is tapped next.
    ASSERT_TRUE(Open(EUIFormType::UnlockFeatureGuide,
                     UnlockFeatureGuide::Data{UIMainFunc::EntryPath(EGameFuncType::Task), EGameFuncType::Task}));
    Tap("Buttons/Task/Button_Task");
    StepSeconds(1);
    EXPECT_TRUE(IsOpen(EUIFormType::UITaskPanel));
    EXPECT_FALSE(UIExtension::IsExist(EUIFormType::UnlockFeatureGuide)) << "no hand is left pointing over the panel";
}

TEST_F(Chapter, TheListGlidesFromThePreviousCardToTheOneThatUnlocks) {
    Push<S2C_DressTaskInfo>(CMD_DressTaskInfo, "TaskInfo { CurChapterId: 2 CurChapterState: ChapterState_Doing "
                                               "FinishChapterList: 1 }");
    Open(EUIFormType::UIStory, UIStoryOpenData{2, {}});
    const Ref<Node> content = NodeAt("UIStory(Clone)/List/Viewport/Content");
    // The height is measured and not written down, so the test survives a new layout. It is also
    // the distance to scroll: moving up by one card brings chapter 2's to the top. The check that
    // it is above 0 keeps a list without layout from passing.
    const float card = NodeAt("Content/1")->Size().y;
    ASSERT_GT(card, 0);
    // How far the list has scrolled from its top: from chapter 1's card it glides on.
    StepSeconds(0.7f);
    EXPECT_NEAR(content->AnchoredPosition().y, card, 1) << "chapter 2's card at the top";
    // A long wait after the glide is over, to catch anything that would scroll the list back or
    // further.
    StepSeconds(4);
    EXPECT_NEAR(content->AnchoredPosition().y, card, 1) << "and it stays there";
}

TEST_F(Chapter, AChapterWaitingForItsStartPlotPlaysItAtHomeAndItsEndSetsTheWorkGoing) {
    // The first chapter's start plot would also start the compulsory guide, which has no mask here.
    NewUserGuideManager::Instance().SetGuideEnable(false);
    SetProgress("ChapterState_StartPlot");
    // Counts the finish of plot 1 alone. Another plot adds 0, and a finish reported twice would
    // give 2.
    int finished = 0;
    GameEvent::AddEventListener(Events::PlotPlayFinish, Owner::Run(), [&](int plot) { finished += plot == 1; });
    OpenHome();
    StepSeconds(0.5f);
    ASSERT_TRUE(IsOpen(EUIFormType::UIPlot));
    // Each scene of the chapter's start plot ends as though it had been played through.
    for (int scene = 0; scene < 12 && IsOpen(EUIFormType::UIPlot); ++scene) {
        // There may be no scene at this moment, as between two of them, and then the round just
        // waits. The loop stops at twelve rounds, so a plot that never ends fails the check below
        // instead of hanging the test.
        if (const Ref<PlotSceneBase> shown =
                UIExtension::GetUIForm<UIPlot>(EUIFormType::UIPlot)->Player()->CurrentPlotScene())
            shown->OnPlotSceneFinished();
        StepSeconds(1.2f);
    }
    EXPECT_FALSE(IsOpen(EUIFormType::UIPlot));
    EXPECT_EQ(finished, 1);
    // No server message was pushed after the start plot, so the client itself moved the chapter on
    // when the plot ended.
    EXPECT_EQ(State(), ChapterState_Doing);
}

TEST_F(Chapter, AShortageWithNoLevelLeftTakesThePanelAwayAndBringsHomeBack) {
    // Every level is won, and task 101 costs more coins than the player holds.
    ReachLevel(60, "LastFinishedLevelId: 60");
    SetCounters("Coin: 10");
    SetProgress("ChapterState_Doing", "CurTaskList: 101");
    // The group is kept from before the panel opens, because its alpha shows whether home is
    // hidden or back.
    const Ref<CanvasGroup> home = OpenHome()->CanvasGroup();
    Open(EUIFormType::UITaskPanel);
    Settle();
    ASSERT_EQ(home->Alpha(), 0) << "the panel hides the main screen";
    Tap("Missions/101/Body/Face");
    Settle();
    ASSERT_TRUE(IsOpen(EUIFormType::UIMoreCoin));
    Tap("Panel/Play");
    StepSeconds(1);
    EXPECT_FALSE(IsOpen(EUIFormType::UITaskPanel));
    EXPECT_TRUE(Scene::Find("UIToast/Content/Line")) << "the player is told that no level is left";
    EXPECT_EQ(home->Alpha(), 1);
    // Visible is not enough: home must take taps again as well, or the player would see it and be
    // unable to use it.
    EXPECT_TRUE(home->BlocksRaycasts());
    // The task was never paid for, so no request to finish it may have gone out.
    EXPECT_EQ(Sent(CMD_DressTaskFinish), 0);
}

TEST_F(Chapter, ATapWhoseCoinFlightCannotStartGoesOnAtOnce) {
    SetProgress("ChapterState_Doing", "CurTaskList: 101");
    OpenHome();
    const Ref<UGuiForm> panel = Open(EUIFormType::UITaskPanel);
    Settle();
    // The flight has nowhere to land.
    NodeAt("UITaskPanel(Clone)/Top/Coins/Icon")->Destroy();
    Step();
    Tap("Missions/101/Body/Face");
    // Checked right after the tap with no stepping between, since there is no flight to wait for.
    EXPECT_FALSE(panel->IsOpen()) << "the task goes on without its flight";
    EXPECT_FALSE(Scene::Find("UITaskPanel(Clone)/AnimMask")) << "and nothing is left blocking the screen";
}

} // namespace
} // namespace Testing

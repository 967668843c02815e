// The gallery: which page it opens on, what a page shows and pays, pictures that are handed out again, and the large
// view with and without its snapshot.

#include "Support/GameLogic/HomeTest.h"

#include "GameBase/GameEvent.h"
#include "GameLogic/Camera/CameraHelper.h"
#include "GameLogic/Collection/Gallery/UIGallery.h"
#include "GameLogic/Collection/Gallery/UIGalleryShow.h"
#include "GameLogic/Passes/SeasonPass/PassActiveBubble.h"
#include "GameLogic/Screw/Rope/PaintGrid.h"
#include "GameLogic/Screw/Rope/RopeCommon.h"
#include "GameLogic/Screw/Rope/ScreenshotManager.h"
#include "GameProto/GenConfig/TbScrewLevel.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/RecyclableScrollRect.h"

namespace Testing {
namespace {

// Drives the gallery from levels won and gallery states pushed as server messages, then reads the
// page, the pictures and the popups that result. Snapshots are written to disk before the gallery
// opens, since the pictures are filled from these files. Several tests refresh the form a few
// times before they tap, because its cells are bound again rather than made anew, and a handler
// added at each binding would answer one tap several times. The fixture records each form that
// opens, which lets a test count openings and not just see the last state. The bubble's test at
// the end runs on a single node.
constexpr std::string_view Form = "UIGallery(Clone)/Panel";

/// The shipped levels: ten a page from level 1, with the intro levels in none.
class GalleryScreen : public HomeTest {
protected:
    /// `won` levels won; the gallery state as the server would send it, in text.
    static void Progress(int won, const std::string& gallery = {}) {
        // With 3 levels won the player stands at level 4. An empty gallery text sends no message
        // at all, so whatever the client held before stays in force.
        ReachLevel(won + 1, fmt::format("LevelMax: {}", won));
        if (!gallery.empty())
            Push<S2C_GalleryUpdate>(CMD_GalleryUpdate, gallery);
    }

    Ref<UIGallery> OpenGallery() {
        const auto gallery = Open<UIGallery>(EUIFormType::UIGallery);
        EXPECT_TRUE(gallery) << "the gallery did not open";
        return gallery;
    }

    // The scene's order of components says nothing about levels, so the pictures are sorted by
    // level ID. On page 1, index 0 is then level 1, and index 2 is level 3.
    static std::vector<Ref<GalleryPaintItem>> Pictures() {
        std::vector<Ref<GalleryPaintItem>> shown = Scene::FindComponents<GalleryPaintItem>();
        std::ranges::sort(shown, {}, [](const Ref<GalleryPaintItem>& item) { return item->Level()->ID; });
        return shown;
    }

    // Taps at the node's place on the screen instead of calling a handler, so a node that is
    // covered or does not take input fails the test.
    void TapNode(const Node& node) { TapAt(CameraHelper::GetScreenPosition_2D(node)); }

    // The cast lets the count be compared with plain int literals.
    int Opened(EUIFormType form) const { return static_cast<int>(std::ranges::count(opened, form)); }

    std::vector<EUIFormType> opened;

    // Listens from the start of each test, so the record covers every opening that follows.
    GalleryScreen() {
        GameEvent::AddEventListener(Events::UGUIFormOpen, Owner::Run(),
                                    [this](EUIFormType form) { opened.push_back(form); });
    }
};

// Each page holds ten levels: 12 won levels complete page 1 and put two pictures on page 2. A page
// that can pay goes before one that is unfinished, which is why the same 12 levels lead to page 1
// or to page 2, depending on the claim.
TEST_F(GalleryScreen, OpensAtAPageToClaimElseAtTheFirstToFinishElseAtTheLast) {
    struct Case {
        int won;
        std::string gallery;
        int page;
    };
    const std::string firstClaimed = "Rows { PageIndex: 1 status: RewardState_Claimed }";
    for (const auto& [won, gallery, page] : std::vector<Case>{
             {3, "", 1},
             {12, "", 1},           // page 1 is complete and has not paid
             {12, firstClaimed, 2}, // so page 2 is the one to finish
             {10, "Rows { PageIndex: 1 status: RewardState_NotClaim }", 1},
             {10'000, "", 1}, // everything won, nothing claimed: the first page pays first
         }) {
        // Progress sends nothing for an empty text, and the state of the case before would stay. A
        // row for page 99, which none of the cases looks at, makes sure that a message goes out
        // each time.
        Progress(won, gallery.empty() ? "Rows { PageIndex: 99 }" : gallery);
        const Ref<UIGallery> form = OpenGallery();
        EXPECT_EQ(form->PageIndex(), page) << won << " won, " << gallery;
        // The page is picked when the form opens, so it must be closed and settled before the next
        // case sets its progress.
        UIExtension::CloseUIForm(EUIFormType::UIGallery);
        Settle();
    }
}

TEST_F(GalleryScreen, APageShowsItsProgressAndPreviewsItsRewardForTwoSeconds) {
    Progress(3);
    OpenGallery();
    EXPECT_EQ(TextAt(fmt::format("{}/Bottom/Progress/Label", Form)), "3/10");
    // The bar's fill is the share of the page: 3 of 10 levels give 0.3.
    EXPECT_FLOAT_EQ(NodeAt(fmt::format("{}/Bottom/Progress/Fill", Form))->GetComponent<Image>()->FillAmount(), 0.3f);
    EXPECT_FALSE(IsShown(fmt::format("{}/Bottom/Glow", Form)));

    // The same button claims on a complete page, as a later test shows. Here it must open the
    // bubble and send nothing.
    Tap(fmt::format("{}/Bottom/Reward", Form));
    EXPECT_EQ(Sent(CMD_ClaimGalleryReward), 0) << "an incomplete page only shows what it will pay";
    EXPECT_TRUE(IsShown(fmt::format("{}/Bubble/Body", Form)));
    EXPECT_EQ(NodeAt(fmt::format("{}/Bubble/Body", Form))->SizeDelta().x, 300)
        << "two rewards: 30 diamonds and unlimited lives";
    // The two checks stand on either side of the two seconds: still shown after 1.8, gone after
    // 2.1.
    StepSeconds(1.8f);
    EXPECT_TRUE(IsShown(fmt::format("{}/Bubble/Body", Form)));
    StepSeconds(0.3f);
    EXPECT_FALSE(IsShown(fmt::format("{}/Bubble/Body", Form)));
}

TEST_F(GalleryScreen, AWonPictureShowsItsSnapshotAndALockedOneOnlySaysSo) {
    // A picture's list cell binds its button once: after many rebinds, one tap opens one large view.
    ScreenshotManager::Instance().StartShot(1, 1);
    // Waits until the snapshot is written; otherwise the gallery might open before the file exists
    // and show level 1 without its picture.
    ScreenshotManager::Instance().FinishWriting();
    // Levels 1 and 2 are won, but only level 1 has a snapshot and a date. Level 3 is the first
    // that is locked. The three pictures tapped or checked below thus stand for three different
    // states.
    Progress(2, R"(Rows { PageIndex: 1 status: RewardState_NotClaim Paints { LevelId: 1 Date: "2026.12.01" } })");
    const Ref<UIGallery> form = OpenGallery();
    for (int round = 0; round < 4; ++round) {
        form->Refresh();
        Step();
    }
    const std::vector<Ref<GalleryPaintItem>> pictures = Pictures();
    // Fatal, because the lines below index the list.
    ASSERT_GE(pictures.size(), 4U);
    const auto pictureOf = [](const Ref<GalleryPaintItem>& item) {
        return item->GetNode().Find("Picture")->GetComponent<RawImage>();
    };
    // Being won and having a snapshot are separate: level 2 is unlocked although its picture stays
    // switched off.
    EXPECT_TRUE(pictureOf(pictures[0])->Enabled());
    EXPECT_FALSE(pictureOf(pictures[1])->Enabled()) << "level 2 is won but has no snapshot file";
    EXPECT_TRUE(pictures[1]->IsUnlock());
    EXPECT_FALSE(pictures[2]->IsUnlock());
    EXPECT_TRUE(pictures[2]->GetNode().Find("Locked")->ActiveInHierarchy());

    // A locked picture answers with a toast and must not open the large view.
    TapNode(pictures[2]->GetNode());
    Settle();
    EXPECT_EQ(TextAt("UIToast/Content/Line"), "Locked");
    EXPECT_EQ(Opened(EUIFormType::UIGalleryShow), 0);

    TapNode(pictures[0]->GetNode());
    Settle();
    EXPECT_EQ(Opened(EUIFormType::UIGalleryShow), 1);
    // The date comes from the Paints row pushed above and not from the file, which has just been
    // written.
    EXPECT_EQ(TextAt("UIGalleryShow(Clone)/Panel/Plate/Lines/Date/Value"), "2026.12.01");
    EXPECT_TRUE(IsShown("UIGalleryShow(Clone)/Panel/Frame/Picture"));
    EXPECT_FALSE(IsShown("UIGalleryShow(Clone)/Panel/Frame/Grid"));
    Tap("UIGalleryShow(Clone)/Panel/Close");
    Settle();
    // A second opening caused by the same tap could wait until the first view is closed. Settling
    // twice gives it time to appear, and the count of openings below would then be 2.
    Settle();
    EXPECT_FALSE(IsOpen(EUIFormType::UIGalleryShow)) << "no second opening waits in the queue";
    EXPECT_EQ(Opened(EUIFormType::UIGalleryShow), 1);
}

TEST_F(GalleryScreen, TheLargeViewStitchesAPictureWhoseSnapshotIsMissing) {
    // No snapshot is made in this test, so the large view has to fall back on the grid and hide
    // the picture.
    Progress(2);
    Open(EUIFormType::UIGalleryShow, UIGalleryShow::Data{.level = 2, .dataStr = "2026.12.02"});
    EXPECT_FALSE(IsShown("UIGalleryShow(Clone)/Panel/Frame/Picture"));
    const Ref<PaintGrid> grid = NodeAt("UIGalleryShow(Clone)/Panel/Frame/Grid")->GetComponent<PaintGrid>();
    int stitched = 0;
    for (int row = 0; row < PsdExportData::Rows; ++row) {
        // Each comparison adds 0 or 1, so the sum is the number of cells that have a stitch
        // colour.
        for (int column = 0; column < PsdExportData::Columns; ++column)
            stitched += grid->Cells().At(column, row).stitch != ColorIndex::Unknown;
    }
    EXPECT_GT(stitched, 100) << "the strawberry's regions are stitched";

    // The view with data must be gone first, or the check below would see that one as open.
    UIExtension::CloseUIForm(EUIFormType::UIGalleryShow);
    Settle();
    Open(EUIFormType::UIGalleryShow);
    EXPECT_FALSE(IsOpen(EUIFormType::UIGalleryShow)) << "without data it closes at once";
}

TEST_F(GalleryScreen, ATabHandedOutAgainAsksOnceATap) {
    // Ten won levels complete page 1, which is what allows the tab of page 2 to be entered.
    Progress(10);
    const Ref<UIGallery> form = OpenGallery();
    int asked = 0;
    GameEvent::AddEventListener(Events::UIFreshGalleryEvent, Owner::Run(), [&asked](int) { ++asked; });
    for (int round = 0; round < 4; ++round) {
        form->Refresh();
        Step();
    }
    const std::vector<Ref<GalleryLayerItem>> tabs = Scene::FindComponents<GalleryLayerItem>();
    const auto second = std::ranges::find(tabs, 2, &GalleryLayerItem::PageIndex);
    // Checked before the iterator is used: the end of the list must not be dereferenced.
    ASSERT_NE(second, tabs.end());
    TapNode((*second)->GetNode());
    // Four more bindings and one tap give one event. Five would mean that each binding had added a
    // handler of its own.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(form->PageIndex(), 2);
}

TEST_F(GalleryScreen, TheListsAreBuiltOnceAnOpeningAndAnewAfterAClose) {
    Progress(10);
    const Ref<UIGallery> form = OpenGallery();
    const Ref<GalleryLayerLayout> tabs = Scene::FindComponent<GalleryLayerLayout>();
    const Ref<GalleryPaintLayout> pictures = Scene::FindComponent<GalleryPaintLayout>();
    ASSERT_TRUE(tabs && pictures);
    EXPECT_TRUE(tabs->IsInit() && pictures->IsInit());
    const std::vector<Ref<GalleryLayerItem>> shown = Scene::FindComponents<GalleryLayerItem>();
    form->Refresh();
    Step();
    // Compares the references and not the contents, so equal means the very same tab objects, in
    // the same order.
    EXPECT_EQ(Scene::FindComponents<GalleryLayerItem>(), shown) << "within an opening the tabs are only bound again";
    UIExtension::CloseUIForm(EUIFormType::UIGallery);
    Settle();
    // The layouts outlive the closed form but give up their built state. If they kept it, the next
    // opening would take the old lists as ready and not build its own.
    EXPECT_FALSE(tabs->IsInit() || pictures->IsInit());
    OpenGallery();
    EXPECT_TRUE(tabs->IsInit() && pictures->IsInit());
}

TEST_F(GalleryScreen, ThePageAfterAnUnfinishedOneStaysShut) {
    Progress(5);
    const Ref<UIGallery> form = OpenGallery();
    // The event asks the form for a page, as a tap on a tab does. Page 2 is refused because only 5
    // of the first page's 10 levels are won.
    GameEvent::Send(Events::UIFreshGalleryEvent, 2);
    Settle();
    EXPECT_EQ(form->PageIndex(), 1);
    EXPECT_EQ(TextAt("UIToast/Content/Line"), "Finish every picture of page 1 first");
    // Pages count from 1, so a request for page 0 changes nothing.
    GameEvent::Send(Events::UIFreshGalleryEvent, 0);
    EXPECT_EQ(form->PageIndex(), 1);

    Progress(10);
    GameEvent::Send(Events::UIFreshGalleryEvent, 1);
    EXPECT_EQ(form->PageIndex(), 1) << "the form reads the levels won when it opens";
    UIExtension::CloseUIForm(EUIFormType::UIGallery);
    Settle();
    // Only now does the form know of the ten levels. It may again open on page 1, which has not
    // paid, and the request for page 2 then goes through. Levels 11 to 20 are all unwon, hence
    // 0/10.
    const Ref<UIGallery> again = OpenGallery();
    GameEvent::Send(Events::UIFreshGalleryEvent, 2);
    Settle();
    EXPECT_EQ(again->PageIndex(), 2);
    EXPECT_EQ(TextAt(fmt::format("{}/Bottom/Progress/Label", Form)), "0/10");
}

TEST_F(GalleryScreen, ACompletePageIsClaimedOnceAndThenShowsAsClaimed) {
    // Ten levels and an unclaimed row make page 1 ready to pay, which the glow at the button and
    // the red dot on its tab both show.
    Progress(10, "Rows { PageIndex: 1 status: RewardState_NotClaim }");
    OpenGallery();
    EXPECT_TRUE(IsShown(fmt::format("{}/Bottom/Glow", Form)));
    EXPECT_TRUE(IsShown(fmt::format("{}/Tabs/Viewport/Content/Tab/RedDot", Form)));
    Tap(fmt::format("{}/Bottom/Reward", Form));
    EXPECT_EQ(Sent(CMD_ClaimGalleryReward), 1);

    Push<S2C_ClaimGalleryReward>(CMD_ClaimGalleryReward, "ErrCode: ClaimGalleryRewardFaild PageIndex: 1");
    Settle();
    EXPECT_FALSE(IsOpen(EUIFormType::UISimpleReward)) << "a refused claim shows nothing";

    // The new state comes before the reply. The client knows by then that the page is claimed, yet
    // it leaves the button alone while the reward popup is open.
    Push<S2C_GalleryUpdate>(CMD_GalleryUpdate, "Rows { PageIndex: 1 status: RewardState_Claimed }");
    Push<S2C_ClaimGalleryReward>(CMD_ClaimGalleryReward, "PageIndex: 1 Reward { Counter { Diamond: 50 } }");
    Settle();
    EXPECT_TRUE(IsOpen(EUIFormType::UISimpleReward));
    EXPECT_TRUE(IsShown(fmt::format("{}/Bottom/Reward", Form))) << "the page changes once the popup is closed";
    UIExtension::CloseUIForm(EUIFormType::UISimpleReward);
    // The change to the claimed look takes some time after the popup has closed, so the test steps
    // 1.5 seconds before it looks.
    StepSeconds(1.5f);
    EXPECT_FALSE(IsShown(fmt::format("{}/Bottom/Reward", Form)));
    EXPECT_FALSE(IsShown(fmt::format("{}/Tabs/Viewport/Content/Tab/RedDot", Form)));
}

TEST_F(GalleryScreen, EveryWonSnapshotShowsInTheFirstFrameAndStaysOverARefresh) {
    // Six levels all fit on page 1, so every snapshot can be on show at once.
    constexpr int Won = 6;
    for (int level = 1; level <= Won; ++level)
        ScreenshotManager::Instance().StartShot(level, level);
    ScreenshotManager::Instance().FinishWriting();
    Progress(Won);
    const auto shownSnapshots = [] {
        return std::ranges::count_if(Pictures(),
                                     [](const Ref<GalleryPaintItem>& item) { return bool(item->Snapshot()); });
    };
    // Opened directly and stepped by a single frame, not through OpenGallery, so that what is
    // counted is the form's first frame.
    UIExtension::OpenUIForm(EUIFormType::UIGallery);
    Step();
    EXPECT_EQ(shownSnapshots(), Won) << "the gallery's first frame shows what is won, read ahead or not";
    const Ref<UIGallery> form = Scene::FindComponent<UIGallery>();
    ASSERT_TRUE(form);
    const TexturePtr first = Pictures().front()->Snapshot();
    form->Refresh();
    // No frame is stepped between the refresh and the count: a list that reloaded its pictures
    // over the next frames would flicker and fail here.
    EXPECT_EQ(shownSnapshots(), Won) << "a rebuilt list shows at once what it showed";
    // The same texture object, not just an equal picture: the refresh has not loaded the file
    // again.
    EXPECT_EQ(Pictures().front()->Snapshot(), first);
}

TEST_F(GalleryScreen, AClosedGalleryHoldsNoPicture) {
    ScreenshotManager::Instance().StartShot(1, 1);
    ScreenshotManager::Instance().FinishWriting();
    Progress(1);
    OpenGallery();
    // Without pictures on show the loop below would have nothing to prove.
    ASSERT_FALSE(Pictures().empty());
    UIExtension::CloseUIForm(EUIFormType::UIGallery);
    Settle();
    for (const Ref<RawImage>& picture : Scene::FindComponents<RawImage>(Inactive::Include))
        EXPECT_EQ(picture->Texture(), nullptr) << picture->GetNode().Path();
}

class ActiveBubble : public UiTest {};

TEST_F(ActiveBubble, GrowsWithItsRewardsAndHidesOnceAfterTheLastShow) {
    const Ref<PassActiveBubble> bubble =
        BuildUi(R"(<Node use="Pass/ActiveBubble"/>)")->GetComponent<PassActiveBubble>();
    const RewardItem coins{.type = RewardType::Coin, .cnt = 100};
    const RewardItem tool{.type = RewardType::Goods, .id = 100101, .cnt = 2};
    const Ref<Node> body = bubble->GetNode().Find("Body");
    for (const auto& [rewards, width] : std::vector<std::pair<std::vector<RewardItem>, float>>{
             {{coins}, 300}, {{coins, tool}, 300}, {{coins, tool, coins}, 400}, {{coins, tool, coins, tool}, 500}}) {
        // The body is 100 wide for each reward plus 100, but no less than 300: one and two rewards
        // give 300, three give 400 and four give 500.
        bubble->SetRewards(rewards);
        EXPECT_EQ(body->SizeDelta().x, width) << rewards.size() << " rewards";
    }
    // The bubble held four rewards a moment ago, so this also shows that the places no longer
    // needed are hidden.
    bubble->SetRewards({tool});
    bubble->ShowAtWorldPos({300, 400}, 2);
    EXPECT_TRUE(body->Find("Content/Reward1")->ActiveSelf());
    EXPECT_FALSE(body->Find("Content/Reward2")->ActiveSelf());
    EXPECT_EQ(TextAt("Content/Reward1/Count"), "+2");
    EXPECT_TRUE(bubble->GetNode().ActiveSelf());
    EXPECT_EQ(bubble->GetNode().Position(), Vec2(300, 400));
    StepSeconds(1.5f);
    // Shown again at 1.5 seconds for another 2, so the hide moves from 2 to 3.5. The bubble is
    // still there at 2.5 and gone at 3.7.
    bubble->ShowAtWorldPos({300, 400}, 2);
    StepSeconds(1);
    EXPECT_TRUE(bubble->GetNode().ActiveSelf()) << "a second show puts the hide off";
    StepSeconds(1.2f);
    EXPECT_FALSE(bubble->GetNode().ActiveSelf());

    bubble->ShowAtWorldPos({0, 0}, 1);
    // Hiding at once must also cancel the hide due after 1 second. Left alive, it would fall into
    // the next show, which lasts 3 seconds and is checked at 1.5.
    bubble->HideImmediate();
    EXPECT_FALSE(bubble->GetNode().ActiveSelf());
    bubble->ShowAtWorldPos({0, 0}, 3);
    StepSeconds(1.5f);
    EXPECT_TRUE(bubble->GetNode().ActiveSelf()) << "the hide that was cancelled does not come";
}

} // namespace
} // namespace Testing

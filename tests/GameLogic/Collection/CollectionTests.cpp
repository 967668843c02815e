// The collection book: the tab and series it opens at, blocks as high as their rows, a claim and the close button it
// locks, the way on to the next reward, and a book that is closed and opened again.

#include "Support/GameLogic/HomeTest.h"

#include "GameLogic/Collection/Book/UICollection.h"
#include "GameLogic/Data/UIEventArgs.h"
#include "GameLogic/Guide/NewUserGuideManager.h"
#include "Platform/Core/Files.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Ui/RecyclableScrollRect.h"
#include "Support/GameLogic/LocalServerTest.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace Testing {
namespace {

using testing::ElementsAre;

// Plays the collection book against tables and server messages that the tests make up. The fixture
// writes a small goods and a small collection table, restarts the game on them and brings the
// player to level 15. A test then pushes which items are owned, opens the book and reads what the
// scene shows. A granted claim is played as press, status update, reply, in that order, and time
// moves by hand through Step, StepSeconds and Settle. The test at the end does without tables and
// server, and checks the scale of a bare node on three screens.
constexpr std::string_view Panel = "UICollection(Clone)/Panel";

/// Three tabs: the tools in three series (seven items, one, seven), the keepsakes, and a tab whose only row is
/// disabled.
class CollectionBook : public HomeTest {
protected:
    CollectionBook() {
        std::string rows;
        // Each entry is goods: the made-up ones are copies of the coil.
        nlohmann::json goods = nlohmann::json::parse(ReadFile(BuildFolder() / "assets" / TablePath("TbGoods")));
        // A copy, not a reference: push_back below may move the array's entries, and a reference
        // to the coil would then dangle. The shipped goods table must hold item 100101, since the
        // search result is dereferenced as it is.
        const nlohmann::json coil =
            *std::ranges::find_if(goods, [](const auto& each) { return each.at("Id") == 100101; });
        // Adds a row to the collection table and, where the goods table lacks the item, a goods
        // entry as well. An id that is already there, such as 100101, keeps its own entry, so no
        // id comes twice.
        const auto row = [&](int id, const char* tab, const char* series, bool disabled = false) {
            if (std::ranges::none_of(goods, [id](const auto& each) { return each.at("Id") == id; })) {
                goods.push_back(coil);
                goods.back()["Id"] = id;
            }
            // Doubled braces come out of fmt as single ones. The id is passed twice, for Id and
            // for BookTypeIconId, and the comma goes before a row unless it is the first, which
            // keeps the joined rows a valid JSON array.
            rows += fmt::format(R"({}{{"Id": {}, "LocalName": "goods/coil", "BookType": "{}", "BookTypeIconId": {},
                                   "IsDisable": {}, "Series": "{}", "SeriesName": "collection/series_tools",
                                   "IsShowName": true, "Counter": {{"Diamond": 5, "Coin": 10}}}})",
                                rows.empty() ? "" : ",", id, tab, id, disabled, series);
        };
        for (int id = 1; id <= 7; ++id)
            row(100000 + id, "tools", "big");
        row(100101, "tools", "small");
        for (int id = 1; id <= 7; ++id)
            row(100200 + id, "tools", "tail");
        row(700105, "keepsakes", "keepsakes");
        row(100801, "hidden", "hidden", true);
        WriteAsset(TablePath("TbCollection"), FillRows("TbCollection", "[" + rows + "]"));
        WriteAsset(TablePath("TbGoods"), goods.dump());
        // Both tables have to be written before the restart, for the new run to work on them.
        // Connecting and reaching the level come after it, as the state of the run before is gone;
        // the guide test, which restarts once more, repeats both.
        Reboot();
        Connect();
        ReachLevel(15, "LevelMax: 14");
        // Only lighting up is recorded, not putting out or removing, so the list gives the order
        // in which the counters were lifted.
        GameEvent::AddEventListener(Events::UIHighLightEvent, Owner::Run(), [this](const UIHighLightArgs& args) {
            if (args.IsLight && !args.IsRemove)
                lifted.push_back(args.LightType);
        });
    }

    // Sends the whole set of owned items, where CMD_CollectionUpdate in the tests below sends the
    // change of one row. An item without a row is locked, so an empty text is a book with nothing
    // in it.
    static void Own(const std::string& rows) { Push<S2C_CollectionInfo>(CMD_CollectionInfo, rows); }

    // Uses EXPECT because the fatal ASSERT macros need a function that returns void; a failed
    // opening therefore still returns an empty reference. The extra frame lets the list lay out
    // its blocks before a test reads their positions.
    Ref<UICollection> OpenBook() {
        const auto book = Open<UICollection>(EUIFormType::UICollection);
        EXPECT_TRUE(book) << "the book did not open";
        Step();
        return book;
    }

    static Ref<RecyclableScrollRect> List() {
        return NodeAt(fmt::format("{}/List", Panel))->GetComponent<RecyclableScrollRect>();
    }
    static Ref<Node> Content() { return NodeAt(fmt::format("{}/List/Viewport/Content", Panel)); }
    static float Viewport() { return NodeAt(fmt::format("{}/List/Viewport", Panel))->Size().y; }
    // Zero while the strip rests at its start, negative once it is shifted left to bring a later
    // tab into view.
    static float StripX() { return NodeAt(fmt::format("{}/TabBar/Viewport/Content", Panel))->AnchoredPosition().x; }

    // Searches the items that are in the scene now, so the item's tab must be the selected one.
    // Without a match it gives an empty reference, which a caller has to rule out before using it.
    static Ref<UICollectionSeriesItem> ItemOf(int goodsId) {
        for (const Ref<UICollectionSeriesItem>& item : Scene::FindComponents<UICollectionSeriesItem>()) {
            if (item->GetGoodId() == goodsId)
                return item;
        }
        return {};
    }

    std::vector<EHighLightType> lifted;
};

TEST_F(CollectionBook, OpensAtTheFirstTabWithARewardAndItsSeries) {
    struct Case {
        std::string owned;
        std::string tab;
        float strip;
        int firstBlock;
    };
    for (const auto& [owned, tab, strip, firstBlock] : std::vector<Case>{
             {"", "tools", 0, 0},
             {"Rows { Id: 100801 status: StatusHave }", "tools", 0, 0},     // a disabled row has no red point
             {"Rows { Id: 700105 status: StatusHave }", "keepsakes", 0, 0}, // the strip fits: it stays still
             {"Rows { Id: 100101 status: StatusHave }", "tools", 0, 1},
         }) {
        Own(owned);
        const Ref<UICollection> book = OpenBook();
        EXPECT_EQ(book->LastSelectTab(), tab) << owned;
        // The list begins with the block, or as near to it as its end allows.
        const float blockTop = firstBlock == 0 ? 0 : 134 + 2 * 230 + 20;
        // The smaller value stops the list at its end when too little content follows the block.
        // If the content is shorter than the viewport, that end is negative, and the maximum turns
        // it into 0.
        EXPECT_NEAR(Content()->AnchoredPosition().y,
                    std::max(0.0f, std::min(blockTop, Content()->Size().y - Viewport())), 1)
            << owned;
        EXPECT_EQ(StripX(), strip) << owned;
        // Thirty more frames show that the strip is not on its way somewhere either: its first
        // position is the final one.
        Step(30);
        EXPECT_EQ(StripX(), strip) << owned;
        // In a bar too narrow for its three tabs the strip is shifted to the tab.
        const Ref<Node> bar = NodeAt(fmt::format("{}/TabBar", Panel));
        // The size delta is added to the parent's width, so 200 minus that width makes the bar 200
        // wide on any screen. With a parent of 1000 the delta is -800. The value set further down,
        // -160, puts the usual margins back.
        bar->SetSizeDelta({200 - bar->Parent()->Size().x, 200});
        // The shift is worked out when the view is refreshed, so the new width needs this call to
        // show.
        book->RefreshView();
        EXPECT_EQ(StripX(), tab == "keepsakes" ? -161 : 0) << owned;
        bar->SetSizeDelta({-160, 200});
        // The tab and the block are chosen at opening. The book has to be fully closed before the
        // next case pushes its items, or that case would look at the choice of this one.
        UIExtension::CloseUIForm(EUIFormType::UICollection);
        Settle();
    }

    // A reward only in the last series: the list ends with it.
    Own("Rows { Id: 100207 status: StatusHave }");
    OpenBook();
    // Makes sure there is something to scroll. With content no higher than the viewport, the end
    // asked for next would be zero or negative and would say nothing about where the book opened.
    EXPECT_GT(Content()->Size().y, Viewport() + 100);
    EXPECT_NEAR(Content()->AnchoredPosition().y, Content()->Size().y - Viewport(), 1);
}

// A disabled row still gives its tab a place in the bar, but it is left out of the tab's data, so
// the tab called hidden can be seen and is empty.
TEST_F(CollectionBook, EveryTabShowsAndADisabledRowIsInNoBlock) {
    Own("");
    OpenBook();
    std::vector<std::string> tabs;
    for (const UICollection::Tab& tab : UICollection::GetTabList())
        tabs.push_back(tab.name);
    // The tabs stand in the order of the table's rows, not of the ids: 700105 comes before 100801
    // here.
    EXPECT_THAT(tabs, ElementsAre("tools", "keepsakes", "hidden"));
    EXPECT_TRUE(IsShown(fmt::format("{}/TabBar/Viewport/Content/hidden", Panel)));
    EXPECT_TRUE(UICollection::GetDataListByBookType("hidden").empty());
    EXPECT_EQ(TextAt(fmt::format("{}/Heading/Label", Panel)), "Tools");
}

// Visits each tab in turn and gathers the sprites on show, then takes away those named ahead for
// this form. What remains would be a sprite that a tab shows without its having been named.
TEST_F(CollectionBook, WhatItsTableNamesHoldsEverySpriteOfItsTabsThatItsTemplatesDoNot) {
    Own("");
    const Ref<UICollection> book = OpenBook();
    std::set<std::string> shown;
    for (const UICollection::Tab& tab : UICollection::GetTabList()) {
        book->OnTabChanged(tab.name, true);
        Step();
        shown.merge(ShownSprites(book->GetNode()));
    }
    const std::set<std::string> ahead = SpritesNamedAhead(EUIFormType::UICollection);
    std::vector<std::string> missed;
    // set_difference needs both ranges sorted, which std::set provides.
    std::ranges::set_difference(shown, ahead, std::back_inserter(missed));
    EXPECT_THAT(missed, testing::IsEmpty());
    // Among them the goods' icons and the series' pictures, which only the table names.
    EXPECT_TRUE(shown.contains("atlas_ic_goods/700105"));
    // These two checks keep the test from passing on an empty set, should the tabs show no sprite
    // at all.
    EXPECT_TRUE(shown.contains("collection/series_keepsakes"));
}

TEST_F(CollectionBook, ABlockIsAsHighAsItsRowsOfItems) {
    // Seven items in rows of four fill two rows: 134 + 2 * 200 + 20 = 554. Four items fill one
    // row, which has no gap: 134 + 200 = 334. No items and no columns leave the title's 134,
    // without a division by zero.
    EXPECT_EQ(UICollectionSeries::BodyHeight(7, 4, 134, 200, 20), 554);
    EXPECT_EQ(UICollectionSeries::BodyHeight(4, 4, 134, 200, 20), 334);
    EXPECT_EQ(UICollectionSeries::BodyHeight(0, 0, 134, 200, 20), 134);

    Own("");
    OpenBook();
    // The template's cells are 230 high, 20 apart.
    EXPECT_EQ(List()->CellOf(0)->Size().y, 134 + 2 * 230 + 20);
    EXPECT_EQ(List()->CellOf(1)->Size().y, 134 + 230);
    // The position is that of the cell's centre, measured downwards as a negative number. The
    // second block starts right below the first, at 614, and half its height of 364 is 182, which
    // gives -796.
    EXPECT_EQ(List()->CellOf(1)->AnchoredPosition().y, -(134 + 2 * 230 + 20) - (134 + 230) / 2.0f);
    EXPECT_EQ(TextAt(fmt::format("{}/List/Viewport/Content/Series/Body/Title/Count/Label", Panel)), "0/7");
}

TEST_F(CollectionBook, AClaimOpensTheBoxAndLocksTheCloseButtonUntilItsFlightsAreOver) {
    // Three states side by side: 100101 is owned and waits for its claim, 100002 has been paid,
    // and 100003 has no row and so is locked. The first series counts 1/7 for the paid item, since
    // 100101 belongs to the second.
    Own("Rows { Id: 100101 status: StatusHave } Rows { Id: 100002 status: StatusRewarded }");
    const Ref<UICollection> book = OpenBook();
    Ref<UICollectionSeriesItem> item = ItemOf(100101);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->GetNode().Find("Box")->ActiveSelf());
    EXPECT_FALSE(item->GetNode().Find("Lock")->ActiveSelf());
    EXPECT_FALSE(ItemOf(100002)->GetNode().Find("Box")->ActiveSelf());
    EXPECT_TRUE(ItemOf(100003)->GetNode().Find("Lock")->ActiveSelf());
    EXPECT_EQ(TextAt(fmt::format("{}/List/Viewport/Content/Series/Body/Title/Count/Label", Panel)), "1/7");

    ItemOf(100003)->OnClickBodyBtn();
    ItemOf(100002)->OnClickBodyBtn();
    EXPECT_EQ(Sent(CMD_CollectionGetReward), 0) << "only an owned box claims";

    item->OnClickBodyBtn();
    Step();
    EXPECT_EQ(Sent(CMD_CollectionGetReward), 1);
    EXPECT_TRUE(UiMgr::IsLoading());
    // A refusal has to take the loading cover away, or the player could do nothing more, and it
    // must leave the item claimable.
    Push<S2C_CollectionGetReward>(CMD_CollectionGetReward, "ErrCode: Server_Error");
    EXPECT_FALSE(UiMgr::IsLoading());
    EXPECT_TRUE(item->GetNode().Find("Box")->ActiveSelf()) << "a refused claim keeps the box";
    item->OnClickBodyBtn();
    Step();
    EXPECT_EQ(Sent(CMD_CollectionGetReward), 1) << "nothing is sent again until the failure has shown";
    // Lets the failure message run its course; after it the same box can be pressed again.
    Settle();

    item->OnClickBodyBtn();
    Step();
    // The status arrives before the reply, so the item already counts as paid when the reward is
    // shown.
    Push<S2C_CollectionUpdate>(CMD_CollectionUpdate, "Rows { Id: 100101 status: StatusRewarded }");
    Push<S2C_CollectionGetReward>(CMD_CollectionGetReward, "Ids: 100101 Reward { Counter { Diamond: 5 Coin: 10 } }");
    EXPECT_FALSE(UiMgr::IsLoading());
    StepSeconds(1);
    EXPECT_FALSE(item->GetNode().Find("Box")->ActiveSelf());
    // Coin is lifted before Diamond although the reply's text names Diamond first, so the order is
    // not that of the message.
    EXPECT_THAT(lifted, ElementsAre(EHighLightType::Coin, EHighLightType::Diamond));
    EXPECT_TRUE(book->IsCloseLocked());
    book->OnClickCloseBtn();
    Settle();
    EXPECT_TRUE(IsOpen(EUIFormType::UICollection)) << "the close button waits for the flights";
    // With the second stepped above and the time Settle takes, more than 3.3 seconds have now
    // passed since the reply, enough for the flights to end and free the button.
    StepSeconds(2.3f);
    EXPECT_FALSE(book->IsCloseLocked());
    book->OnClickCloseBtn();
    Settle();
    EXPECT_FALSE(IsOpen(EUIFormType::UICollection));
}

TEST_F(CollectionBook, DuringAGuideTheListHoldsStillAtItsFirstBlockUntilAClaimIsGranted) {
    // The guide's one step ends on a trigger that this test does not send, so the guide is still
    // running through all the checks below.
    WriteAsset("Data/NewUserGuideConfig.xml", R"(<Config><GuideData guideId="FashioPass" guideType="FashioPass">
                                                   <steps stepId="wait"><endCondition trigger="PlotPlayOver" argument="99"/></steps>
                                                 </GuideData></Config>)");
    Reboot();
    Connect();
    ReachLevel(15, "LevelMax: 14");
    NewUserGuideManager& guides = NewUserGuideManager::Instance();
    guides.Init();
    ASSERT_TRUE(guides.TryStartFunctionalGuide(NewUserGuideType::FashioPass, false));
    // The guide need not be running as soon as its start is accepted, so frames are stepped until
    // it is. A book opened earlier would behave as it does outside a guide.
    ASSERT_TRUE(StepUntil([&] { return guides.InGuide(); }));

    // The reward is in the second block, where the book would open outside a guide.
    Own("Rows { Id: 100101 status: StatusHave }");
    const Ref<UICollection> book = OpenBook();
    EXPECT_EQ(Content()->AnchoredPosition().y, 0);
    EXPECT_FALSE(List()->Vertical());
    // Outside a guide, choosing the tab again may bring the list to the block with the reward.
    // Here neither the call nor the ten frames after it may move the list.
    book->OnTabReSelectHelper("tools");
    Step(10);
    EXPECT_EQ(Content()->AnchoredPosition().y, 0) << "a second tap on the tab keeps the first block";

    ItemOf(100101)->OnClickBodyBtn();
    Push<S2C_CollectionGetReward>(CMD_CollectionGetReward, "ErrCode: Server_Error");
    EXPECT_FALSE(List()->Vertical()) << "a refused claim";
    ItemOf(100101)->OnClickBodyBtn();
    // Update and then granted reply, as the server would send them; after these the list can be
    // scrolled again.
    Push<S2C_CollectionUpdate>(CMD_CollectionUpdate, "Rows { Id: 100101 status: StatusRewarded }");
    Push<S2C_CollectionGetReward>(CMD_CollectionGetReward, "Ids: 100101 Reward { Counter { Diamond: 5 } }");
    EXPECT_TRUE(List()->Vertical());
}

TEST_F(CollectionBook, TheLastRewardOfATabLeadsToTheNextTabThatHasOne) {
    Own("Rows { Id: 100101 status: StatusHave } Rows { Id: 700105 status: StatusHave }");
    const Ref<UICollection> book = OpenBook();
    EXPECT_EQ(book->LastSelectTab(), "tools");
    EXPECT_TRUE(IsShown(fmt::format("{}/TabBar/Viewport/Content/tools/RedDot", Panel)));
    ItemOf(100101)->OnClickBodyBtn();
    Push<S2C_CollectionUpdate>(CMD_CollectionUpdate, "Rows { Id: 100101 status: StatusRewarded }");
    Push<S2C_CollectionGetReward>(CMD_CollectionGetReward, "Ids: 100101 Reward { Counter { Diamond: 5 } }");
    // No frame is stepped after the reply, so the change of tab belongs to the handling of the
    // reply itself. Tools has no reward left by then, and keepsakes is the next tab with one.
    EXPECT_EQ(book->LastSelectTab(), "keepsakes");
    EXPECT_FALSE(IsShown(fmt::format("{}/TabBar/Viewport/Content/tools/RedDot", Panel)));
    EXPECT_TRUE(IsShown(fmt::format("{}/TabBar/Viewport/Content/keepsakes/RedDot", Panel)));
}

TEST_F(CollectionBook, ABookClosedAndOpenedAgainShowsItsBlocksOnce) {
    Own("Rows { Id: 100101 status: StatusHave }");
    // Blocks or tabs left over from an earlier opening would add up: three would become six at the
    // second opening.
    for (int opening = 0; opening < 3; ++opening) {
        OpenBook();
        EXPECT_EQ(Scene::FindComponents<UICollectionSeries>().size(), 3U) << "opening " << opening;
        EXPECT_EQ(Scene::FindComponents<UICollectionTabItem>().size(), 3U) << "opening " << opening;
        UIExtension::CloseUIForm(EUIFormType::UICollection);
        Settle();
    }
    // Inactive nodes are searched too, so blocks that were merely hidden at closing would be
    // found.
    EXPECT_TRUE(Scene::FindComponents<UICollectionSeries>(Inactive::Include).empty())
        << "a closed book keeps no block behind";
}

class CollectionAdapter : public UiTest {};

TEST_F(CollectionAdapter, ShrinksTheBookOnlyOnAScreenWiderThanItsDesign) {
    // The scale is the screen's height-to-width ratio over the design's, and at most 1. The tablet
    // has 2048 / 1536 = 1.333 against 1920 / 1080 = 1.778, which gives 0.75; the taller phone has
    // a ratio above the design's and stays at 1.
    for (const auto& [screen, scale] : std::vector<std::pair<Vec2, float>>{
             {Phone, 1}, {TallPhone, 1}, {Tablet, (2048.0f / 1536) / (1920.0f / 1080)}}) {
        Reboot(screen);
        const Ref<Node> book =
            BuildUi(R"(<Node size="1000 1700"><UICollectionAdapter designSize="1080 1920"/></Node>)");
        Step();
        EXPECT_NEAR(book->LocalScale().x, scale, 1e-4) << screen.x << " x " << screen.y;
        EXPECT_EQ(book->LocalScale().x, book->LocalScale().y);
    }
}

} // namespace
} // namespace Testing

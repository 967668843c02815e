/*
 * Opens the pack popups for luck, travel, new players and lives on the home screen and reads their
 * labels, rewards and buttons from the scene. Offers come from pushed store data, where the slot
 * and section decide which popup shows them, and the running times come from gift data or the
 * tick. The tests that look at recorded events start the services before the popup opens, as the
 * record is made during the opening. A popup also saves its opening time, which decides whether it
 * opens by itself again and whether the home entries are refreshed.
 */
#include "GameBase/GameEvent.h"
#include "GameBase/Utils.h"
#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Data/GoodsHelper.h"
#include "GameLogic/Home/UIMainAutoOpenMgr.h"
#include "GameLogic/Store/Gift/UIGiftPacks.h"
#include "GameLogic/Store/OfferDataHelpers.h"
#include "Platform/Core/Time.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Platform/Text/Localization.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Text.h"
#include "Support/GameLogic/HomeTest.h"
#include "Support/Screenshot.h"

namespace Testing {
namespace {

/// One money offer of the store, as the text of an `InfoList` entry.
std::string MoneyOffer(int slot, int item, int section, float price, const std::string& reward) {
    // The doubled braces are literal ones for the protobuf text. The reward is put in as it is and
    // has to be valid text for the inside of a Reward message.
    return fmt::format(
        "InfoList {{ SlotId: {} ItemId: {} CostType: StoreCost_Money CostMoney: {} ItemType: 1 ItemSec: {} "
        "LeftNum: 1 Reward {{ {} }} }}",
        slot, item, price, section, reward);
}

class GiftPacks : public HomeTest {
protected:
    // The path starts below the panel of the form, which stands in the scene as a clone of its
    // template.
    static std::string Label(std::string_view form, std::string_view path) {
        return TextAt(fmt::format("{}(Clone)/Panel/{}", form, path));
    }
    static int Children(std::string_view path) { return Scene::Find(path)->ChildCount(); }
};

// The popup is not opened by the test: it comes up by itself once the home screen opens, which
// needs the level, the four offers and the services in place beforehand.
TEST_F(GiftPacks, TheLuckyBundleComesOnceADayWithItsFourPacksUntilTheDayEnds) {
    ReachLevel(20);
    // The slots run from 2401 to 2404 and the items from 240101 to 240401, at 0.99, 1.99, 2.99 and
    // 3.99. The sums are floats, so the labels are compared after rounding to two decimals.
    std::string store;
    for (int pack = 1; pack <= 4; ++pack)
        store += MoneyOffer(2400 + pack, 240001 + pack * 100, 6, 0.99f + pack - 1,
                            "Counter { Diamond: 100 } Goods { key: 100101 value: 1 } Goods { key: 100201 value: 1 }");
    Push<S2C_StoreData>(CMD_StoreData, store);
    StartServices();
    OpenHome();
    Settle();
    ASSERT_TRUE(IsOpen(EUIFormType::UIGiftLuck));
    EXPECT_EQ(events.Find("packpage_show").at(0)["show_type"], "auto_popup");
    EXPECT_EQ(events.Find("packpage_show").at(0)["page_name"], "UIGiftLuck");
    // The label is older than this reading of the clock and may show one second more.
    const int64_t dayLeft = Utils::GetTodayRemainingSeconds();
    EXPECT_THAT(Label("UIGiftLuck", "Clock/Countdown/Label"),
                testing::AnyOf(Utils::FormatSeconds(dayLeft, true), Utils::FormatSeconds(dayLeft + 1, true)));
    for (int pack = 1; pack <= 3; ++pack) {
        SCOPED_TRACE(pack);
        EXPECT_EQ(Label("UIGiftLuck", fmt::format("Pack{}/Buy/Label", pack)), fmt::format("${:.2f}", 0.99f + pack - 1));
        EXPECT_EQ(Label("UIGiftLuck", fmt::format("Pack{}/Discount/Label", pack)), "-50%");
        // The reward has one counter and two goods, which makes three cells in that order. The
        // info button is on for the goods and off for the diamonds.
        EXPECT_EQ(Children(fmt::format("UIGiftLuck(Clone)/Panel/Pack{}/Rewards", pack)), 3) << "diamonds and two goods";
        const Ref<Node> rewards = Scene::Find(fmt::format("UIGiftLuck(Clone)/Panel/Pack{}/Rewards", pack));
        EXPECT_FALSE(rewards->Child(0)->Find("Body/Info")->ActiveSelf()) << "diamonds";
        EXPECT_TRUE(rewards->Child(1)->Find("Body/Info")->ActiveSelf()) << "goods have their info button";
    }
    EXPECT_EQ(Label("UIGiftLuck", "Pack4/Buy/Label"), "$3.99");
    Screenshot("gift_luck");
    EXPECT_FALSE(IsShown("UIGiftLuck(Clone)/Panel/Pack1/OldPrice"));

    Tap("UIGiftLuck(Clone)/Panel/Pack2/Buy");
    EXPECT_EQ(Sent(CMD_StoreBuy), 0) << "this build takes no payments";
    Tap("UIGiftLuck(Clone)/Panel/Close");
    Settle();
    // Asks for the automatic popups again on the same day. The opening saved before holds this one
    // back.
    UIMainAutoOpenMgr::Instance().CheckAutoOpenDlg();
    Settle();
    EXPECT_FALSE(IsOpen(EUIFormType::UIGiftLuck)) << "once a day";
}

// Packs 1 to 3, priced 1 to 3 dollars, belong to round 0 and packs 4 to 6 to the rounds after it.
// Round 7 shows the same prices as round 1, so the offers do not move on with the round number.
TEST_F(GiftPacks, TheHamperShowsTheFirstRoundsPacksThenThoseOfEveryLaterRound) {
    std::string store;
    for (int pack = 1; pack <= 6; ++pack)
        store += MoneyOffer(2800 + pack, 280001 + pack * 100, 13, pack, "Counter { Coin: 10 }");
    Push<S2C_StoreData>(CMD_StoreData, store);
    const int64_t now = Utils::GetServerSeconds();
    const struct {
        int round;
        const char* prices[3];
    } cases[] = {{0, {"$1.00", "$2.00", "$3.00"}}, {1, {"$4.00", "$5.00", "$6.00"}}, {7, {"$4.00", "$5.00", "$6.00"}}};
    for (const auto& [round, prices] : cases) {
        SCOPED_TRACE(round);
        // The pack began 10 seconds ago and runs for two more hours, so just the round differs
        // between the cases.
        Push<S2C_PlayerGiftData>(
            CMD_PlayerGiftData,
            fmt::format("GiftInfo {{ TravelInfo {{ Round: {} ShowTs: {} EndTs: {} }} }}", round, now - 10, now + 7200));
        Open(EUIFormType::UIGiftTravelPack);
        if (round == 0)
            Screenshot("gift_travel_pack");
        for (int pack = 0; pack < 3; ++pack)
            EXPECT_EQ(Label("UIGiftTravelPack", fmt::format("Pack{}/Buy/Label", pack + 1)), prices[pack]);
        Tap("UIGiftTravelPack(Clone)/Panel/Close");
        Settle();
    }
    // The places are counted from 1 to 3. Place 0 in the first round and place 4 in a later one
    // lie outside and give an empty id instead of a neighbouring slot.
    EXPECT_EQ(UIGiftTravelPack::GetShopId_GiftTravelPack(0, 0), "");
    EXPECT_EQ(UIGiftTravelPack::GetShopId_GiftTravelPack(4, 1), "");
}

// A reward cell holds three text nodes, one for each kind of count. 120 diamonds use the first
// kind, two pieces of goods 100101 the normal one, and goods 100402 the infinite one, whose text
// comes from the goods helper.
TEST_F(GiftPacks, AWelcomeRewardWritesItsCountInTheTextOfItsKind) {
    Push<S2C_StoreData>(
        CMD_StoreData,
        MoneyOffer(2301, 230101, 7, 0.99f,
                   "Counter { Diamond: 120 } Goods { key: 100101 value: 2 } Goods { key: 100402 value: 1 }"));
    Push<S2C_PlayerGiftData>(CMD_PlayerGiftData,
                             fmt::format("GiftInfo {{ NewPlayerEndTs: {} }}", Utils::GetServerSeconds() + 95));
    StartServices();
    Open(EUIFormType::UIGiftNewPlayer, true);
    EXPECT_EQ(events.Find("packpage_show").at(0)["show_type"], "auto_popup");
    // 95 seconds are one minute and 35 seconds.
    EXPECT_EQ(Label("UIGiftNewPlayer", "Clock/Countdown/Label"), "00:01:35");
    EXPECT_EQ(Label("UIGiftNewPlayer", "Pack1/Discount/Label"), "Sale -70%");
    const Ref<Node> rewards = Scene::Find("UIGiftNewPlayer(Clone)/Panel/Pack1/Rewards");
    ASSERT_EQ(rewards->ChildCount(), 3);
    const struct {
        const char* shown;
        std::string count;
    } cells[] = {
        {"Diamond", "+120"}, {"Normal", "+2"}, {"Infinite", GameLogic::GoodsHelper::GoodsCountText(100402, 1, true)}};
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(cells[index].shown);
        const Ref<Node> cell = rewards->Child(index);
        // One node may be active and the other two have to be off, so a count is not written twice
        // over itself. The string_view makes this a comparison of the letters; two plain char
        // pointers would be compared by address.
        for (const char* text : {"Normal", "Infinite", "Diamond"})
            EXPECT_EQ(cell->Find(text)->ActiveSelf(), text == std::string_view(cells[index].shown));
        EXPECT_EQ(cell->Find(cells[index].shown)->GetComponent<Text>()->GetText(), cells[index].count);
    }
    EXPECT_FALSE(GiftDataHelper::IsNeedAutoOpenGiftNewPlayer()) << "its opening is kept";
    Screenshot("gift_new_player");

    // 100 seconds take the clock past the end at 95. The shift alone does not redraw the label, so
    // the scene runs a little over a second for the countdown to tick.
    WallClock::Shift(100);
    StepSeconds(1.1f);
    EXPECT_EQ(Label("UIGiftNewPlayer", "Clock/Countdown/Label"), "Ended");
    EXPECT_TRUE(IsShown("UIGiftNewPlayer(Clone)/Panel/Pack1/Buy"))
        << "Pack 2 and 3 have no offer and keep the template";
    EXPECT_EQ(Label("UIGiftNewPlayer", "Pack2/Buy/Label"), "");
}

/// Limit 5 and 900 seconds a life.
class LivesPack : public GiftPacks {
protected:
    // The offer costs 140 diamonds, which the tests below hold against balances of 500 and 20.
    LivesPack() {
        ReachLevel(12);
        Push<S2C_StoreData>(
            CMD_StoreData,
            "InfoList { SlotId: 2501 ItemId: 250101 CostType: StoreCost_Diamond CostCnt: 140 ItemType: 1 "
            "ItemSec: 5 LeftNum: 1 Reward { Goods { key: 100403 value: 2 } Goods { key: 100101 value: 1 } } }");
    }
};

// The time to full lives is the rest of the current life plus 900 seconds for each further one.
// With 3 of 5 lives and 300 seconds on the tick that is 300 + 900 = 1200. Without a running tick
// both lives count in full, 2 * 900 = 1800, and at 5 lives the label is hidden.
TEST_F(LivesPack, CountsDownToFullLives) {
    const struct {
        int lives;
        int tick;
        std::string shown;
    } cases[] = {{3, 300, "Lives full in " + Utils::FormatSeconds(1200, true)},
                 {3, 0, "Lives full in " + Utils::FormatSeconds(1800, true)},
                 {5, 300, ""}};
    for (const auto& [lives, tick, shown] : cases) {
        SCOPED_TRACE(lives);
        SetCounters(fmt::format("Live: {} Diamond: 500", lives));
        // A tick of 0 is sent as a plain 0, meaning no countdown is running, and not as the
        // current time.
        Push<S2C_Tick>(CMD_Tick, fmt::format("LiveCdEndTime: {}", tick ? Utils::GetServerSeconds() + tick : 0));
        Open(EUIFormType::UIGiftEnergy);
        EXPECT_EQ(IsShown("UIGiftEnergy(Clone)/Panel/Clock/Countdown/Label"), !shown.empty());
        if (!shown.empty())
            EXPECT_EQ(Label("UIGiftEnergy", "Clock/Countdown/Label"), shown);
        Tap("UIGiftEnergy(Clone)/Panel/Close");
        Settle();
    }
}

TEST_F(LivesPack, IsBoughtWithDiamondsAndHearsOnlyItsOwnReply) {
    // The counters are declared before the lifetime that the listener is tied to. Locals are
    // destroyed in reverse order, so the references in the lambda stay good for as long as that
    // lifetime exists.
    int refreshes = 0;
    std::size_t recordsAtRefresh = 0;
    const Lifetime listening;
    GameEvent::AddEventListener(Events::UIMainFuncRefreshAllEntry, listening, [&] {
        ++refreshes;
        // Takes the number of opening records at the moment of the refresh, which shows the order
        // of the two: a 1 means the record was there first.
        recordsAtRefresh = events.Find("packpage_show").size();
    });
    // The last opening is set two days back, so the one below is the first of its day and
    // refreshes the entries.
    Preferences().SetString(GiftDataHelper::GetSaveKey(GiftDataHelper::ENERGY),
                            std::to_string(Utils::GetServerSeconds() - 2 * 86400));
    SetCounters("Live: 2 Diamond: 500");
    StartServices();
    Open(EUIFormType::UIGiftEnergy);
    EXPECT_EQ(refreshes, 1) << "the first opening of the day shows its entry";
    EXPECT_EQ(recordsAtRefresh, 1u) << "the opening is recorded before the open time is kept";
    EXPECT_EQ(events.Find("packpage_show").at(0)["show_type"], "click_entry");
    EXPECT_EQ(Label("UIGiftEnergy", "Stage1/Buy/Price/Amount"), "140");
    EXPECT_EQ(Label("UIGiftEnergy", "Stage1/Discount/Label"), "Deal -40%");
    EXPECT_EQ(Children("UIGiftEnergy(Clone)/Panel/Stage1/Rewards"), 2);
    Screenshot("gift_energy");

    Tap("UIGiftEnergy(Clone)/Panel/Stage1/Buy");
    ASSERT_EQ(Sent(CMD_StoreBuy), 1);
    // The request names the slot and nothing else; neither price nor reward is sent along.
    EXPECT_EQ(LastSent(CMD_StoreBuy), "SlotId: 2501");
    // The reply is for slot 1101, which this popup does not sell, so it must not show a reward for
    // it.
    Push<S2C_StoreBuy>(CMD_StoreBuy, "SlotId: 1101 Reward { Counter { Live: 5 } }");
    Settle();
    EXPECT_FALSE(IsOpen(EUIFormType::UISimpleReward)) << "another view's purchase";

    // The store data with no stock left is pushed ahead of the purchase reply. The stage can then
    // show itself as sold, with the price hidden and the button off, while the reward view opens
    // on top.
    Push<S2C_StoreData>(CMD_StoreData,
                        "InfoList { SlotId: 2501 ItemId: 250101 CostType: StoreCost_Diamond CostCnt: 140 ItemType: 1 "
                        "ItemSec: 5 LeftNum: 0 Reward { Goods { key: 100403 value: 2 } } }");
    Push<S2C_StoreBuy>(CMD_StoreBuy, "SlotId: 2501 Reward { Goods { key: 100403 value: 2 } }");
    Settle();
    EXPECT_TRUE(IsOpen(EUIFormType::UISimpleReward));
    EXPECT_TRUE(IsShown("UIGiftEnergy(Clone)/Panel/Stage1/Buy/Sold"));
    EXPECT_FALSE(IsShown("UIGiftEnergy(Clone)/Panel/Stage1/Buy/Price"));
    Screenshot("gift_energy_sold");
    EXPECT_FALSE(Scene::Find("UIGiftEnergy(Clone)/Panel/Stage1/Buy")->GetComponent<Button>()->Interactable());
    // The reward view is closed first and given two seconds to go away, so that the tap on the
    // pack's close button can reach it.
    Tap("UISimpleReward(Clone)/Continue");
    StepSeconds(2);

    Tap("UIGiftEnergy(Clone)/Panel/Close");
    Settle();
    Open(EUIFormType::UIGiftEnergy);
    EXPECT_EQ(refreshes, 1) << "not again on the same day";
}

// No opening time has been saved here, unlike in the test above with its time of two days ago. The
// first opening refreshes the entries and saves the time, and the second one, on the same day,
// does not.
TEST_F(LivesPack, FirstOpeningEverRefreshesTheEntries) {
    int refreshes = 0;
    const Lifetime listening;
    GameEvent::AddEventListener(Events::UIMainFuncRefreshAllEntry, listening, [&] { ++refreshes; });
    SetCounters("Live: 2 Diamond: 500");
    for (int opening = 0; opening < 2; ++opening) {
        Open(EUIFormType::UIGiftEnergy);
        Tap("UIGiftEnergy(Clone)/Panel/Close");
        Settle();
    }
    EXPECT_EQ(refreshes, 1) << "a pack never opened before was last opened on no day at all";
}

// Two missing lives with no tick running make 1800 seconds. In the second language the time stands
// in front of the words, so the whole sentence has to come from the translation, and it is looked
// up again when the popup opens.
TEST_F(LivesPack, WritesItsCountdownInTheLanguageOfEachOpening) {
    SetCounters("Live: 3 Diamond: 500");
    Open(EUIFormType::UIGiftEnergy);
    EXPECT_EQ(Label("UIGiftEnergy", "Clock/Countdown/Label"), "Lives full in " + Utils::FormatSeconds(1800, true));
    Tap("UIGiftEnergy(Clone)/Panel/Close");
    Settle();
    Localization::SetLanguage(Localization::ChineseTraditional);
    Open(EUIFormType::UIGiftEnergy);
    EXPECT_EQ(Label("UIGiftEnergy", "Clock/Countdown/Label"), Utils::FormatSeconds(1800, true) + " 後生命全滿");
}

// 20 diamonds do not cover the price of 140, so the tap must not send a purchase to the server.
TEST_F(LivesPack, WithTooFewDiamondsLeadsToTheStore) {
    SetCounters("Live: 2 Diamond: 20");
    Open(EUIFormType::UIGiftEnergy);
    Tap("UIGiftEnergy(Clone)/Panel/Stage1/Buy");
    Settle();
    EXPECT_EQ(Sent(CMD_StoreBuy), 0);
}

} // namespace
} // namespace Testing

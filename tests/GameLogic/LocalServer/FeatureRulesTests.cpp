// The rules around the levels: store, offers, passes, sign-in, spin, profile, mail and dress-up.

#include "SmallWorld.h"

#include "GameLogic/Dressing/GameTask/GTaskMgr.h"
#include "GameLogic/Dressing/House/HouseDataHelper.h"
#include "GameLogic/Dressing/Human/HumanDataHelper.h"
#include "GameLogic/LocalServer/Controller/Controllers.h"
#include "GameLogic/Store/StoreDataHelper.h"
#include "GameLogic/Utility/VersionDataHelp.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Support/HttpPeer.h"

namespace Testing {
namespace {

using testing::SizeIs;

// Offers and gifts are read from the client's data, while buying goes through a request, so a
// check after a purchase also shows that the client was told.
class Store : public SmallWorld {
protected:
    // The lookup gives nothing for a slot that is not on sale, so this is for slots that are. The
    // offer is returned as a copy and does not follow later changes; ask again after a buy or a
    // wait.
    static StoreItemInfo Offer(int slotId) { return *StoreDataHelper::GetStoreItemInfoBySlotId(slotId); }
    static std::vector<int> DailySlots() {
        std::vector<int> slots;
        for (const auto* offer :
             StoreDataHelper::GetStoreItemInfoByTabSection(EStoreTab::Default, EStoreSection::DailyItem))
            slots.push_back(offer->slotid());
        return slots;
    }
    static PlayerGiftInfo Gifts() { return Client().GetPlayerGiftData()->giftinfo(); }
    // Gives the reply's error code, so that refusals can be listed next to successes.
    int Buy(int slotId) { return Code(CMD_StoreBuy, fmt::format("SlotId: {}", slotId)); }
};
class Passes : public SmallWorld {
protected:
    // A copy as well, read anew at each call, which lets the tests look at the season before and
    // after a launch.
    static FashionPassInfo Season() { return Client().GetFashionPassInfo()->info(); }
};
class Profile : public SmallWorld {};
class DressUp : public SmallWorld {};

TEST_F(Store, PriceLadderClimbsWithinADay) {
    Launch();
    // Braces evaluate their elements from left to right, so the buys run in the order written; as
    // plain function arguments they could run in any order. Slot 4 is paid in goods and is refused
    // until slot 2 has brought some.
    EXPECT_THAT((std::vector{Buy(404), Buy(4), Buy(2), Buy(2), Buy(2), Buy(2), Buy(4)}),
                ElementsAre(Param_Error, Goods_Not_Enough, Ok, Ok, Ok, Diamond_Not_Enough, Ok));
    // Of the 100 diamonds the first buy takes 10 and the next two 80 together. The 10 left do not
    // cover the fourth, at 40.
    EXPECT_THAT((std::vector{Counters().diamond(), Goods(Wool), Goods(Hammer)}), ElementsAre(10, 2, 1));
    EXPECT_EQ(Offer(2).costcnt(), 40);
    Pass(Day);
    // The ladder is back on its first step the next day.
    EXPECT_EQ(Offer(2).costcnt(), 10);
}

TEST_F(Store, SellsNeitherPastItsStockNorForMoneyNorWhileItCoolsDown) {
    Launch();
    EXPECT_TRUE(StoreDataHelper::IsNeedShowStoreTabRedPoint(EStoreTab::Bank));
    EXPECT_EQ(Buy(3), Ok);
    // For as long as the store counts down, to its last second.
    EXPECT_EQ(Buy(3), Times_Limit);
    Pass(50);
    EXPECT_EQ(Buy(3), Times_Limit);
    EXPECT_EQ(Last<S2C_StoreBuy>(CMD_StoreBuy).errmsg(), fmt::format("slot 3 cools down until {}", Now()));
    EXPECT_FALSE(StoreDataHelper::IsNeedShowStoreTabRedPoint(EStoreTab::Bank));
    // The end of the cooldown still belongs to it: bought at second 0, the slot is refused at 50,
    // the very second the message names, and sold again at 51.
    Pass(1);
    EXPECT_TRUE(StoreDataHelper::IsNeedShowStoreTabRedPoint(EStoreTab::Bank));
    EXPECT_THAT((std::vector{Buy(3), Buy(3), Buy(1)}), ElementsAre(Ok, Times_Limit, Param_Error));
    // After its second sale the offer itself reads as sold out. The two sales brought one diamond
    // each, 100 to 102.
    EXPECT_EQ(Offer(3).costtype(), StoreCost_SoldOut);
    EXPECT_EQ(Counters().diamond(), 102);

    // Noting that the store was opened puts out the red point; a launch one day later lights it
    // again and restores the stock.
    StoreDataHelper::SetLaseOpenTimeStamp();
    EXPECT_FALSE(StoreDataHelper::IsNeedShowRedPoint());
    Launch(Day);
    EXPECT_TRUE(StoreDataHelper::IsNeedShowRedPoint());
    EXPECT_EQ(Buy(3), Ok);
}

TEST_F(Store, ClaimsOfOneFrameArePaidOnceAndOneThatCouldNotBeSavedIsTold) {
    Launch();
    const int diamonds = Counters().diamond();
    const auto buy = FromText<C2S_StoreBuy>("SlotId: 2");
    std::vector<RouteType> notSaved;
    // The listener writes into a local of this test, and hears of a claim only when its reply says
    // that it could not be saved.
    NetworkManager::Instance().claimNotSaved.Connect(Owner::Run(), [&](RouteType route) { notSaved.push_back(route); });
    received.clear();
    EXPECT_TRUE(NetworkManager::SendClaim(Owner::Run(), CMD_StoreBuy, buy));
    // The first claim is still unanswered, so the second is turned away before it is sent: one
    // reply comes and 10 diamonds are paid, not two replies and a dearer second buy.
    EXPECT_FALSE(NetworkManager::SendClaim(Owner::Run(), CMD_StoreBuy, buy));
    Pump();
    EXPECT_EQ(std::ranges::count(ReceivedRoutes(), CMD_StoreBuy), 1);
    EXPECT_EQ(Counters().diamond(), diamonds - 10);

    disk.FillUp();
    EXPECT_TRUE(NetworkManager::SendClaim(Owner::Run(), CMD_StoreBuy, buy));
    Pump();
    EXPECT_TRUE(disk.Mend());
    EXPECT_EQ(Last<S2C_StoreBuy>(CMD_StoreBuy).errcode(), Server_Error);
    // One entry, so the claim that went through earlier was not reported, and the failed one was
    // reported once.
    EXPECT_THAT(notSaved, ElementsAre(CMD_StoreBuy));
    EXPECT_EQ(Counters().diamond(), diamonds - 10);
    // The refusal ended the claim: once there is room, the same buy goes through.
    EXPECT_TRUE(NetworkManager::SendClaim(Owner::Run(), CMD_StoreBuy, buy));
    Pump();
    EXPECT_EQ(Last<S2C_StoreBuy>(CMD_StoreBuy).errcode(), Ok);
}

TEST_F(Store, RefreshDrawsNewDailyItemsWithFullStock) {
    Launch();
    std::set<int> seen;
    for (int round = 0; round < 10; ++round) {
        const auto slots = DailySlots();
        ASSERT_THAT(slots, SizeIs(2));
        // Strictly ascending, which also rules out the same slot drawn twice in one round.
        EXPECT_LT(slots[0], slots[1]);
        seen.insert(slots.begin(), slots.end());
        // The same slot may be drawn in several rounds, so this buy succeeds each time only
        // because the refresh also fills up the stock.
        EXPECT_EQ(Buy(slots[0]), Ok);
        EXPECT_EQ(Ask<S2C_StoreDailyItemRefresh>(CMD_StoreDailyItemRefresh).dailyitemnextrefreshtime(), Now() + 300);
    }
    // Two slots are on offer at a time, yet ten rounds show three different ones, so the pair does
    // change.
    EXPECT_THAT(seen, SizeIs(3));
}

TEST_F(Store, FreeLivesAreLimitedForGood) {
    Launch();
    for (int i = 0; i < 3; ++i)
        Send(CMD_ScrewLevelStart, "LevelId: 1");
    EXPECT_EQ(Code(CMD_StoreFiniteLiveGet), Ok);
    EXPECT_EQ(Counters().live(), 4);
    Pass(Day);
    // The next day brings no new allowance, unlike the stock of slot 3 above, which does come
    // back.
    EXPECT_EQ(Code(CMD_StoreFiniteLiveGet), Times_Limit);
}

TEST_F(Store, RedeemedProductsGrantTheirContentsAndPrivileges) {
    Launch();
    Redeem("diamonds");
    // The routes are compared in their order of arrival, so a reply or notice sent earlier or
    // later than now fails here.
    EXPECT_THAT(ReceivedRoutes(), ElementsAre(12008, 12001, 13312, 13320, 13311));
    EXPECT_EQ(Last<S2C_InAppPurchaseResult>(CMD_InAppPurchaseResult).reward().counter().diamond(), 120);
    Redeem("diamonds");
    // The first purchase brought 120 and the second 60: 100 + 120 + 60 = 280.
    EXPECT_EQ(Counters().diamond(), 280);
    Redeem("vip"); // Its slot is not on sale.
    EXPECT_EQ(Counters().coin(), 105);
    Redeem("noads");
    Redeem("noads");
    EXPECT_EQ(GameData::GetNoAdEndTime(), Now() + 6 * Day);
    Redeem("unknown");
    // An unknown product is passed over in silence, without even a reply that carries an error.
    EXPECT_THAT(received, IsEmpty());
}

TEST_F(Store, UpgradePutsNewSlotsOnSaleOnce) {
    WriteTable("TbStore", R"([{"Id": 2, "SlotId": 2}])");
    Launch();
    // An older version is written back, so that the next launch counts as an upgrade. The last
    // launch below goes without this step, and there a new row alone puts nothing on sale.
    Preferences().SetString(VersionDataHelp::ActivateVersionKey, "0.0.1");
    WriteTable("TbStore", R"([{"Id": 2, "SlotId": 2}, {"Id": 3, "SlotId": 3}, {"Id": 99, "SlotId": 99}])");
    Launch();
    // The table now has three rows, but not every row becomes an offer.
    EXPECT_THAT(Client().GetStoreData()->infolist(), SizeIs(2));
    WriteTable("TbStore", R"([{"Id": 4, "SlotId": 4}])");
    Launch();
    EXPECT_FALSE(StoreDataHelper::GetStoreItemInfoBySlotId(4));
}

TEST_F(Store, GiftOffersFollowEachOther) {
    Launch();
    EXPECT_FALSE(GameData::GetStarterPackOpen());
    Win(1);
    // Winning level 1 opens the starter pack, and its time runs from the win.
    EXPECT_EQ(Gifts().starterpackinfo().endts(), Now() + 1000);
    Redeem("starter");
    EXPECT_TRUE(GameData::GetStarterPackFinished());
    Launch();
    EXPECT_EQ(Gifts().newplayerendts(), Now() + 2000);
    Win(2);
    // Level 2 is not enough for the travel pack; it opens once the welcome pack is bought and
    // level 3 is won.
    EXPECT_FALSE(Client().GetTravelPackOpen());
    Redeem("welcome");
    Win(3);
    EXPECT_TRUE(Client().GetTravelPackOpen());
    Redeem("travel");
    EXPECT_FALSE(Client().GetTravelPackOpen());

    // Half a day after the purchase the travel pack is still in round 0. One more day starts round
    // 1, which began a second ago and lasts 3000 seconds in all.
    Pass(Day / 2);
    EXPECT_EQ(Gifts().travelinfo().round(), 0);
    Pass(Day);
    EXPECT_EQ(Gifts().travelinfo().ShortDebugString(),
              fmt::format("Round: 1 ShowTs: {} EndTs: {}", Now() - 1, Now() + 2999));
}

TEST_F(Store, BoughtDailyGiftSchedulesTheNext) {
    WriteTable("TbStore", R"([{"Id": 5, "SlotId": 5, "ItemSection": 4}])");
    WriteTable("TbStoreSku", R"([{"Id": "daily", "ProductKey": "daily", "StoreId": 5}])");
    Launch();
    // The three gifts are written straight into the save, inside a transaction. Only slot 5 has a
    // time to be shown; the other two start with 0.
    Server().Transact([] {
        Server().Save().playerGiftTable.Edit().dailyItems = {{.slotId = 5, .showTs = 1}, {.slotId = 6}, {.slotId = 7}};
    });
    Redeem("daily");
    // The second purchase finds the gift paid already. If it counted again, the third gift would
    // get a time too, but its showts stays 0.
    Redeem("daily");
    ASSERT_THAT(Gifts().dailygiftinfos(), SizeIs(3));
    EXPECT_EQ(Gifts().dailygiftinfos(0).ispayed(), 1);
    EXPECT_EQ(Gifts().dailygiftinfos(1).showts(), Now());
    EXPECT_EQ(Gifts().dailygiftinfos(2).showts(), 0);
}

TEST_F(Store, PiggyBankFillsToItsLargeOfferAndOpensInPeriods) {
    Launch();
    // Reports an amount and gives what the bank then holds, or -1 while the client knows of no
    // bank. A report of 0 just reads it.
    const auto report = [&](int diamonds) {
        Send(CMD_GetDiamondForPiggy, fmt::format("Num: {}", diamonds));
        return Client().GetPiggyBankInfo() ? Client().GetPiggyBankInfo()->piggybankdiamond() : -1;
    };
    EXPECT_EQ(report(5), -1);
    Win(2);
    // The amount stays between 0 and 40: 20 - 30 ends at 0, and the huge report is cut to 40. The
    // second one starts from 40, where a plain 32-bit sum would overflow.
    EXPECT_THAT((std::vector{report(20), report(-30), report(2147483647), report(2147483647)}),
                ElementsAre(20, 0, 40, 40));
    Redeem("piggy1");
    // The small offer takes 20 of the 40 and leaves the bank open; the large one closes it.
    EXPECT_EQ(report(0), 20);
    EXPECT_TRUE(Client().GetPiggyBankOpen());
    Redeem("piggy2");
    EXPECT_FALSE(Client().GetPiggyBankOpen());
    // A day and a minute is still too early for the next period. With another day the bank opens
    // again, in round 2.
    Pass(Day + 60);
    EXPECT_FALSE(Client().GetPiggyBankOpen());
    Pass(Day);
    EXPECT_TRUE(Client().GetPiggyBankOpen());
    EXPECT_EQ(Client().GetPiggyBankInfo()->round(), 2);
}

TEST_F(Passes, SignInOpensOneDayAtATimeAndStartsOver) {
    Launch();
    // Gives the coins of the reply, which are 0 when the sign-in is refused, as a missing reward
    // reads as its defaults.
    const auto sign = [&](int day) {
        return Ask<S2C_DaySign>(CMD_DaySign, fmt::format("Day: {}", day)).reward().counter().coin();
    };
    Pass(Day);
    // Day 2 cannot be signed before day 1, nor on the same date as day 1, and day 1 pays once.
    EXPECT_THAT((std::vector{sign(2), sign(1), sign(1), sign(2)}), ElementsAre(0, 1, 0, 0));
    EXPECT_EQ(Code(CMD_DaySignAccumulate, "Day: 2"), Not_Ok);
    // Three days away do not break the row: day 2 is simply the next to sign, and with it the
    // accumulated reward for two days opens.
    Launch(3 * Day);
    EXPECT_EQ(sign(2), 2);
    EXPECT_EQ(Code(CMD_DaySignAccumulate, "Day: 2"), Ok);
    EXPECT_EQ(Code(CMD_DaySignAccumulate, "Day: 2"), Not_Ok);
    Pass(Day);
    EXPECT_EQ(sign(3), 30);
    Pass(Day);
    // The day after the last sign-in a new round begins, with the accumulated rewards closed
    // again. Day 1 now pays 10, where the first round paid 1.
    EXPECT_EQ(Client().GetDaySignInfo()->signedin(), 0);
    EXPECT_EQ(Client().GetDaySignInfo()->accumulatereward(0).value().state(), NotSignedNotBegin);
    EXPECT_EQ(sign(1), 10);
}

TEST_F(Passes, SpinsFollowTheScriptThenTheWeightsWithinTheirLimits) {
    Launch();
    // Gives the slot drawn, or the error code with a minus sign, so that draws and refusals fit in
    // one list.
    const auto spin = [&](std::string type) {
        const auto reply = Ask<S2C_LuckySpinDraw>(CMD_LuckySpinDraw, "type: " + type);
        return reply.errcode() == Ok ? reply.drawid() : -reply.errcode();
    };
    // The script decides these draws, hence the exact slots. A bare 7 as the type gets a reply, so
    // it is the handler that refuses it.
    EXPECT_THAT((std::vector{spin("FreeSpin"), spin("FreeSpin"), spin("7"), spin("AdSpin")}),
                ElementsAre(2, -Param_Error, -Param_Error, 1));
    Pass(10);
    // Ten seconds after the last advertisement is still too early; the eleventh is enough.
    EXPECT_EQ(spin("AdSpin"), -Param_Error);
    Pass(1);
    EXPECT_EQ(spin("AdSpin"), 1);
    Pass(60);
    // The wait is long over here, so this refusal comes from the day's limit of two spins for
    // advertisements. The diamond spins go on until the diamonds run out.
    EXPECT_THAT((std::vector{spin("AdSpin"), spin("DiamondSpin"), spin("DiamondSpin"), spin("DiamondSpin")}),
                ElementsAre(-Param_Error, 1, 1, -Diamond_Not_Enough));
    Pass(Day);
    EXPECT_EQ(spin("AdSpin"), 1);

    // A game without slots to draw does not start, so no spin is used up for nothing.
    WriteTable("TbSpinDraw", "[]");
    EXPECT_THAT([&] { (void)TryLaunch(); }, testing::ThrowsMessage<TableError>(
                                                testing::HasSubstr("tbspindraw.json: TbSpinDraw: there are no rows")));
}

TEST_F(Passes, FloatingAdsPayTheNewRowsThenInProportion) {
    Launch();
    const auto coins = [&] { return Ask<S2C_FloatAdsReward>(CMD_FloatAdsReward).reward().counter().coin(); };
    EXPECT_EQ(coins(), 7);
    std::map<int, int> draws;
    for (int i = 0; i < 300; ++i)
        ++draws[coins()];
    // Indexing the map gives 0 for an amount that never came up.
    EXPECT_EQ(draws[1], 0);
    // One draw in three makes 100 of 300, with a standard deviation of about 8, so a margin of 30
    // hardly ever fails by chance.
    EXPECT_NEAR(draws[3], 100, 30);
    EXPECT_FALSE(Ask<S2C_FloatAdsReward>(CMD_FloatAdsReward, "Vip: 1").has_reward());

    WriteTable("TbFloatAdsReward", R"([
        {"Id": 2, "Group": "normal", "Counter": {"Coin": 1}},
        {"Id": 3, "Group": "normal", "Counter": {"Coin": 2}}])");
    Launch();
    // The rows give no proportion to draw by, and both payments come from the first of them.
    EXPECT_THAT((std::vector{coins(), coins()}), ElementsAre(1, 1));
}

TEST_F(Passes, LevelPassPaysEachPartOnceAndThePaidOnesToOwners) {
    Launch();
    // The level may be left out, as CollectAll does not need one.
    const auto claim = [&](std::string type, int level = 0) {
        return Code(CMD_LevelPassGetReward, fmt::format("GetRewardType: {} Level: {}", type, level));
    };
    // Level 3 is not reached yet and Pay needs the pass. FreeWithAds takes two parts at once, so
    // its reply has two rows and the later claim for Ads alone is refused.
    EXPECT_THAT((std::vector{claim("Free", 3), claim("Pay", 1), claim("FreeWithAds", 1)}),
                ElementsAre(Not_Ok, Not_Ok, Ok));
    EXPECT_THAT(Last<S2C_LevelPassGetReward>(CMD_LevelPassGetReward).rows(), SizeIs(2));
    EXPECT_THAT((std::vector{claim("Ads", 1), claim("CollectAll"), claim("CollectAll")}),
                ElementsAre(Not_Ok, Ok, Not_Ok));
    EXPECT_FALSE(Client().GetLevelPassInfo()->levelpassstatus());
    Redeem("levelpass");
    EXPECT_TRUE(Client().GetLevelPassInfo()->levelpassstatus());
    // CollectAll had nothing left before the purchase. Now it finds the paid parts that it had to
    // pass over.
    EXPECT_EQ(claim("CollectAll"), Ok);
    EXPECT_EQ(Counters().coin(), 203);
    EXPECT_EQ(Counters().diamond(), 103);
}

TEST_F(Passes, SeasonLevelsPayEachTrackOnce) {
    OpenSeasons();
    Launch();
    EXPECT_EQ(Season().passid(), "2025-1-13");
    const auto claim = [&](const char* request) { return Code(CMD_FashionPassClaimReward, request); };
    EXPECT_EQ(claim("Level: 1"), Param_Error);
    Give("Goods {key: 700105 value: 215}");
    // 215 points lie 5 past the 210 at which level 6 begins.
    EXPECT_EQ(Season().level(), 6);
    EXPECT_EQ(Season().curlevelpoint(), 5);
    EXPECT_EQ(FashionPassHelper::GetEndlessRewardCount_C(), 3);

    // Each track of a level is claimed on its own and once: the free one, then the one for
    // advertisements. The paid one stays shut without the product.
    EXPECT_THAT((std::vector{claim("Level: 1"), claim("Level: 1"), claim("Level: 1 Ads: true"),
                             claim("Level: 1 Ads: true"), claim("Level: 1 Vip: 1")}),
                ElementsAre(Ok, Param_Error, Ok, Param_Error, Param_Error));
    EXPECT_EQ(Counters().coin(), 122);
    EXPECT_FALSE(FashionPassHelper::CanClaimLevel_C(1, PassRewardType::Vip));
    Redeem("vip");
    EXPECT_TRUE(FashionPassHelper::CanClaimLevel_C(1, PassRewardType::Vip));
    const Reward shown = Ask<S2C_FashionPassClaimReward>(CMD_FashionPassClaimReward, "Level: 1 Vip: 1").reward();
    // The reply must name what was really added: two of Hammer, as many as the player now owns,
    // and no Box.
    EXPECT_THAT((std::vector{shown.counter().coin(), GoodsCount(shown, Hammer), GoodsCount(shown, Box), Goods(Hammer)}),
                ElementsAre(20, 2, 0, 2));
    EXPECT_EQ(claim("Level: 1 Vip: 1"), Param_Error);

    // Level -1 claims the endless rewards in one go. The reply's level is their number, the 3
    // counted above, and they raise the diamonds from 100 to 103.
    EXPECT_EQ(Ask<S2C_FashionPassClaimReward>(CMD_FashionPassClaimReward, "Level: -1").level(), 3);
    EXPECT_EQ(claim("Level: 5"), Not_Ok);
    EXPECT_EQ(Counters().diamond(), 103);
}

TEST_F(Passes, UnclaimedRewardsComeByMailBeforeTheNextSeason) {
    OpenSeasons();
    Launch();
    Give("Goods {key: 700105 value: 110}");
    Send(CMD_FashionPassClaimReward, "Level: 2");
    Launch(14 * Day);
    EXPECT_EQ(Season().passid(), "2025-1-27");
    EXPECT_EQ(Season().level(), 0);
    // The points go with their season, so the new one starts from nothing.
    EXPECT_EQ(Goods(PassPoint), 0);
    const Reward mailed = Ask<S2C_MailGetReward>(CMD_MailGetReward, "MailId: 1").reward();
    EXPECT_EQ(mailed.counter().coin(), 11) << "levels 0, 1 and 3";
    // 110 points reach level 4, which is past the ordinary levels and counts as one endless
    // reward, paid here with one diamond.
    EXPECT_EQ(mailed.counter().diamond(), 1);

    Give("Goods {key: 700105 value: 10}");
    Pass(3 * Day);
    Pass(1);
    EXPECT_THAT(Client().GetMailListInfo()->info().mails(), SizeIs(1));
    Launch();
    // The first mail was paid out and is gone after the launch; the second season's mail has taken
    // the next id.
    EXPECT_THAT(Sql("select Id from LocalMailInfo"), ElementsAre("2"));
}

TEST_F(Passes, ASeasonThatNeverLeftLevelZeroMailsItsReward) {
    OpenSeasons();
    Launch();
    Launch(14 * Day);
    ASSERT_THAT(Client().GetMailListInfo()->info().mails(), SizeIs(1));
    const Reward mailed = Ask<S2C_MailGetReward>(CMD_MailGetReward, "MailId: 1").reward();
    // Level 0 has a reward of its own, so a mail comes even for a season without a single point.
    EXPECT_EQ(mailed.counter().coin(), 1);
}

TEST_F(Passes, WinsPayRosettesOnlyWhileASeasonRuns) {
    // Wins the level, claims its rewards and counts the points named in the reply, whether or not
    // any were added.
    const auto rosettes = [this](int levelId) {
        Win(levelId);
        return GoodsCount(Ask<S2C_ScrewWinRewards>(CMD_ScrewWinRewards, fmt::format("LevelId: {}", levelId)).reward(),
                          PassPoint);
    };
    Launch();
    EXPECT_EQ(rosettes(1), 0) << "no season without the function";
    OpenSeasons();
    Launch();
    EXPECT_EQ(rosettes(2), 5);
    EXPECT_EQ(Goods(PassPoint), 5);
    // The season keeps the number of points it last counted, which must agree with the goods
    // owned.
    EXPECT_EQ(Server().Save().fashionPassInfo->lastLinkedItemNum, 5);
    Pass(3 * Day);
    EXPECT_EQ(rosettes(3), 0) << "the season is over";
}

TEST_F(Passes, RepairTouchesOnlyARunningSeasonThatIsStuck) {
    Launch();
    const auto repaired = [](int nextLevelPoint, int64_t secondsLeft) {
        LocalFashionPassInfo pass;
        pass.level = 1;
        pass.nextLevelPoint = nextLevelPoint;
        pass.endTs = Now() + secondsLeft;
        pass.FixChangeCountLevel(12);
        return std::pair(pass.nextLevelPoint, pass.lastLinkedItemNum);
    };
    // Level 1 takes 20 points, so a next step of 0 means stuck. A season whose end is this very
    // second still runs and is repaired; one that ended a second ago is left alone, as is one that
    // still has 7 to go.
    EXPECT_EQ(repaired(0, 0), std::pair(20, 12));
    EXPECT_EQ(repaired(0, -1), std::pair(0, 0));
    EXPECT_EQ(repaired(7, 0), std::pair(7, 0));
}

TEST_F(Passes, KeysAreCountedFromTheCachedLevel) {
    OpenSeasons();
    Launch();
    Give("Goods {key: 700105 value: 35}");
    // Each case is a key, its level and the points within it. Level 2 begins at 30, so 35 gives 5
    // points; 5 lies before level 1 begins at 10 and still counts as level 1 with none.
    const int cases[][3] = {{35, 2, 5}, {60, 2, 30}, {70, 3, 10}, {110, 4, 0}, {25, 1, 15}, {10, 1, 0}, {5, 1, 0}};
    for (const auto& [key, level, points] : cases)
        EXPECT_EQ(FashionDataHelper::GetLevelOfKey(key), (FashionDataHelper::LevelAndPoints{level, points})) << key;
    EXPECT_THAT(FashionDataHelper::GetLevelProgress(4), ElementsAre(110, 160));
    // The 35 points reach level 2, so levels 0 to 2 wait to be claimed, and the red point must
    // last until the final one is.
    for (int level = 0; level <= 2; ++level) {
        EXPECT_TRUE(FashionPassHelper::IsNeedShowRedPoint());
        Send(CMD_FashionPassClaimReward, fmt::format("Level: {}", level));
    }
    EXPECT_FALSE(FashionPassHelper::IsNeedShowRedPoint());
}

TEST_F(Passes, CollectionEntryPaysOnce) {
    Launch();
    EXPECT_EQ(Code(CMD_CollectionGetReward, "Ids: 1"), Not_Ok);
    Send(CMD_ScrewBuyTool, "configId: 3");
    EXPECT_THAT(ReceivedRoutes(), ElementsAre(12011, 18507, 18102));
    // An id named twice is paid once, and one the player may not claim is left out of the reply
    // without failing the rest.
    EXPECT_THAT(Ask<S2C_CollectionGetReward>(CMD_CollectionGetReward, "Ids: [1, 1, 2]").ids(), ElementsAre(1));
    Launch();
    EXPECT_EQ(Code(CMD_CollectionGetReward, "Ids: 1"), Not_Ok);
    EXPECT_EQ(Client().GetCollectionItem(Hammer)->status(), StatusRewarded);
    EXPECT_EQ(Counters().diamond(), 103);
}

TEST_F(Passes, DailyTaskPaysOnceWhenFinished) {
    Launch();
    // With a state, task 4 is first put into the save in that state; without one the handler meets
    // whatever is there. The handler is called directly, so it needs the transaction around it.
    const auto claim = [](std::optional<TaskState> state) {
        ErrCodes code{};
        Server().Transact([&] {
            if (state) {
                const DRDailyTask row{.Id = 4, .Counter = {.Coin = 9}};
                Server().Save().dailyTasks.Put(LocalDailyTaskInfo::CreatDailyTask(row, 1)).status = *state;
            }
            code = CommonTaskController::DailyTaskGetRewardHandler(FromText<C2S_DailyTaskGetReward>("TaskId: 4"))
                       .errcode();
        });
        return code;
    };
    // In turn: no such task, one still under way, a finished one, and the same one after it was
    // paid.
    EXPECT_THAT((std::vector{claim({}), claim(Doing), claim(Finished), claim({})}),
                ElementsAre(Param_Error, Param_Error, Ok, Param_Error));
    Launch();
    EXPECT_EQ(Counters().coin(), 109);
    EXPECT_EQ(Client().GetPlayerStatistics()->finishdailytaskcount(), 1);
}

TEST_F(Profile, NamesHeadsAndFramesCostWhatTheTablesSay) {
    Launch();
    const auto rename = [&](std::string name) { return Code(CMD_PlayerChangeName, "PlayerName: '" + name + "'"); };
    EXPECT_THAT((std::vector{rename(""), rename("Ann"), rename("Ann"), rename("Bea"), rename("Cy")}),
                ElementsAre(Param_Error, Ok, Param_Error, Ok, Diamond_Not_Enough));
    const auto head = [&](int id) { return Code(CMD_PlayerUnlockHead, fmt::format("PlayerHeadId: {}", id)); };
    EXPECT_THAT((std::vector{head(1), head(1), head(2), head(404)}),
                ElementsAre(Ok, Buy_Before, Diamond_Not_Enough, Param_Error));
    EXPECT_EQ(Code(CMD_PlayerUnlockFrame, "PlayerFrameId: 3"), Ok);
    Send(CMD_PlayerChangeLanguage, "Lan: 'zh'");
    // A request without a language changes nothing: the player still has zh at the end.
    Send(CMD_PlayerChangeLanguage);
    // This is 2 to the power of 32 plus 128, so it survives only if it is kept in 64 bits all the
    // way to the disk and back.
    Send(CMD_PlayerSettingUpdate, "Setting: 4294967424");
    auto& bridge = Server().GetR2LBridgeHandler();
    bridge.SetUserId(5, "guid", "NZ");
    // The first id stays, so this call has no effect, and the avatar set next does not replace the
    // one the player chose.
    bridge.SetUserId(6, "other", "US");
    bridge.SetUserAvatar(8, 9);

    Launch();
    const auto player = Client().GetPlayerInfo();
    EXPECT_EQ(fmt::format("{} {} {} {} {} {} {}", player->name(), player->lan(), player->avatar(), player->frame(),
                          player->id(), player->setting(), Counters().diamond()),
              "Bea zh 1 3 5 4294967424 10");
}

TEST_F(Profile, GameServerHearsOnlyOfWhatWasSaved) {
    HttpPeer peer;
    const char* paths[] = {"/v1/up_user_name", "/v1/up_user_avatar", "/v1/change_language", "/v1/shop_code_report"};
    for (const char* path : paths)
        peer.On(path, {"{}"});
    Deploy(peer.Address());
    Launch();
    // The whole first round fails to be saved and must not be reported. The disk is mended at the
    // end of it, so the second round goes through.
    disk.FillUp();
    for (int round = 0; round < 2; ++round) {
        Send(CMD_PlayerChangeName, "PlayerName: 'Ann'");
        Send(CMD_PlayerChangeHead, "PlayerHeadId: 1");
        // The head is on already, so even in the round that is saved this makes no second report.
        Send(CMD_PlayerChangeHead, "PlayerHeadId: 1");
        Send(CMD_PlayerChangeLanguage, "Lan: 'zh'");
        Redeem("diamonds");
        disk.Mend();
    }
    ASSERT_TRUE(
        WaitFor([&] { return std::ranges::none_of(paths, [&](auto path) { return peer.Received(path).empty(); }); }));
    for (const char* path : paths)
        EXPECT_THAT(peer.Received(path), SizeIs(1)) << path;
}

TEST_F(Profile, LoginNameIsTakenOverUnlessEmpty) {
    // The second pass launches with the name stored by the first, so an empty login name has
    // something to spoil.
    for (const char* name : {"Ann", ""}) {
        Launch();
        Client().CacheCommData(FromText<S2C_HTTP_Login>(fmt::format("UserName: '{}'", name)));
        NetworkManager::Instance().FireEventLocal(CMD_DataReady, S2C_DataReady());
        Step(3);
        EXPECT_EQ(Client().GetPlayerInfo()->name(), "Ann");
        EXPECT_EQ(Server().Player().Info().userName, "Ann");
    }
}

TEST_F(Profile, RemoteMailIsStoredOncePaidOnceAndDeletedWithTheServer) {
    HttpPeer peer;
    // The list names mail 7 twice and a mail with id 0; one mail may come of it.
    peer.On("/v1/mail_list", {R"({"Emails": [{"Id": 7, "Reward": {"Counter": {"Coin": 5}}}, {"Id": 7}, {"Id": 0}]})"});
    peer.On("/v1/mail_delete", {R"({"Ids": [7]})"});
    Deploy(peer.Address());
    Launch();
    ASSERT_TRUE(WaitFor([] { return !Client().GetMailListInfo()->info().mails().empty(); }));
    EXPECT_THAT(Client().GetMailListInfo()->info().mails(), SizeIs(1));
    const auto take = [&](int id) { return Code(CMD_MailGetReward, fmt::format("MailId: {}", id)); };
    // Mails are claimed by their local id, 1, not by the server's 7.
    EXPECT_THAT((std::vector{take(1), take(1), take(2)}), ElementsAre(Ok, Aready_Redeem, Param_Error));

    Launch();
    // The row goes once the server has confirmed the deletion, which takes a while after the
    // launch.
    ASSERT_TRUE(WaitFor([] { return Server().Save().mails.Empty(); }));
    ReceiveMail("Emails {Id: 7}"); // A list that the deletion has overtaken.
    EXPECT_TRUE(Server().Save().mails.Empty());
    EXPECT_EQ(Counters().coin(), 105);
}

TEST_F(Profile, UsageCheckSettlesOnlyWhatItAskedAbout) {
    HttpPeer peer;
    peer.On("/v1/usage_check", {R"({"UsageIds": ["1", "x"]})"});
    Deploy(peer.Address());
    const auto cache = [](const char* request) {
        Server().Transact([&] { GameController::AddUsageCacheHandler(FromText<C2S_AddUsageCache>(request)); });
    };
    Launch();
    cache("UsageId: 1 RewardType: 'Coin' Count: 50");
    cache("UsageId: 2 RewardType: 'Coin' Count: 5");
    cache("UsageId: 3 RewardType: 'Diamond' Count: 7");
    Launch();
    // This one comes after the launch has asked, so the answer says nothing about it. Taking its
    // absence for a refusal would pay 500 coins too many.
    cache("UsageId: 4 RewardType: 'Coin' Count: 500");
    // Usage 1 is in the answer and brings nothing back. Usages 2 and 3 were asked about and not
    // named, so their 5 coins and 7 diamonds are paid. The "x" is no id of any of them.
    ASSERT_TRUE(WaitFor([] { return Counters().diamond() == 107; }));
    EXPECT_EQ(Counters().coin(), 105);
    EXPECT_THAT(Sql("select Id from LocalUsageCache"), ElementsAre("4"));
}

TEST_F(DressUp, ChapterRunsFromItsFirstTaskToTheNextChapter) {
    Launch();
    const auto task = [&](int id, int choice = 0) {
        return Code(CMD_DressTaskFinish, fmt::format("TaskId: {} SelectAccId: {}", id, choice));
    };
    EXPECT_THAT((std::vector{task(404), task(13), task(11, 3), task(11, 3), task(12, 2)}),
                ElementsAre(Param_Error, Not_Ok, Ok, Not_Ok, Not_Ok));
    // The red point follows what the player can pay for: task 12 is next but too dear, until the
    // gift below.
    EXPECT_FALSE(GTaskMgr::IsShowRedPoint());
    Give("Counter {Coin: 20} Goods {key: 2 value: 1}");
    EXPECT_TRUE(GTaskMgr::IsShowRedPoint());
    EXPECT_THAT((std::vector{task(12, 2), task(13)}), ElementsAre(Ok, Not_Ok));
    EXPECT_EQ(Client().GetHumanInfo()->spidleanim(), "proud");
    EXPECT_EQ(GTaskMgr::GetCurrentFirstTaskId(), 13);
    EXPECT_EQ(GTaskMgr::GetChapterTaskFinishPercent().finishCnt, 2);
    EXPECT_EQ(HumanDataHelper::GetFinishDressAndMakeUp().makeUpCnt, 1);
    EXPECT_THAT(HouseDataHelper::GetChapterFinishedHouseAccessory(EFurnitureType::Sofa, 1), SizeIs(2));

    Give("Goods {key: 2 value: 1}");
    EXPECT_EQ(task(13), Ok);
    EXPECT_THAT(HouseDataHelper::GetCurrentHouseItem()->accessories(), ElementsAre(3));
    EXPECT_THAT((std::vector{Counters().coin(), Counters().exp(), Goods(Wool)}), ElementsAre(0, 5, 0));
    EXPECT_TRUE(GTaskMgr::IsNeedChapterReveal());
    GTaskMgr::SyncChapterState(ChapterState_CanGetReward);
    // The launch shows that the chapter's state was stored and not merely kept by the client.
    Launch();
    EXPECT_TRUE(GTaskMgr::IsCanGetChapterReward());
    EXPECT_FALSE(GTaskMgr::IsCanDoingTask());

    const auto chapter = [&](int id) {
        return Code(CMD_DressChapterFinish, fmt::format("ChapterId: {} BonusAddDiamond: 10", id));
    };
    EXPECT_THAT((std::vector{chapter(404), chapter(2), chapter(1), chapter(1)}),
                ElementsAre(Param_Error, Not_Ok, Ok, Not_Ok));
    // Of the 30 diamonds gained, 10 are the bonus that the request itself names.
    EXPECT_EQ(Counters().diamond(), 130);
    EXPECT_TRUE(GTaskMgr::IsNeedPlayChapterStartPlot());
    EXPECT_THAT(HumanDataHelper::GetCurrentHumanItem()->accessories(), ElementsAre(4));
    EXPECT_FALSE(HouseDataHelper::CanEditHouseDress(0));

    EXPECT_THAT((std::vector{chapter(2), chapter(2)}), ElementsAre(Ok, Not_Ok));
    EXPECT_TRUE(GTaskMgr::AllBeautyTaskFinished());
    // The finished chapter 2 gets a successor in the tables, and the next launch moves the player
    // on to it.
    WriteTable("TbDressTaskChapter", R"([{"Id": 2, "NextChapterId": 3}, {"Id": 3}])");
    Launch();
    EXPECT_EQ(GTaskMgr::GetCurChapterId(), 3);
}

TEST_F(DressUp, AChapterTypeIsReadOnceAndAMissingChapterIsAskedForAgain) {
    Launch();
    EXPECT_EQ(GTaskMgr::GetChapterType(1), EDressChapterType::Mix);
    EXPECT_EQ(GTaskMgr::GetChapterType(7), EDressChapterType::None);
    WriteTable("TbDressTaskChapter", R"([{"Id": 1, "ChapterType": 1}, {"Id": 7, "ChapterType": 2}])");
    // The tables are loaded again without a launch, so what GTaskMgr has kept stays as it was.
    TableMgr::LoadTable(true);
    // Unless the new row is really in the table, the check for the kept type would prove nothing.
    ASSERT_EQ(TableMgr::Table().TbDressTaskChapter().GetOrDefault(1)->ChapterType, EDressChapterType::House);
    EXPECT_EQ(GTaskMgr::GetChapterType(1), EDressChapterType::Mix) << "kept from the first lookup";
    EXPECT_EQ(GTaskMgr::GetChapterType(7), EDressChapterType::Human) << "a missing row was not kept";
}

TEST_F(DressUp, OneAccessoryOfEachTypeAndOnlyTheOwnersOwn) {
    Launch();
    const auto worn = [] { return HumanDataHelper::GetCurrentHumanItem()->accessories(); };
    EXPECT_EQ(Code(CMD_AddHouseAcc, "HouseId: 1 AccId: 3"), Ok);
    EXPECT_THAT(ReceivedRoutes(), ElementsAre(13251, 13254));
    EXPECT_THAT((std::vector{Code(CMD_AddHouseAcc, "HouseId: 1 AccId: 4"), Code(CMD_AddHouseAcc, "HouseId: 2 AccId: 4"),
                             Code(CMD_RemoveHouseAcc, "HouseId: 1 AccId: 2"),
                             Code(CMD_CoverHumanAcc, "HumanId: 1 Accessories: [2, 4]")}),
                testing::Each(Param_Error));
    EXPECT_THAT(HouseDataHelper::GetCurrentHouseItem()->accessories(), ElementsAre(1, 3));

    Send(CMD_DressTaskFinish, "TaskId: 12 SelectAccId: 2");
    EXPECT_THAT(worn(), ElementsAre(2));
    // The list replaces everything worn, so accessory 2 from the task is gone. Removing the shoes
    // then takes off 3 and leaves 1.
    EXPECT_EQ(Code(CMD_CoverHumanAcc, "HumanId: 1 Accessories: [3, 1]"), Ok);
    EXPECT_THAT(ReceivedRoutes(), ElementsAre(13276, 13274, 13275));
    HumanDataHelper::RemoveAcc(1, EHumanAccessoryType::Shoes);
    Pump();
    EXPECT_THAT(worn(), ElementsAre(1));
}

TEST_F(DressUp, AccessoryIsPaidForOnce) {
    Launch();
    const auto buy = [&](int id, int type) {
        return Code(CMD_BuyHouseAcc, fmt::format("AccId: {} BuyType: {}", id, type));
    };
    // Buying 3 again answers Ok, and the list below still holds it once. Accessory 4 is too dear
    // in diamonds but can be had with the other buy type.
    EXPECT_THAT((std::vector{buy(3, 2), buy(3, 2), buy(4, 2), buy(4, 0), buy(2, 2), buy(404, 1), buy(4, 1)}),
                ElementsAre(Ok, Ok, Diamond_Not_Enough, Param_Error, Param_Error, Param_Error, Ok));
    // The house refused accessory 2, as it belongs to the human. The helper just sends a request,
    // so it has to be pumped before the launch.
    HumanDataHelper::BuyAcc(2, Buy_TYPE_DIAMOND);
    Pump();
    Launch();
    EXPECT_THAT(Client().GetHouseInfo()->buyaccessorylist(), ElementsAre(3, 4));
    EXPECT_TRUE(HumanDataHelper::IsBuyedAccessory(2));
    EXPECT_EQ(Counters().diamond(), 30);
}

} // namespace
} // namespace Testing

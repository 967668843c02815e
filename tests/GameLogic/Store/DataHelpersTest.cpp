/*
 * Feeds server replies, written as protobuf text, to the data helpers behind gifts, the piggy
 * bank, chests, the gallery, the collection and the level pass, and compares their answers with
 * fixed numbers. Replies go through the route they would arrive on, so the helpers read the game
 * data those replies leave behind. Time comes from a wall clock that the tests shift by hand,
 * starting at StartTime, which makes limits exact to the second. Popup openings are kept in the
 * preferences under a key that ends in the player's id. The configuration tables have to be loaded
 * before a helper is asked.
 */
#include "GameBase/Utils.h"
#include "GameLogic/Chest/LevelChestHelper.h"
#include "GameLogic/Collection/Book/CollectionDataHelper.h"
#include "GameLogic/Collection/Gallery/GalleryHelper.h"
#include "GameLogic/Passes/LevelPass/LevelPassDataHelper.h"
#include "GameLogic/Store/OfferDataHelpers.h"
#include "GameProto/Config/TableMgr.h"
#include "Platform/Core/Time.h"
#include "Platform/Resource/Assets.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Support/GameLogic/ServicesTest.h"

#include <fmt/format.h>
#include <google/protobuf/text_format.h>

namespace Testing {
namespace {

using namespace GameLogic;
using namespace GiftDataHelper;

class DataHelpersTest : public ServicesTest {
protected:
    DataHelpersTest() { TableMgr::Init(); }

    // Parses the text and delivers the message as if the server had sent it. The assertion leaves
    // this function and not the calling test, so after a typing error in the text the test goes on
    // without the reply and its later checks fail too.
    template <class Message>
    static void Given(RouteType route, const std::string& text) {
        Message message;
        ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(text, &message));
        Receive(route, message);
    }

    // Sends a store with one offer for each number, all in the given section: {1, 1, 0} makes
    // three offers, the last one sold out. A later call takes the place of the earlier stock.
    static void GivenStock(EStoreSection section, std::initializer_list<int> stocks) {
        std::string text;
        for (const int stock : stocks)
            text += fmt::format("InfoList {{ ItemSec: {} LeftNum: {} }}", static_cast<int>(section), stock);
        Given<S2C_StoreData>(CMD_StoreData, text);
    }
};

// No reply has been received here, so the helpers have to cope with missing data. With no limited
// gift to take a minimum from, the remaining time is 0.
TEST_F(DataHelpersTest, NothingIsOfferedBeforeTheRepliesArrive) {
    for (const auto isShown :
         {IsCanShowGiftNewPlayer, IsCanShowGiftDaily, IsCanShowGiftEnergy, HasGiftLuck, HasGiftNoAd,
          IsCanShowGiftTravelPack, IsCanShowGiftStarterPack, IsCanShowLevelChest,
          PiggyBankDataHelper::IsNeedAutoOpenPiggyBank, LevelPassDataHelper::HasAnyCanGetRewardItem})
        EXPECT_FALSE(isShown());
    EXPECT_EQ(LimitGiftDataHelper::GetRemainSecondsMin(), 0);
    EXPECT_EQ(UIMoreHelper::GetMoreLiveBannerGiftInfo(), UIMoreHelper::BannerGift{});
}

// The opening is first saved without a player and then asked for player 7, whose key is a
// different one, so the popup is due again. Luck has its own key and is not held back by the daily
// gift's opening.
TEST_F(DataHelpersTest, APopupOpensOnceADayForEachPlayer) {
    EXPECT_TRUE(IsNeedAutoOpenGiftDaily());
    SaveOpenUIGiftDaily(StartTime);
    EXPECT_FALSE(IsNeedAutoOpenGiftDaily());
    EXPECT_TRUE(IsNeedAutoOpenGiftLuck());
    Given<S2C_PlayerInfo>(CMD_PlayerInfo, "Id: 7");
    EXPECT_TRUE(IsNeedAutoOpenGiftDaily());

    SaveOpenUIGiftDaily(StartTime);
    // StartTime lies twelve hours before the change of day. One second short of that the saved
    // opening still counts as today's, and the next second makes the popup due.
    WallClock::Shift(12 * TimeUtils::SecondsPerHour - 1);
    EXPECT_FALSE(IsNeedAutoOpenGiftDaily());
    WallClock::Shift(1);
    EXPECT_TRUE(IsNeedAutoOpenGiftDaily());
    // A saved value that is not a number keeps the popup closed instead of counting as a popup
    // that was not opened yet.
    Preferences().SetString("AUTO_OPEN_GIFT_GIFT_DAILY_KEY_7", "soon");
    EXPECT_FALSE(IsNeedAutoOpenGiftDaily());
}

// {0} is now, {1} one second later and {2} a minute later. Of the daily gifts, slot 1 is paid,
// slot 9 has no offer in the store and slot 3 starts in a second, which leaves slot 2.
TEST_F(DataHelpersTest, GiftsFollowTheirTimes) {
    Given<S2C_StoreData>(CMD_StoreData, "InfoList { SlotId: 1 } InfoList { SlotId: 2 } InfoList { SlotId: 3 }");
    Given<S2C_PlayerGiftData>(CMD_PlayerGiftData, fmt::format(R"(GiftInfo {{
        NewPlayerBuyTs: 1 NewPlayerEndTs: {2}
        DailyGiftInfos {{ SlotId: 1 ShowTs: {0} IsPayed: 1 }}
        DailyGiftInfos {{ SlotId: 2 ShowTs: {0} }}
        DailyGiftInfos {{ SlotId: 9 ShowTs: {0} }}
        DailyGiftInfos {{ SlotId: 3 ShowTs: {1} }}
        StarterPackInfo {{ ShowTs: {0} EndTs: {1} }}
        TravelInfo {{ ShowTs: {1} EndTs: {2} }} }})",
                                                              StartTime, StartTime + 1, StartTime + 60));

    // The purchase time hides the new player gift although its clock still has 60 seconds to run.
    EXPECT_FALSE(IsCanShowGiftNewPlayer());
    EXPECT_EQ(GetGiftNewPlayerRemainSecond(), 60);
    ASSERT_EQ(GetGiftDailyList().size(), 1u);
    EXPECT_EQ(GetGiftDailyList()[0]->slotid(), 2);
    EXPECT_EQ(GetGiftDailyMinNextShowGiftRemain(), 1);
    EXPECT_EQ(GetGiftStarterPackRemainSecond(), 1);
    // A pack that has not started has 0 seconds left, not the time up to its end.
    EXPECT_EQ(GetGiftTravelPackRemainSecond(), 0);

    // One second later slot 3 joins slot 2, the starter pack is over at exactly its end time, and
    // the travel pack has started with 60 - 1 = 59 seconds left.
    WallClock::Shift(1);
    EXPECT_EQ(GetGiftDailyList().size(), 2u);
    EXPECT_TRUE(IsFinishGiftStarterPack());
    EXPECT_EQ(GetGiftTravelPackRemainSecond(), 59);
}

// One sold out item is enough to withdraw the luck gift. The energy gift stands with a single item
// in stock, but it also waits for a saved opening of its popup: the stock is the same in both
// energy checks.
TEST_F(DataHelpersTest, LuckNeedsEveryItemAndEnergyOneAndItsPopup) {
    GivenStock(EStoreSection::GiftLuck, {1, 1, 0});
    EXPECT_FALSE(IsCanShowGiftLuck());
    GivenStock(EStoreSection::GiftLuck, {1, 1});
    EXPECT_TRUE(IsCanShowGiftLuck());

    GivenStock(EStoreSection::GiftEnergy, {0, 0, 1});
    EXPECT_FALSE(IsCanShowGiftEnergy());
    SaveOpenUIGiftEnergyTime(StartTime);
    EXPECT_TRUE(IsCanShowGiftEnergy());
}

TEST_F(DataHelpersTest, LimitedGiftsLeaveWhenEndedOrFinished) {
    using namespace LimitGiftDataHelper;
    // Gift 1 ends at this very second and counts as ended, and gift 2 is in the finish list. Gifts
    // 4 and 3 remain, with 10 and 20 seconds, which are the minimum and maximum below.
    Given<S2C_LimitGiftData>(CMD_LimitGiftData, fmt::format(R"(FinishList: 2
        GiftList {{ Id: 1 Tag: "live" EndTime: {0} }} GiftList {{ Id: 2 Tag: "live" EndTime: {1} }}
        GiftList {{ Id: 3 Tag: "live" EndTime: {2} }} GiftList {{ Id: 4 Tag: "coin" EndTime: {1} }})",
                                                            StartTime, StartTime + 10, StartTime + 20));
    EXPECT_EQ(GetLiveLimitGift().value().id(), 3);
    EXPECT_FALSE(GetSlotLimitGift());
    EXPECT_EQ(GetRemainSecondsMin(), 10);
    EXPECT_EQ(GetRemainSecondsMax(), 20);
}

TEST_F(DataHelpersTest, ThePiggyBankOpensOnceForEachStepOfARound) {
    using namespace PiggyBankDataHelper;
    // The higher slot comes first in the reply, yet 300 diamonds still make step 1 and 600 make
    // step 2.
    Given<S2C_StoreData>(CMD_StoreData,
                         "InfoList { SlotId: 2702 ItemId: 270201 } InfoList { SlotId: 2701 ItemId: 270101 }");
    const struct {
        int round, diamonds, step;
        bool opens;
    } cases[] = {{1, 299, 0, false}, {1, 300, 1, true}, {1, 599, 1, false}, {1, 600, 2, true}, {2, 300, 1, true}};
    // The cases build on each other, because the saved opening carries over. 599 stays closed
    // since step 1 was saved at 300, and round 2 opens step 1 once more.
    for (const auto& bank : cases) {
        SCOPED_TRACE(bank.diamonds);
        Given<S2C_PiggyBankInfo>(CMD_PiggyBankInfo, fmt::format("PiggyBankInfo {{ Round: {} PiggyBankDiamond: {} }}",
                                                                bank.round, bank.diamonds));
        EXPECT_EQ(GetPiggyBankStep(), bank.step);
        EXPECT_EQ(IsNeedAutoOpenPiggyBank(), bank.opens);
        SaveOpenUIPiggyBank();
    }
}

// At level 11 the chest of level 10 has just been won. Normally it is the last one and 15 the
// next; with true, for claiming, both move back by one chest, to 5 and 10.
TEST_F(DataHelpersTest, AChestJustWonIsTheNextOnlyWhenClaiming) {
    using namespace LevelChestHelper;
    ReachLevel(11);
    EXPECT_EQ(GetLastChestLevel(false), 10);
    EXPECT_EQ(GetNextChestLevel(false), 15);
    EXPECT_EQ(GetLastChestLevel(true), 5);
    EXPECT_EQ(GetNextChestLevel(true), 10);

    // The chest level is taken from the helper instead of being written here, and the player is
    // then put one level past it, where that chest has been won.
    ReachLevel(1000);
    const int last = GetLastChestLevel(false);
    ReachLevel(last + 1);
    EXPECT_TRUE(IsCanShowLevelChest());
    GameData::Instance().GetScrewInfo()->add_claimlevelchests(last);
    EXPECT_FALSE(IsCanShowLevelChest());
}

// The helper namespaces are opened inside the tests because the gallery and the collection both
// have an IsNeedShowRedPoint, and a call without arguments would be ambiguous if both were
// visible.
TEST_F(DataHelpersTest, TheGalleryOpensAtARewardOrAtThePageInProgress) {
    using namespace GalleryHelper;
    EXPECT_EQ(GetGalleryClaimRewardPageIndex(), 1); // Until the progress arrives, every level counts as won.
    ReachLevel(10);
    EXPECT_FALSE(IsNeedShowRedPoint());
    ReachLevel(22);
    EXPECT_EQ(GetGalleryShowPageIndex(), 1);
    const std::string first = "Rows { PageIndex: 1 status: RewardState_Claimed }";
    Given<S2C_GalleryUpdate>(CMD_GalleryUpdate, first + "Rows { PageIndex: 2 status: RewardState_NotClaim }");
    EXPECT_EQ(GetGalleryClaimRewardPageIndex(), 2);
    // With both rewards claimed there is no page to claim, so the gallery opens at page 3, the one
    // after them.
    Given<S2C_GalleryUpdate>(CMD_GalleryUpdate, first + "Rows { PageIndex: 2 status: RewardState_Claimed }");
    EXPECT_FALSE(IsNeedShowRedPoint());
    EXPECT_EQ(GetGalleryShowPageIndex(), 3);
}

TEST_F(DataHelpersTest, TheCollectionPointsAtUnclaimedItemsOnceItIsOpen) {
    using namespace CollectionDataHelper;
    // Sets Open to 1 for the functions in the table and writes the result as an asset. The
    // constructor has already loaded the tables, so the new one takes effect only through the
    // restart and the second Init, which must follow the write.
    Json functions = Json::parse(Assets::Read("ConfigsV1_merge_tbgamefunc", ".json").value());
    for (Json& function : functions)
        function["Open"] = 1;
    WriteAsset("Configs/ConfigsV1_merge_tbgamefunc.json", functions.dump());
    Restart();
    TableMgr::Init();

    // At this point the item is owned but the level is too low, so there is no red point until
    // level 50. Item 100201 is not in the reply and reads as StatusNoHave.
    Given<S2C_CollectionInfo>(CMD_CollectionInfo,
                              "Rows { Id: 1 status: StatusHave } Rows { Id: 100101 status: StatusHave }");
    EXPECT_FALSE(IsNeedShowRedPoint());
    ReachLevel(50);
    EXPECT_TRUE(IsNeedShowRedPoint("tools"));
    EXPECT_FALSE(IsNeedShowRedPoint("other"));
    EXPECT_EQ(GetShowRedPointSeries(), "tools");
    EXPECT_EQ(GetCollectionStatus(100201), StatusNoHave);

    // Item 1 keeps StatusHave and lights nothing by itself; the red point came from 100101.
    Given<S2C_CollectionInfo>(CMD_CollectionInfo,
                              "Rows { Id: 1 status: StatusHave } Rows { Id: 100101 status: StatusRewarded }");
    EXPECT_FALSE(IsNeedShowRedPoint());
}

// The rows arrive from level 3 down to 1. Up to level 2 the pay rewards add up to 10 + 5 = 15
// diamonds and 7 coins, with equal kinds merged into one item; -1 means no upper level and adds
// the 5 of level 3.
TEST_F(DataHelpersTest, TheLevelPassCountsPayRewardsOnlyWithThePayTrack) {
    using namespace LevelPassDataHelper;
    Given<S2C_PlayerInfo>(CMD_PlayerInfo, "Level: 2 Counter { Exp: 85 }");
    Given<S2C_LevelPassInfo>(CMD_LevelPassInfo, R"(
        Rows { Level: 3 PayReward { Counter { Diamond: 5 } } }
        Rows { Level: 2 FreeRewardStatus: true PayReward { Counter { Diamond: 5 Coin: 7 } } }
        Rows { Level: 1 FreeRewardStatus: true PayReward { Counter { Diamond: 10 } } AdsReward { Counter { Coin: 1 } } })");
    EXPECT_EQ(GetTotalPayRewardItems(2),
              (std::vector<RewardItem>{{RewardType::Diamond, 0, 15}, {RewardType::Coin, 0, 7}}));
    EXPECT_EQ(GetTotalPayRewardItems(-1).at(0).cnt, 20);
    // Level 1 has an ads reward still to be taken. Level 2 has none, and a missing reward counts
    // as got.
    EXPECT_FALSE(IsGotReward(1, LevelPassGetRewardType::Ads));
    EXPECT_TRUE(IsGotReward(2, LevelPassGetRewardType::Ads));
    EXPECT_FALSE(IsCanGetReward(2, LevelPassGetRewardType::Pay));
    EXPECT_FLOAT_EQ(CalculateExpectedSliderValue(), 0.5f);

    // Without the pay track nothing can be claimed. The time stamp in the statistics switches the
    // track on, which makes pay rewards claimable and also resets the finished flag set here.
    SetFinishedBoxAnim(true);
    EXPECT_FALSE(HasAnyCanGetRewardItem());
    Given<S2C_PlayerStatistics>(CMD_PlayerStatistics, "LevelPassTimeStamp: 1");
    EXPECT_TRUE(HasAnyCanGetRewardItem());
    EXPECT_FALSE(IsFinishedBoxAnim());
}

} // namespace
} // namespace Testing

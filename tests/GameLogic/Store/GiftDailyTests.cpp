/*
 * Runs the daily gift popup and its red point marks on a home screen with pushed server data. Gift
 * data gives the mark manager a list of slots with their show times; a mark turns red once its
 * time has passed, and opening the popup lists the gift and removes the mark. The marks are saved
 * as JSON in the preferences and read back when the manager is made, so it matters whether a test
 * touches the manager before or after it pushes data. A gift also needs an offer with its slot in
 * the store, or the popup leaves it out.
 */
#include "GameBase/Utils.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Store/OfferDataHelpers.h"
#include "GameLogic/Store/UIGiftDailyRedPointMgr.h"
#include "Platform/Core/Time.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Platform/Ui/Image.h"
#include "Support/GameLogic/HomeTest.h"
#include "Support/Screenshot.h"

namespace Testing {
namespace {

using GameLogic::UIGiftDailyRedPointMgr;

/// Four daily gifts in the store, slots 51 to 54, and the player at the level of the daily gift.
class GiftDaily : public HomeTest {
protected:
    GiftDaily() {
        ReachLevel(21);
        std::string store;
        for (int slot = 51; slot <= 54; ++slot)
            store += fmt::format("InfoList {{ SlotId: {} ItemId: 220201 CostType: StoreCost_Money CostMoney: 4.99 "
                                 "ItemType: 1 ItemSec: 9 LeftNum: 1 Reward {{ Counter {{ Diamond: 550 }} "
                                 "Goods {{ key: 100101 value: 2 }} }} }}",
                                 slot);
        Push<S2C_StoreData>(CMD_StoreData, store);
    }

    /// The gifts as (slot, seconds from now until it shows, bought).
    static void SetGifts(std::initializer_list<std::tuple<int, int, int>> gifts) {
        // The time is read once, so the offsets of one call share the same base. A negative offset
        // gives a gift that is on show already.
        std::string text;
        const int64_t now = Utils::GetServerSeconds();
        for (const auto& [slot, from, bought] : gifts)
            text += fmt::format("DailyGiftInfos {{ SlotId: {} IsPayed: {} ShowTs: {} }} ", slot, bought, now + from);
        Push<S2C_PlayerGiftData>(CMD_PlayerGiftData, "GiftInfo { " + text + "}");
    }
    // The first call makes the manager. Some tests call it as a bare statement just for that, to
    // have it load its saved text or listen before the next push.
    static UIGiftDailyRedPointMgr& RedPoints() { return UIGiftDailyRedPointMgr::Instance(); }
    // Reads the preferences and not the manager, so it shows what was really written. It is empty
    // when nothing has been saved.
    static std::string Saved() { return Preferences().GetString(UIGiftDailyRedPointMgr::SaveKey, ""); }
    static int Rows() { return NodeAt("UIGiftDaily(Clone)/Panel/Rows")->ChildCount(); }
    static float Height() { return NodeAt("UIGiftDaily(Clone)/Panel")->SizeDelta().y; }
};

// The manager is made before the gifts are pushed, so this covers marks taken from data as it
// arrives.
TEST_F(GiftDaily, MarksAGiftFromItsShowTimeUntilThePopupListsIt) {
    RedPoints();
    // 52 twice keeps its first time; a bought gift and one on show already add nothing.
    SetGifts({{51, -10, 0}, {52, 60, 0}, {52, 900, 0}, {53, 30, 1}});
    ASSERT_EQ(RedPoints().Data()->Datas.size(), 1u);
    EXPECT_EQ(RedPoints().Data()->Datas[0].SlotId, 52);
    EXPECT_EQ(RedPoints().Data()->Datas[0].Ts, Utils::GetServerSeconds() + 60);
    EXPECT_FALSE(RedPoints().HasAnyRed());
    EXPECT_FALSE(GameFuncMgr::IsNeedShowRedPoint(EGameFuncType::GiftDaily));

    // One second past the show time of slot 52, which was 60 seconds ahead.
    WallClock::Shift(61);
    EXPECT_TRUE(RedPoints().HasAnyRed());
    EXPECT_TRUE(GameFuncMgr::IsNeedShowRedPoint(EGameFuncType::GiftDaily)) << "the entry's red point";
    Open(EUIFormType::UIGiftDaily);
    EXPECT_EQ(Rows(), 2) << "51 and 52 are on show";
    // The rows follow the slots 51 and 52. The dot on the row of 52 stays lit for this opening
    // although the manager has dropped its mark by then.
    EXPECT_FALSE(NodeAt("UIGiftDaily(Clone)/Panel/Rows")->Child(0)->Find("RedDot")->ActiveSelf());
    EXPECT_TRUE(NodeAt("UIGiftDaily(Clone)/Panel/Rows")->Child(1)->Find("RedDot")->ActiveSelf());
    // The path is taken from the node itself, so the checks below do not depend on the name the
    // row was given.
    const std::string row = NodeAt("UIGiftDaily(Clone)/Panel/Rows")->Child(0)->Path();
    EXPECT_EQ(TextAt(row + "/Name"), "Yarn Basket");
    EXPECT_EQ(TextAt(row + "/Pay/Label"), "$4.99");
    EXPECT_EQ(TextAt(row + "/Popular/Label"), "Popular");
    EXPECT_EQ(NodeAt(row + "/Box")->GetComponent<Image>()->Sprite()->ShortName(), "pack_basket") << "the row's picture";
    EXPECT_EQ(Height(), 1280) << "the height for two rows";
    Screenshot("gift_daily");
    EXPECT_FALSE(RedPoints().HasAnyRed()) << "listed, the mark is gone";
    EXPECT_TRUE(RedPoints().Data()->Datas.empty());
    EXPECT_THAT(Saved(), testing::HasSubstr(R"("Datas":[])"));

    Tap(row + "/Pay");
    EXPECT_EQ(Sent(CMD_StoreBuy), 0) << "this build takes no payments";
}

// Here the manager is first used after the push, so it has to pick up gift data that is already
// there; it would miss a gift if it only listened for later replies.
TEST_F(GiftDaily, MarksTheGiftsOfTheDataThatCameBeforeItsFirstUse) {
    ASSERT_FALSE(UIGiftDailyRedPointMgr::IfMade()) << "the login's gift data comes first";
    SetGifts({{51, 60, 0}});
    ASSERT_TRUE(RedPoints().Data());
    ASSERT_EQ(RedPoints().Data()->Datas.size(), 1u);
    EXPECT_EQ(RedPoints().Data()->Datas[0].SlotId, 51);
    WallClock::Shift(61);
    EXPECT_TRUE(GameFuncMgr::IsNeedShowRedPoint(EGameFuncType::GiftDaily));
}

// The panel is 960 high for no row and for one, 1280 for two and 1600 for four, where the list of
// heights has run out and its last entry is used.
TEST_F(GiftDaily, KeepsItsHeightWithoutRowsAndTakesTheLastForMoreRowsThanHeights) {
    Open(EUIFormType::UIGiftDaily);
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(Height(), 960);
    Tap("UIGiftDaily(Clone)/Panel/Close");
    Settle();

    SetGifts({{51, -10, 0}});
    Open(EUIFormType::UIGiftDaily, true);
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Height(), 960);
    // The label was written before this line reads the clock. If a second passes in between, the
    // label shows one second more, so both texts are accepted.
    const int64_t dayLeft = Utils::GetTodayRemainingSeconds();
    EXPECT_THAT(TextAt("UIGiftDaily(Clone)/Panel/Clock/Countdown/Label"),
                testing::AnyOf(Utils::FormatSeconds(dayLeft, true), Utils::FormatSeconds(dayLeft + 1, true)));
    EXPECT_FALSE(GiftDataHelper::IsNeedAutoOpenGiftDaily()) << "its opening is kept";
    Tap("UIGiftDaily(Clone)/Panel/Close");
    Settle();

    SetGifts({{51, -10, 0}, {52, -10, 0}, {53, -10, 0}, {54, -10, 0}});
    Open(EUIFormType::UIGiftDaily);
    EXPECT_EQ(Rows(), 4);
    EXPECT_EQ(Height(), 1600) << "the last height";
    Tap("UIGiftDaily(Clone)/Panel/Close");
    Settle();

    // The gift data still holds four gifts on show; emptying the store alone clears the list.
    Push<S2C_StoreData>(CMD_StoreData, "");
    Open(EUIFormType::UIGiftDaily);
    EXPECT_EQ(Rows(), 0) << "without the store no gift is listed";
}

TEST_F(GiftDaily, SavesItsMarksInFieldOrderAndDropsThemOnANewDay) {
    // The text has the exact field order and spacing that Save writes, because it is compared as a
    // string below. It has to be in the preferences before the manager is made, since the manager
    // reads it at that moment.
    const int64_t now = Utils::GetServerSeconds();
    const std::string saved = fmt::format(R"({{"ResetTime":{},"Datas":[{{"SlotId":51,"Ts":{}}}]}})", now, now + 700);
    Preferences().SetString(UIGiftDailyRedPointMgr::SaveKey, saved);
    RedPoints();
    ASSERT_EQ(RedPoints().Data()->Datas.size(), 1u);
    RedPoints().Save();
    EXPECT_EQ(Saved(), saved);

    // The check runs at the load only: a run that begins on the next day clears the marks.
    WallClock::Shift(86400);
    // The reboot drops the manager, so that the next use loads the saved text again under the
    // shifted clock. The marks are gone and the reset time becomes the current one.
    Reboot();
    Connect();
    RedPoints();
    EXPECT_TRUE(RedPoints().Data()->Datas.empty());
    EXPECT_EQ(RedPoints().Data()->ResetTime, Utils::GetServerSeconds());

    // With no marks the reset time stays; text that does not parse gives new data.
    Preferences().SetString(UIGiftDailyRedPointMgr::SaveKey, R"({"ResetTime":100,"Datas":[]})");
    Reboot();
    Connect();
    // A reset time of 100 is many days back, but with an empty list there is nothing to clear, so
    // it is left as it was.
    EXPECT_EQ(RedPoints().Data()->ResetTime, 100);
    // The text breaks off inside the object. The load falls back to fresh data, whose reset time
    // is now.
    Preferences().SetString(UIGiftDailyRedPointMgr::SaveKey, "{ResetTime");
    Reboot();
    Connect();
    EXPECT_EQ(RedPoints().Data()->ResetTime, Utils::GetServerSeconds());
}

} // namespace
} // namespace Testing

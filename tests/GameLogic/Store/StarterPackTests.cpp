/*
 * Checks the starter pack popup, from its automatic opening on the first visit of a day to the end
 * of its clock. The constructor pushes two messages: the gift data says when the pack runs, and
 * the store offer gives its price and rewards. Shifts of the wall clock stand in for waiting.
 */
#include "GameBase/Utils.h"
#include "GameLogic/Home/UIMainAutoOpenMgr.h"
#include "Platform/Audio/SoundComponent.h"
#include "Platform/Core/Time.h"
#include "Support/GameLogic/HomeTest.h"

namespace Testing {
namespace {

/// A player whose starter pack runs for another hour, with the pack in the store.
class StarterPack : public HomeTest {
protected:
    StarterPack() {
        ReachLevel(12);
        const int64_t now = Utils::GetServerSeconds();
        Push<S2C_PlayerGiftData>(
            CMD_PlayerGiftData,
            fmt::format("GiftInfo {{ StarterPackInfo {{ ShowTs: {} EndTs: {} }} }}", now - 10, now + 3600));
        // The diamonds go to a label of their own, and the two Goods entries fill reward slots 1
        // and 2, which leaves 3 to 6 hidden.
        Push<S2C_StoreData>(
            CMD_StoreData,
            "InfoList { SlotId: 2901 ItemId: 290101 CostType: StoreCost_Money CostMoney: 1.99 ItemType: 2 "
            "ItemTab: 1 ItemSec: 14 LeftNum: 1 Reward { Counter { Diamond: 300 } "
            "Goods { key: 100101 value: 2 } Goods { key: 100201 value: 2 } } }");
    }
};

TEST_F(StarterPack, ShowsItsDiamondsGoodsDiscountAndTimeUntilItEnds) {
    OpenHome();
    Settle();
    ASSERT_TRUE(IsOpen(EUIFormType::UIGiftStarterPack)) << "the chain opens it on the first visit of the day";
    EXPECT_EQ(TextAt("UIGiftStarterPack(Clone)/Panel/Diamonds/Label"), "+300");
    EXPECT_EQ(TextAt("UIGiftStarterPack(Clone)/Panel/Buy/Label"), "$1.99");
    EXPECT_EQ(TextAt("UIGiftStarterPack(Clone)/Panel/Discount/Label"), "-80%");
    EXPECT_EQ(TextAt("UIGiftStarterPack(Clone)/Panel/Available"), "Bought 0/1");
    EXPECT_EQ(TextAt("UIGiftStarterPack(Clone)/Panel/Clock/Countdown/Label"), Utils::FormatSeconds(3600, true));
    for (const auto* shown : {"1", "2"})
        EXPECT_TRUE(IsShown(fmt::format("UIGiftStarterPack(Clone)/Panel/Rewards/{}", shown)));
    for (const auto* hidden : {"3", "4", "5", "6"})
        EXPECT_FALSE(IsShown(fmt::format("UIGiftStarterPack(Clone)/Panel/Rewards/{}", hidden)));

    Tap("UIGiftStarterPack(Clone)/Panel/Buy");
    EXPECT_EQ(Sent(CMD_StoreBuy), 0) << "this build takes no payments";
    // Moves the clock to the pack's end; the frames after it cover more than a second, which gives
    // the label time to be renewed.
    WallClock::Shift(3600);
    StepSeconds(1.1f);
    EXPECT_EQ(TextAt("UIGiftStarterPack(Clone)/Panel/Clock/Countdown/Label"), "Ended");

    Tap("UIGiftStarterPack(Clone)/Panel/Close");
    Settle();
    // The clock is turned back so that the pack runs again. Otherwise its end alone could keep it
    // closed, and the daily limit would go untested.
    WallClock::Shift(-3600);
    UIMainAutoOpenMgr::Instance().CheckAutoOpenDlg();
    Settle();
    EXPECT_FALSE(IsOpen(EUIFormType::UIGiftStarterPack)) << "once a day";
}

TEST_F(StarterPack, WithoutItsOfferInTheStoreKeepsItsDiscountAndAnswersATapWithItsClick) {
    Push<S2C_StoreData>(CMD_StoreData, "");
    Open(EUIFormType::UIGiftStarterPack);
    EXPECT_EQ(TextAt("UIGiftStarterPack(Clone)/Panel/Discount/Label"), "-80%") << "the tag is the pack's own";
    EXPECT_EQ(TextAt("UIGiftStarterPack(Clone)/Panel/Available"), "Bought 0/1");

    // Sounds from the opening are stopped first, so the click found after the tap can't be left
    // over from them.
    SoundComponent::Instance().StopAllSounds();
    Step(30);
    Tap("UIGiftStarterPack(Clone)/Panel/Buy");
    EXPECT_TRUE(std::ranges::any_of(SoundComponent::Instance().Playing(), [](const PlayingSound& sound) {
        return sound.asset.find("btn_click") != std::string::npos;
    }));
    EXPECT_EQ(Sent(CMD_StoreBuy), 0);
}

} // namespace
} // namespace Testing

/*
 * Drives the wheel dialog with pushed server messages, taps and stepped time, and reads the
 * outcome from the node tree, the sent commands and the recorded analytics events. Counters have
 * to be pushed before the dialog is opened, since without them it closes at once. A tap on a spin
 * button only sends a request; it is the pushed draw reply that turns the wheel and, once the
 * wheel has stopped, brings up the reward popup.
 */
#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/LuckySpin/LuckySpinRules.h"
#include "GameLogic/LuckySpin/UILuckySpin.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameMain/GameModule.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Platform/Ui/Text.h"
#include "Support/GameLogic/HomeTest.h"

#include <cmath>

namespace Testing {
namespace {

class LuckySpin : public HomeTest {
protected:
    // The cooldown is given relative to the server's clock and sent as an absolute end time: -1
    // means it ended a second ago, 95 leaves 00:01:35 on the label.
    static void Counters(int diamondSpins, int adSpins, int64_t cooldownLeft, int turns) {
        Push<S2C_LuckySpinInfo>(CMD_LuckySpinInfo,
                                fmt::format("UseDiamondCount: {} UseAdCount: {} AdCdEndTime: {} TotalTurnCount: {}",
                                            diamondSpins, adSpins, Utils::GetServerSeconds() + cooldownLeft, turns));
    }
    static float Angle(std::string_view path) { return NodeAt(path)->LocalRotation(); }
    /// Where the cell stands on the dial, 0 being under the pointer.
    static float DialAngle(int cell) {
        // Rotation() includes the turn of the wheel above the cell, unlike the local angle read by
        // Angle(). fmod keeps the sign of its input, so -45 stays -45 and the next line lifts it
        // to 315.
        const float angle = std::fmod(NodeAt(fmt::format("Cells/Cell_{}", cell))->Rotation(), 360.0f);
        return angle < 0 ? angle + 360 : angle;
    }
    static int Ticks(std::string_view key) { return GameModule::Setting().GetInt(key); }
    static float TipsAlpha() {
        return NodeAt("UILuckySpin(Clone)/Panel/Tips")->GetComponentInChildren<Text>()->Alpha();
    }
};

TEST_F(LuckySpin, TheButtonsFollowTheCounters) {
    // The configured day: three ad spins, diamond prices 10, 20, 30 and 40.
    struct Case {
        const char* name;
        int diamondSpins, adSpins;
        int64_t cooldownLeft;
        int turns;
        bool free, ad, wait;
        std::string price, tips;
    };
    // The first two rows differ only in the turn count: 0 turns is what makes the spin free. The
    // price follows the diamond spins already made, and after five of them it stays at the last
    // one, 40.
    const Case cases[] = {
        {"a new account", 0, 0, -1, 0, true, false, false, "", "Ad spins left today: 3"},
        {"after the free spin", 0, 0, -1, 1, false, true, false, "10", "Ad spins left today: 3"},
        {"cooling down", 1, 1, 95, 3, false, false, true, "20", "Ad spins left today: 2"},
        {"no ads left", 5, 3, -1, 9, false, false, true, "40", "Ad spins left today: 0"},
    };
    for (const Case& c : cases) {
        Counters(c.diamondSpins, c.adSpins, c.cooldownLeft, c.turns);
        Open(EUIFormType::UILuckySpin);
        EXPECT_EQ(IsShown("Spins/Free"), c.free) << c.name;
        EXPECT_EQ(IsShown("Spins/Ad"), c.ad) << c.name;
        EXPECT_EQ(IsShown("Spins/AdWait"), c.wait) << c.name;
        EXPECT_EQ(IsShown("Spins/Diamond"), !c.free) << c.name;
        if (!c.free)
            EXPECT_EQ(TextAt("Spins/Diamond/Price"), c.price) << c.name;
        EXPECT_EQ(TextAt("UILuckySpin(Clone)/Panel/Tips"), c.tips) << c.name;
        // The waiting button stands for two things: a cooldown, which shows its own remaining
        // time, and a used-up day, which shows the same time as the clock of the daily reset.
        if (c.wait && c.adSpins < 3)
            EXPECT_EQ(TextAt("AdWait/Label"), "00:01:35") << c.name;
        if (c.wait && c.adSpins >= 3)
            EXPECT_EQ(TextAt("AdWait/Label"), TextAt("Reset/Clock/Label")) << "the ads come back with the day";
        UIExtension::CloseUIForm(EUIFormType::UILuckySpin);
        Settle();
    }

    // The cooldown runs out while the dialog is open.
    Counters(1, 1, 2, 3);
    Open(EUIFormType::UILuckySpin);
    EXPECT_TRUE(IsShown("Spins/AdWait"));
    // Stepping 3.5 seconds over a cooldown of 2 leaves room for a clock that is read in whole
    // seconds.
    StepSeconds(3.5f);
    EXPECT_FALSE(IsShown("Spins/AdWait"));
    EXPECT_TRUE(IsShown("Spins/Ad"));
}

TEST_F(LuckySpin, TheWheelHasACellForEachRowAndAnOpeningClearsTheRedPoint) {
    ReachLevel(9);
    Counters(0, 0, 0, 0);
    EXPECT_TRUE(GameFuncMgr::IsNeedShowRedPoint(EGameFuncType::LuckySpin));
    Open(EUIFormType::UILuckySpin);
    EXPECT_FALSE(GameFuncMgr::IsNeedShowRedPoint(EGameFuncType::LuckySpin));
    EXPECT_EQ(Ticks(LuckySpinRules::RedPointKey), static_cast<int>(Utils::GetServerSeconds()));
    // Cell n stands at -45 * n, so a wheel turned by 45 * n brings it under the pointer. Cell 4,
    // at -180, needs a turn of 180.
    for (int cell = 0; cell < 8; ++cell)
        EXPECT_FLOAT_EQ(Angle(fmt::format("Cells/Cell_{}", cell)), -45.0f * cell);
    // Rows 1, 3 and 8 of the wheel: 100 coins, 10 and 50 diamonds.
    EXPECT_EQ(TextAt("Cell_0/Reward/Count"), "+100");
    EXPECT_EQ(TextAt("Cell_2/Reward/Count"), "+10");
    EXPECT_EQ(TextAt("Cell_7/Reward/Count"), "+50");
    EXPECT_FALSE(IsShown("Wheel/CellTemplate"));
}

TEST_F(LuckySpin, EachSpinTurnsForwardsOntoTheDrawnCellAndThenShowsItsReward) {
    // One turn already made means the free spin is gone and the diamond button is there to tap.
    Counters(0, 0, 0, 1);
    Open(EUIFormType::UILuckySpin);
    Tap("Spins/Diamond");
    EXPECT_EQ(Sent(CMD_LuckySpinDraw), 1);

    // Cell 5 lies at 180 degrees: three turns and a half, in 3.5 seconds, under a cover.
    Push<S2C_LuckySpinDraw>(CMD_LuckySpinDraw, "type: DiamondSpin DrawId: 5 Reward { Counter { Coin: 300 } } "
                                               "CostDiamond: 10");
    Step();
    EXPECT_TRUE(IsShown("UILuckySpin(Clone)/Mask"));
    // 3.4 and 3.6 seconds bracket the end of the turn: short of 1260 degrees at the first, exactly
    // there at the second. DrawId counts from 1 and the cell nodes from 0, so DrawId 5 is Cell_4
    // and 3 * 360 + 180 = 1260.
    StepSeconds(3.4f);
    EXPECT_LT(Angle("Wheel/Cells"), 1260);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(Angle("Wheel/Cells"), 1260);
    EXPECT_FLOAT_EQ(Angle("Wheel/Face"), 1260);
    EXPECT_NEAR(DialAngle(4), 0, 0.01f);
    EXPECT_FALSE(IsOpen(EUIFormType::UISimpleReward)) << "the reward waits a moment after the wheel stops";
    StepSeconds(0.4f);
    EXPECT_TRUE(IsOpen(EUIFormType::UISimpleReward));
    EXPECT_FALSE(IsShown("UILuckySpin(Clone)/Mask"));
    EXPECT_EQ(TipsAlpha(), 0) << "beneath the popup's prompt it would read as its own";

    // The next spin starts from where the wheel stands within its turn, so it turns forwards again.
    UIExtension::CloseUIForm(EUIFormType::UISimpleReward);
    Settle();
    EXPECT_EQ(TipsAlpha(), 1);
    Tap("Spins/Diamond");
    Push<S2C_LuckySpinDraw>(CMD_LuckySpinDraw, "type: DiamondSpin DrawId: 2 Reward { Counter { Diamond: 10 } }");
    Step();
    // The first turn ended at 1260, which is 180 within its circle. The step just taken may have
    // moved the wheel on a little, hence a range instead of exactly 180.
    const float start = Angle("Wheel/Cells");
    EXPECT_GE(start, 180);
    EXPECT_LT(start, 360);
    StepSeconds(0.5f);
    EXPECT_GT(Angle("Wheel/Cells"), start);
    StepSeconds(3);
    // DrawId 2 is Cell_1, at 45 degrees: 3 * 360 + 45 = 1125, again three full turns and the rest.
    EXPECT_FLOAT_EQ(Angle("Wheel/Cells"), 1125);
    EXPECT_NEAR(DialAngle(1), 0, 0.01f);
}

TEST_F(LuckySpin, ARefusedDiamondSpinRecordsNoSpend) {
    StartServices();
    SetCounters("Diamond: 100");
    Counters(0, 0, 0, 1);
    Open(EUIFormType::UILuckySpin);
    Tap("Spins/Diamond");
    // The tap has asked for a spin at 10 diamonds, but the error reply draws nothing, so that
    // price must not linger and be booked on a later reply.
    Push<S2C_LuckySpinDraw>(CMD_LuckySpinDraw, "ErrCode: 6");
    Step();
    EXPECT_FALSE(IsShown("UILuckySpin(Clone)/Mask")) << "nothing turns";

    // A spin that costs nothing and wins nothing in diamonds follows: neither record may come of it.
    Push<S2C_LuckySpinDraw>(CMD_LuckySpinDraw, "type: AdSpin DrawId: 1 Reward { Counter { Coin: 100 } }");
    Step();
    EXPECT_TRUE(events.Find("item_buy_success").empty());
    EXPECT_TRUE(events.Find("gem_get_success").empty());

    // Four seconds cover the 3.5 of the turn and the pause before the popup, so there is a popup
    // to close and no cover over the button for the next tap.
    StepSeconds(4);
    UIExtension::CloseUIForm(EUIFormType::UISimpleReward);
    Settle();
    Tap("Spins/Diamond");
    Push<S2C_LuckySpinDraw>(CMD_LuckySpinDraw, "type: DiamondSpin DrawId: 8 Reward { Counter { Diamond: 100 } }");
    Step();
    // The sizes are asserted because the lines after them index the first event. The reply names
    // no cost, so the 10 recorded is the price of the first diamond spin.
    ASSERT_EQ(events.Find("item_buy_success").size(), 1u);
    EXPECT_EQ(events.Find("item_buy_success")[0]["buy_id"], "luckyspin_usegem");
    EXPECT_EQ(events.Find("item_buy_success")[0]["cost_num"], 10);
    ASSERT_EQ(events.Find("gem_get_success").size(), 1u);
    EXPECT_EQ(events.Find("gem_get_success")[0]["get_num"], 100);
}

TEST_F(LuckySpin, TooFewDiamondsLeadToTheStoreAndSendNothing) {
    // One diamond short of the first price, 10.
    SetCounters("Diamond: 9");
    Counters(0, 0, 0, 1);
    Open(EUIFormType::UILuckySpin);
    Tap("Spins/Diamond");
    EXPECT_EQ(Sent(CMD_LuckySpinDraw), 0);
    EXPECT_EQ(TextAt("UIToast"), "Not enough diamonds");
}

TEST_F(LuckySpin, WithoutCountersTheDialogClosesAsItOpens) {
    Open(EUIFormType::UILuckySpin);
    EXPECT_FALSE(IsOpen(EUIFormType::UILuckySpin));
}

} // namespace
} // namespace Testing

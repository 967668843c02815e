/*
 * Checks the piggy bank popup: its labels, bar and button, its automatic opening, its rewards and
 * a fault in its layout. The constructor stocks the two stages and SetBank pushes the savings, and
 * the popup combines the two, so both are pushed before it opens. After a change of the bank, the
 * tests ask UIMainAutoOpenMgr by hand for the automatic opening.
 */
#include "GameBase/Utils.h"
#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Home/UIMainAutoOpenMgr.h"
#include "GameLogic/Store/OfferDataHelpers.h"
#include "Platform/Core/Files.h"
#include "Platform/Core/Time.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Layout.h"
#include "Support/GameLogic/HomeTest.h"
#include "Support/Screenshot.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

/// A part of a layout that fails the first time that it is measured.
class BrokenOnce : public Component, public ILayoutElement {
public:
    LayoutSize Measure(int) override {
        // std::exchange sets the flag and gives its old value in one step, so the flag is already
        // set when the throw comes. The next measurement then returns an empty size, and the fault
        // comes once.
        if (!std::exchange(_measured, true))
            throw Error("a broken part");
        return {};
    }

private:
    bool _measured = false;
};

// Makes the class known by name, so that a template can hold a BrokenOnce tag.
REGISTER_COMPONENT(BrokenOnce);

/// A bank of this period whose stages are 100 and 300 diamonds, for $1.99 and $2.99.
class PiggyBank : public HomeTest {
protected:
    static constexpr const char* Stages =
        "InfoList { SlotId: 2701 ItemId: 270101 CostType: StoreCost_Money CostMoney: 1.99 ItemType: 1 LeftNum: 1 "
        "Reward { Counter { Diamond: 100 } } } "
        "InfoList { SlotId: 2702 ItemId: 270201 CostType: StoreCost_Money CostMoney: 2.99 ItemType: 1 LeftNum: 1 "
        "Reward { Counter { Diamond: 300 } } }";

    PiggyBank() {
        ReachLevel(14);
        Push<S2C_StoreData>(CMD_StoreData, Stages);
    }

    // The flag prints as true or false, which the message's text form accepts. The bank opened a
    // minute ago and runs for another three hours.
    static void SetBank(int saved, bool canBuy = true) {
        const int64_t now = Utils::GetServerSeconds();
        Push<S2C_PiggyBankInfo>(CMD_PiggyBankInfo,
                                fmt::format("PiggyBankInfo {{ PiggyBankDiamond: {} CanBuyPiggyBank: {} StartTime: {} "
                                            "EndTime: {} Round: 1 }}",
                                            saved, canBuy, now - 60, now + 3 * 3600));
    }
    static std::string Label(std::string_view path) { return TextAt(fmt::format("UIPiggyBank(Clone)/Panel/{}", path)); }
    void Close() {
        Tap("UIPiggyBank(Clone)/Panel/Close");
        Settle();
    }
};

TEST_F(PiggyBank, ShowsItsSavingsAgainstItsTwoStagesAndSaysWhenItCanBeTaken) {
    // The price is that of the highest stage reached, or of the first while none is. The bar is
    // the savings over the last stage: 50 / 300 is a sixth and 150 / 300 a half. A bank already
    // bought can't be taken, although 150 would be enough.
    const struct {
        int saved;
        bool canBuy;
        const char* price;
        const char* available;
        bool takeable;
        float bar;
    } cases[] = {
        {50, true, "$1.99", "Bought 0/1", false, 1 / 6.0f},
        {150, true, "$1.99", "Bought 0/1", true, 0.5f},
        {300, true, "$2.99", "Bought 0/1", true, 1},
        {150, false, "$1.99", "Bought 1/1", false, 0.5f},
    };
    for (const auto& [saved, canBuy, price, available, takeable, bar] : cases) {
        SCOPED_TRACE(fmt::format("{} {}", saved, canBuy));
        SetBank(saved, canBuy);
        Open(EUIFormType::UIPiggyBank);
        EXPECT_EQ(Label("Saved/Amount"), std::to_string(saved));
        EXPECT_EQ(Label("Progress/Stage1/Label"), "100");
        EXPECT_EQ(Label("Progress/Stage2/Label"), "300");
        EXPECT_EQ(Label("Buy/Label"), price);
        EXPECT_EQ(Label("Available"), available);
        EXPECT_NEAR(NodeAt("UIPiggyBank(Clone)/Panel/Progress/Fill")->GetComponent<Image>()->FillAmount(), bar, 1e-4f);
        // The bar is 700 long, and 100 / 300 of it is 233.33.
        EXPECT_NEAR(NodeAt("UIPiggyBank(Clone)/Panel/Progress/Stage1")->AnchoredPosition().x, 700 / 3.0f, 0.01f)
            << "the first stage's mark lies a third along the bar";
        if (saved == 50)
            Screenshot("piggy_bank");

        Tap("UIPiggyBank(Clone)/Panel/Buy");
        EXPECT_EQ(TextAt("UIToast/Content/Line"),
                  takeable ? "Purchases are not available." : "Save 100 diamonds to open the piggy bank.");
        EXPECT_EQ(Sent(CMD_StoreBuy), 0);
        Close();
        // Gives the toast time to go, because the next case reads the same line.
        StepSeconds(3);
    }
}

TEST_F(PiggyBank, OpensByItselfOnceAtEachNewStepAndCountsDownToItsEnd) {
    AdManager::Instance().Init();
    ASSERT_TRUE(StepUntil([] { return AdManager::Instance().IsConsentFlowFinished(); }));
    SetBank(50);
    OpenHome();
    Settle();
    EXPECT_FALSE(IsOpen(EUIFormType::UIPiggyBank)) << "before the first stage";

    // The steps follow the stages of the tables, 300 and 600.
    SetBank(350);
    // 350 is past the step at 300 and short of the one at 600.
    UIMainAutoOpenMgr::Instance().CheckAutoOpenDlg();
    Settle();
    ASSERT_TRUE(IsOpen(EUIFormType::UIPiggyBank));
    EXPECT_EQ(events.Find("packpage_show").back()["page_name"], "UIPiggyBank");
    EXPECT_EQ(events.Find("packpage_show").back()["show_type"], "auto_popup");
    EXPECT_EQ(Label("Clock/Countdown/Label"), Utils::FormatSeconds(3 * 3600, true));
    Close();
    UIMainAutoOpenMgr::Instance().CheckAutoOpenDlg();
    Settle();
    EXPECT_FALSE(IsOpen(EUIFormType::UIPiggyBank)) << "once at a step";

    // Exactly on the step, which counts as reached.
    SetBank(600);
    UIMainAutoOpenMgr::Instance().CheckAutoOpenDlg();
    Settle();
    ASSERT_TRUE(IsOpen(EUIFormType::UIPiggyBank)) << "the second step";
    WallClock::Shift(3 * 3600);
    StepSeconds(1.1f);
    EXPECT_EQ(Label("Clock/Countdown/Label"), "Ended");
}

TEST_F(PiggyBank, ShowsTheRewardsOfItsOwnStagesOnly) {
    SetBank(150);
    Open(EUIFormType::UIPiggyBank);
    // Slot 1101 isn't one of the bank's stages, so its reward opens nothing here; slot 2701 below
    // is one.
    Push<S2C_StoreBuy>(CMD_StoreBuy, "SlotId: 1101 Reward { Counter { Live: 5 } }");
    Settle();
    EXPECT_FALSE(IsOpen(EUIFormType::UISimpleReward));
    SetBank(0, false);
    Push<S2C_StoreBuy>(CMD_StoreBuy, "SlotId: 2701 Reward { Counter { Diamond: 150 } }");
    Settle();
    EXPECT_TRUE(IsOpen(EUIFormType::UISimpleReward));
    EXPECT_EQ(Label("Saved/Amount"), "0") << "filled again";
}

TEST_F(PiggyBank, AFaultWhileFillingReachesTheFramesGuard) {
    const std::string dialog = "Templates/Store/UIPiggyBank.xml";
    std::string xml = Platform::ReadFile(BuildFolder() / "assets" / dialog);
    const std::string amount = R"(<Node name="Amount")";
    // The broken node goes in just ahead of the amount. If the amount node were absent, find would
    // give npos and insert would throw, so the test can't pass on an unchanged template.
    xml.insert(xml.find(amount), R"(<Node name="Broken"><BrokenOnce/></Node>)");
    WriteAsset(dialog, xml);
    Reboot();
    // The reboot that loads the changed template drops what the constructor set up, so level,
    // offers and bank are given again.
    Connect();
    ReachLevel(14);
    Push<S2C_StoreData>(CMD_StoreData, Stages);
    SetBank(150);
    Open(EUIFormType::UIPiggyBank);
    EXPECT_THAT(TakeFaults(), testing::ElementsAre(testing::HasSubstr("a broken part")));
    EXPECT_EQ(Label("Saved/Amount"), "150") << "what was filled before the fault stays";
}

} // namespace
} // namespace Testing

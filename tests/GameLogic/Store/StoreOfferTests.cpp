#include "GameLogic/Screw/UI/UIScrewBuyTool.h"
#include "GameLogic/Store/Base/StoreOfferView.h"
#include "Support/GameLogic/HomeTest.h"

namespace Testing {
namespace {

using namespace GameLogic::StoreOfferView;

class StoreOffers : public HomeTest {
protected:
    static void Stock(const std::string& offers) { Push<S2C_StoreData>(CMD_StoreData, offers); }
};

TEST(StoreOfferCountdown, RunsToTheCooldownWhileUsesAreLeftAndToTheRefillOnceUsedUp) {
    const int64_t now = 1000;
    const struct {
        int left;
        int64_t cdEnd, reset, end;
    } cases[] = {
        {2, 1500, 0, 1500}, // cooling down between two uses
        {2, 900, 5000, 0},  // the cooldown is over, and the refill is not for an offer with uses left
        {0, 1500, 5000, 5000}, {0, 0, 900, 0}, // a refill time that has passed: the button is back, the server decides
        {0, 0, 0, 0},                          // used up for good: no countdown
        {1, 1000, 0, 1000},                    // the last second still counts
    };
    for (const auto& c : cases) {
        StoreItemInfo offer;
        offer.set_leftnum(c.left);
        offer.set_cdendtime(c.cdEnd);
        offer.set_resettime(c.reset);
        EXPECT_EQ(CountdownEnd(offer, now), c.end) << c.left << " " << c.cdEnd << " " << c.reset;
    }
}

TEST_F(StoreOffers, AMoneyOfferOnlySaysSoWhileOthersAreBoughtBehindTheCover) {
    Stock("InfoList { SlotId: 2601 CostType: StoreCost_Money CostMoney: 4.99 LeftNum: 1 } "
          "InfoList { SlotId: 2201 CostType: StoreCost_Diamond CostCnt: 30 LeftNum: 1 }");
    const OfferSlot pack(2601);
    EXPECT_EQ(PriceText(*pack.Get()), "$4.99");
    EXPECT_FALSE(PriceIcon(*pack.Get()));
    const Ref<UGuiForm> home = OpenHome();

    EXPECT_FALSE(Buy(*home, 2601));
    EXPECT_EQ(Sent(CMD_StoreBuy), 0);
    EXPECT_FALSE(UiMgr::IsLoading());
    Step();
    EXPECT_EQ(TextAt("UIToast/Content/Line"), "Purchases are not available.");

    EXPECT_FALSE(Buy(*home, 77)) << "a slot that the store does not have";
    EXPECT_TRUE(Buy(*home, 2201));
    EXPECT_EQ(Sent(CMD_StoreBuy), 1);
    Step();
    EXPECT_TRUE(UiMgr::IsLoading());
    // A second tap before the reply sends nothing, nor one in the frame of the reply; after it, the next buy goes.
    EXPECT_FALSE(Buy(*home, 2201));
    EXPECT_TRUE(IsBuying(2201));
    Push<S2C_StoreBuy>(CMD_StoreBuy, "SlotId: 2201 ErrCode: Diamond_Not_Enough");
    EXPECT_FALSE(Buy(*home, 2201));
    Settle();
    EXPECT_FALSE(IsBuying(2201));
    EXPECT_TRUE(Buy(*home, 2201));
    EXPECT_EQ(Sent(CMD_StoreBuy), 2);
}

TEST_F(StoreOffers, AHeldSlotReadsTheStoreAsItIsNow) {
    Stock("InfoList { SlotId: 2201 CostType: StoreCost_Diamond CostCnt: 30 LeftNum: 2 }");
    const OfferSlot slot(2201);
    Stock("InfoList { SlotId: 2201 CostType: StoreCost_Diamond CostCnt: 30 LeftNum: 1 }");
    EXPECT_EQ(slot.Get()->leftnum(), 1);
    Stock("InfoList { SlotId: 2202 }");
    EXPECT_FALSE(slot.Get());
}

TEST_F(StoreOffers, TheToolDialogHearsOnlyTheRepliesToItsOwnBanners) {
    Stock("InfoList { SlotId: 2201 CostType: StoreCost_Free LeftNum: 1 Reward { Counter { Diamond: 5 } } }");
    ASSERT_TRUE(Open(EUIFormType::UIScrewBuyTool, UIScrewBuyTool::Data{.goodId = 100301}));
    Push<S2C_StoreBuy>(CMD_StoreBuy, "SlotId: 2201 Reward { Counter { Diamond: 5 } }");
    Settle();
    EXPECT_TRUE(IsOpen(EUIFormType::UIScrewBuyTool)) << "the store bought this, beside the dialog";
    EXPECT_FALSE(IsOpen(EUIFormType::UISimpleReward));
}

} // namespace
} // namespace Testing

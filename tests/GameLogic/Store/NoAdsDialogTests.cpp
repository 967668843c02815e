/*
 * Checks when the no-ads preview and offer open by themselves, and what the offer shows. Two
 * stored triggers, one for each automatic show, move through the calls of NoAdOfferTrigger, and
 * UIMainAutoOpenMgr goes by such records when it opens something over the home screen. Records
 * that a test needs are therefore saved before OpenHome.
 */
#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Home/UIMainAutoOpenMgr.h"
#include "GameLogic/Store/NoAds/NoAdsDialogs.h"
#include "GameMain/GameModule.h"
#include "Support/GameLogic/HomeTest.h"

namespace Testing {
namespace {

/// The home screen of a player who has reached the no-ads offer, with the offer in the store.
class NoAdsDialogs : public HomeTest {
protected:
    static constexpr const char* Offer =
        "InfoList { SlotId: 2601 ItemId: 260101 CostType: StoreCost_Money CostMoney: 4.99 ItemType: 2 ItemTab: 1 "
        "ItemSec: 11 LeftNum: 1 Reward { Counter { Coin: 2000 } Goods { key: 100301 value: 2 } } }";

    NoAdsDialogs() {
        ReachLevel(23);
        Push<S2C_StoreData>(CMD_StoreData, Offer);
    }

    // Reads the stored state itself: 0 is idle and -1 is done for good.
    static int Trigger(const char* key) { return GameModule::Setting().GetInt(key); }
    static void SetTrigger(const char* key, int value) { GameModule::Setting().SetInt(key, value); }
};

TEST_F(NoAdsDialogs, EachTriggerGoesFromIdleToDueToDoneAndNeverBack) {
    using namespace NoAdOfferTrigger;
    // An opening before any interstitial ends the first show for good, and leaves the second to come.
    SaveFirstShow();
    // The first trigger goes to done even from idle, while the second stays idle until it has been
    // due.
    SaveSecondShow();
    EXPECT_EQ(Trigger(SaveShowAdKey), -1);
    EXPECT_EQ(Trigger(SaveShowAdKey2), 0);

    SaveShowAdRecord();
    SaveShowAdSecond();
    EXPECT_FALSE(NeedFirstShow());
    EXPECT_FALSE(NeedSecondShow()) << "below the second level";

    ReachLevel(40);
    // The same call that did nothing at level 23 makes the second show due at 40. Once shown it
    // stands at -1, and a further chance leaves it there.
    SaveShowAdSecond();
    EXPECT_TRUE(NeedSecondShow());
    SaveFirstShow();
    SaveSecondShow();
    EXPECT_EQ(Trigger(SaveShowAdKey2), -1);
    SaveShowAdSecond();
    EXPECT_EQ(Trigger(SaveShowAdKey2), -1);
}

TEST_F(NoAdsDialogs, ThePreviewComesOnceAndLeadsToTheOfferAsThePlayersChoice) {
    OpenHome();
    Settle();
    ASSERT_TRUE(IsOpen(EUIFormType::UIAdPreview));
    EXPECT_TRUE(UIAdPreview::HasOpenRecord());
    Tap("UIAdPreview(Clone)/Panel/Ads");
    Settle();
    Settle();
    EXPECT_FALSE(IsOpen(EUIFormType::UIAdPreview));
    ASSERT_TRUE(IsOpen(EUIFormType::UIGiftNoAd));
    EXPECT_EQ(Trigger(NoAdOfferTrigger::SaveShowAdKey), -1) << "so no first automatic show will follow";

    Tap("UIGiftNoAd(Clone)/Panel/Close");
    Settle();
    UIMainAutoOpenMgr::Instance().CheckAutoOpenDlg();
    Settle();
    EXPECT_FALSE(IsOpen(EUIFormType::UIAdPreview));
    EXPECT_FALSE(IsOpen(EUIFormType::UIGiftNoAd));
}

TEST_F(NoAdsDialogs, AnInterstitialChanceBringsTheOfferByItselfOnce) {
    // With the preview already recorded as seen, the chain passes it by and reaches the offer.
    UIAdPreview::SaveOpenRecord();
    NoAdOfferTrigger::SaveShowAdRecord();
    OpenHome();
    Settle();
    ASSERT_TRUE(IsOpen(EUIFormType::UIGiftNoAd));
    EXPECT_FALSE(NoAdOfferTrigger::NeedFirstShow());

    Tap("UIGiftNoAd(Clone)/Panel/Close");
    Settle();
    UIMainAutoOpenMgr::Instance().CheckAutoOpenDlg();
    Settle();
    EXPECT_FALSE(IsOpen(EUIFormType::UIGiftNoAd));
}

TEST_F(NoAdsDialogs, TheOfferShowsItsCoinsPriceAndGoodsAndHidesTheSpareSlots) {
    UIAdPreview::SaveOpenRecord();
    OpenHome();
    ASSERT_TRUE(Open(EUIFormType::UIGiftNoAd));
    EXPECT_EQ(TextAt("UIGiftNoAd(Clone)/Panel/Coins/Label"), "+2000");
    EXPECT_EQ(TextAt("UIGiftNoAd(Clone)/Panel/Pay/Label"), "$4.99");
    // The single Goods entry fills the first slot; the coins have a label of their own and take
    // none.
    EXPECT_TRUE(IsShown("UIGiftNoAd(Clone)/Panel/Rewards/1"));
    EXPECT_FALSE(IsShown("UIGiftNoAd(Clone)/Panel/Rewards/2"));
    EXPECT_FALSE(IsShown("UIGiftNoAd(Clone)/Panel/Rewards/3"));
    EXPECT_FALSE(IsShown("UIGiftNoAd(Clone)/Panel/OldPrice"));

    Tap("UIGiftNoAd(Clone)/Panel/Pay");
    EXPECT_EQ(Sent(CMD_StoreBuy), 0) << "this build takes no payments";
}

} // namespace
} // namespace Testing

/*
 * Decides when a pack section appears and which offers it binds: the daily packs pass no filter,
 * while the starter and no-ads sections first switch their own node and bind nothing while hidden.
 */
#include "GameLogic/Store/Bundle/UIStorePackSection.h"

#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Store/OfferDataHelpers.h"

namespace GameLogic {

void UIStoreSectionDailyPack::RefreshAllItem() {
    RefreshOffers({});
}

void UIStoreSectionStarterPack::RefreshAllItem() {
    const bool shown = GiftDataHelper::IsCanShowGiftStarterPack();
    GetNode().SetActive(shown);
    if (shown)
        RefreshOffers({});
}

void UIStoreSectionNoAds::RefreshAllItem() {
    const bool shown = GameFuncMgr::IsCanShowFunction(EGameFuncType::GiftNoAd);
    GetNode().SetActive(shown);
    // A pack with nothing left hides its view and takes no height: given three views and leftnum
    // 1, 0, 2, views 0 and 2 show and the body is sized for 2.
    if (shown)
        RefreshOffers([](const StoreItemInfo& offer) { return offer.leftnum() > 0; });
}

REGISTER_COMPONENT(UIStoreSectionDailyPack);
REGISTER_COMPONENT(UIStoreSectionStarterPack);
REGISTER_COMPONENT(UIStoreSectionNoAds);

} // namespace GameLogic

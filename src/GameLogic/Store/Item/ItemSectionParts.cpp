/*
 * Ties a purchase to its reply through `cached`: SendBuy notes the diamond price, and
 * RecordDiamondsSpent reports and clears it.
 */
#include "GameLogic/Store/Item/ItemSectionParts.h"

#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Store/Base/StoreOfferView.h"

namespace GameLogic::ItemSectionParts {

void SendBuy(const Platform::Component& from, int slotId, int& cached) {
    if (slotId <= 0)
        return;
    const StoreDataHelper::Offer offer = StoreDataHelper::GetStoreItemInfoBySlotId(slotId);
    // Noted before the request goes out; an offer with another cost type gives 0, which is not
    // recorded.
    cached = offer && offer->costtype() == StoreCost_Diamond ? offer->costcnt() : 0;
    StoreOfferView::SendBuy(from, slotId);
}

void RecordDiamondsSpent(int& cached, const S2C_StoreBuy& reply, EStoreSection section, std::string_view buyId) {
    if (cached > 0 && reply.iteminfo().itemsec() == static_cast<int>(section))
        VemtRecord::Record_item_buy_success(buyId, cached);
    cached = 0;
}

} // namespace GameLogic::ItemSectionParts

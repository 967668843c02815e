#pragma once

// What every view of a store offer shares: how it holds its offer, its price, its countdown and its buy.

#include "GameLogic/Store/StoreDataHelper.h"
#include "Platform/Render/Sprite.h"

#include <string>
#include <vector>

namespace Platform {
class Component;
}

namespace GameLogic {
class UIRewardBase;
}

namespace GameLogic::StoreOfferView {

/// A store slot held by its id. The cached store is replaced by every 13311 and its daily items by 13313, so a view
/// keeps this and looks its record up each time it draws or acts, never a pointer from an earlier frame.
class OfferSlot {
public:
    OfferSlot() = default;
    explicit OfferSlot(int slotId) : _slotId(slotId) {}
    /// Holds the offer's slot, or none.
    explicit OfferSlot(StoreDataHelper::Offer offer) : _slotId(offer ? offer->slotid() : 0) {}

    int SlotId() const { return _slotId; }
    /// The record now; null when nothing is held or the store no longer has the slot. Use it within the frame.
    StoreDataHelper::Offer Get() const {
        return _slotId > 0 ? StoreDataHelper::GetStoreItemInfoBySlotId(_slotId) : nullptr;
    }
    void Reset() { _slotId = 0; }

private:
    int _slotId = 0;
};

/// "Free" for a free or ad offer, the price in dollars for money, otherwise the count it costs.
std::string PriceText(const StoreItemInfo& offer);
/// A price for money as every screen writes it, in dollars: "$4.99".
std::string MoneyText(double money);
/// The currency beside the price: none for free and money offers, the ad mark, the goods or the currency.
SpritePtr PriceIcon(const StoreItemInfo& offer);

/// When the offer's countdown ends, in Unix seconds, or 0 when none runs: the cooldown between two uses while uses are
/// left, otherwise the refill of a used-up offer.
int64_t CountdownEnd(const StoreItemInfo& offer, int64_t now);
/// The seconds left on the offer's countdown at the server's time now; 0 when none runs.
int64_t CountdownSeconds(const StoreItemInfo& offer);

/// The offer in the slot of this store-SKU row; null when the row or the slot is missing.
StoreDataHelper::Offer OfferOfSku(const std::string& productKey);
/// Slot i shows the reward's goods i; the slots beyond them hide, and goods beyond the slots are not shown.
void FillGoodsSlots(const std::vector<Ref<UIRewardBase>>& slots, const Reward& reward);

/// Buys what the slot offers, for the button `from`. This build takes no payments: a money offer says so
/// ("comm_no_purchases") and sends nothing, without a cover. Any other offer shows the store's cover and sends 13312
/// for its slot. False when nothing was sent, also for a slot that the store no longer has and while the same buy is
/// under way.
bool Buy(const Component& from, int slotId);
/// Sends 13312 for the slot as a claim of the opening of the form that holds `from`, and shows the cover; nothing while
/// the same buy is under way, and then false. For the sections whose offers are never money.
bool SendBuy(const Component& from, int slotId);
/// Whether a buy of the slot is under way: a button that shows an ad before it buys asks first.
bool IsBuying(int slotId);

} // namespace GameLogic::StoreOfferView

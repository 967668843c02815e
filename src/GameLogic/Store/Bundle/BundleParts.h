#pragma once

// What the views of offers of several rewards share: a reward cell filled or hidden, the row of an offer, and the fill
// of a gift's view from the offer of its section.

#include "GameLogic/Data/RewardItem.h"
#include "GameLogic/Store/Base/StoreOfferView.h"

#include <string>

namespace GameConfig {
struct DRStoreItem;
}

namespace Platform {
class Text;
}

namespace GameLogic {

class UIGiftRewardHorizontal;
class UIRewardBase;

namespace BundleParts {

/// Shows or hides a cell that the template may lack.
void ShowCell(const Ref<UIRewardBase>& cell, bool shown);
/// Fills the cell with the reward and the count text, and shows it.
void FillCell(const Ref<UIRewardBase>& cell, const RewardItem& item, std::string count);

/// The store item row of the offer, or null.
const DRStoreItem* RowOf(const StoreItemInfo& offer);

/// Keeps the offer of the gift's section in `slot`, and shows its rewards, goods too, and its name. Returns the offer,
/// or null when the store has none for the section; the view then keeps what it showed.
StoreDataHelper::Offer ShowGift(EStoreSection section, StoreOfferView::OfferSlot& slot,
                                const Ref<UIGiftRewardHorizontal>& rewards, const Ref<Text>& name);

} // namespace BundleParts
} // namespace GameLogic

/*
 * Shows the new player's gift with its rewards, discount, price and remaining time. RefreshView
 * puts the section's offer into the slot through ShowGift, and a click buys by the slot's id.
 */
#include "GameLogic/Store/Bundle/UIStoreBundleNewPlayer.h"

#include "GameBase/Utils.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Store/Base/StoreViewParts.h"
#include "GameLogic/Store/Bundle/BundleParts.h"
#include "GameLogic/Store/Bundle/UIGiftRewardHorizontal.h"
#include "GameLogic/Store/OfferDataHelpers.h"
#include "GameProto/GenConfig/TbStoreItem.h"

namespace GameLogic {

using namespace StoreViewParts;

void UIStoreBundleNewPlayer::Describe(Fields& fields) {
    UIStoreBundleBase::Describe(fields);
    fields("payBtn", _payBtn)("rewardUi", _rewardUi)("timeDownText", _timeDownText)("discountText", _discountText);
    fields("nameText", _nameText)("priceText", _priceText);
}

void UIStoreBundleNewPlayer::RefreshView() {
    Bind(_payBtn, this, &UIStoreBundleNewPlayer::OnClickPay);
    if (const StoreDataHelper::Offer offer =
            BundleParts::ShowGift(EStoreSection::GiftNewPlayer, _data, _rewardUi, _nameText)) {
        // Only the discount depends on the row; the price comes from the offer and is shown
        // without one too.
        if (const DRStoreItem* row = BundleParts::RowOf(*offer))
            SetText(_discountText, row->CutOffText);
        SetText(_priceText, StoreOfferView::PriceText(*offer));
    }
    // Sets the time at once instead of leaving the text stale until the next tick.
    OnTimeDownTick();
}

void UIStoreBundleNewPlayer::OnTimeDownTick() {
    // The time comes from GiftDataHelper and not from the offer, so it is updated even when the
    // store has no offer for the gift.
    SetText(_timeDownText, Utils::FormatSeconds(GiftDataHelper::GetGiftNewPlayerRemainSecond(), true));
}

void UIStoreBundleNewPlayer::OnClickPay() {
    SoundHelper::PlayIconClick();
    StoreOfferView::Buy(*this, _data.SlotId());
}

void UIStoreBundleNewPlayer::Dispose() {
    if (_rewardUi)
        _rewardUi->Dispose();
}

REGISTER_COMPONENT(UIStoreBundleNewPlayer);

} // namespace GameLogic

#pragma once

// The new player's gift as a view of the bundle page.

#include "GameLogic/Store/Base/StoreOfferView.h"
#include "GameLogic/Store/Base/UIStoreBase.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

class UIGiftRewardHorizontal;

/// The new player's gift as a bundle view. No section of the store uses it.
class UIStoreBundleNewPlayer : public UIStoreBundleBase {
public:
    void RefreshView() override;
    void OnTimeDownTick() override;
    void Dispose() override;

    /// Fields: payBtn, rewardUi, timeDownText, discountText, nameText, priceText, and those of the base.
    void Describe(Fields& fields) override;

private:
    void OnClickPay();

    Ref<Button> _payBtn;
    Ref<UIGiftRewardHorizontal> _rewardUi;
    Ref<Text> _timeDownText, _discountText, _nameText, _priceText;
    StoreOfferView::OfferSlot _data;
};

} // namespace GameLogic

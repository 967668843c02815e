#pragma once

// The views of the packs that the store lists: a pack and the no-ads pack.

#include "GameLogic/Store/Base/StoreOfferView.h"
#include "GameLogic/Store/Base/UIStoreBase.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameConfig {
struct DRStoreItem;
}

namespace GameLogic {

class UIGiftRewardGird;

/// A pack in a list: its box, its rewards and its price.
class UIStoreBundleDailyPack : public Component {
public:
    using BuyHandler = std::function<void(int slotId)>;

    void SetDataProvider(StoreDataHelper::Offer offer, BuyHandler onBuyDiamond);
    void Dispose() { _data.Reset(); }

    /// Fields: payBtn, rewardUi, discountText, nameText, priceText, boxIconImg, boxNameText.
    void Describe(Fields& fields) override;

protected:
    /// False without a row for the offer, leaving the view as it was.
    bool RefreshView();
    /// What the pack shows beside its rewards, name, discount and price: its box, with what it gives most of.
    virtual void RefreshBox(const StoreItemInfo& offer, const DRStoreItem& row);
    void OnClickPay();

    Ref<Button> _payBtn;
    Ref<UIGiftRewardGird> _rewardUi;
    Ref<Text> _discountText, _nameText, _priceText;
    Ref<Image> _boxIconImg;
    Ref<Text> _boxNameText;
    /// Optional: the icon of the currency that boxNameText counts.
    Ref<Image> _boxCurrencyImg;
    StoreOfferView::OfferSlot _data;
    BuyHandler _onBuyDiamond;
};

/// The no-ads pack: as a pack, with its coins instead of a box.
class UIStoreNoAds : public UIStoreBundleDailyPack {
public:
    /// Fields: coinNumTxt, and those of the pack.
    void Describe(Fields& fields) override;

protected:
    void RefreshBox(const StoreItemInfo& offer, const DRStoreItem& row) override;

private:
    Ref<Text> _coinNumTxt;
};

} // namespace GameLogic

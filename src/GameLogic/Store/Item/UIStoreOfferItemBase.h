#pragma once

// The base of the offer views of the sections that sell single goods.

#include "GameLogic/Store/Base/StoreOfferView.h"
#include "GameLogic/Store/Base/UIStoreBase.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

class UIGrayGroup;
class UIRewardBase;

/// What an offer view of these sections is given: its slot, and the section's buy for a slot id.
using StoreBuyHandler = std::function<void(int slotId)>;

/// A view of one offer. It holds the slot, never the record, and looks the record up as it draws and acts.
class UIStoreOfferItemBase : public Component {
public:
    /// Binds the buttons, keeps both and draws the offer.
    void SetDataProvider(StoreDataHelper::Offer offer, StoreBuyHandler onBuy);
    /// Texts, then buttons.
    virtual void RefreshView() {}
    virtual void OnTimeDownTick();
    virtual void Dispose() { _data.Reset(); }

    int SlotId() const { return _data.SlotId(); }

protected:
    virtual void BindButtons() {}
    /// What a countdown that has ended rebuilds.
    virtual void RefreshButtons() {}
    virtual std::string CountdownText(int64_t seconds) const;
    /// Starts the offer's countdown if it has one; true when it runs.
    bool StartCountdown(const StoreItemInfo& offer);
    /// Runs the section's buy for the slot, if the view still holds an offer.
    void Buy() const;
    /// The buy button of an offer for diamonds: after the click, buys when the player has enough of them.
    void OnClickCost();
    /// Shows a rewarded ad on the placement, and buys once it has paid out while the view still exists.
    void BuyAfterAd(const char* placement);

    /// The reward cell that draws the offer's icon and count into the parts that `iconImg` and `rCntText` name; it
    /// is made when first asked for.
    UIRewardBase& RewardCell();

    StoreOfferView::OfferSlot _data;
    StoreBuyHandler _onBuy;
    bool _isCdCanTick = false;
    int64_t _cdEnd = 0;
    Ref<Text> _cdText;
    /// What a tile that shows its goods names: their icon and count, either of which it may lack.
    Ref<Image> _iconImg;
    Ref<Text> _rCntText;

private:
    Ref<UIRewardBase> _rewardCell;
    Lifetime _ad{this};
};

/// An offer that is paid for or watched, with a wait between two purchases: the diamonds and the lives. Its buy, ad
/// and countdown buttons; the ad button shows a rewarded ad and buys once it has paid out.
class UIStorePricedItemBase : public UIStoreOfferItemBase {
public:
    /// Fields: norBtn, adBtn, norBtnObj, adBtnObj, cdBtnObj, cdBtnGray, costText, cdText.
    void Describe(Fields& fields) override;

protected:
    /// What the buy button does.
    virtual void OnClickNor() = 0;
    /// Where the ad button's ad is placed.
    virtual const char* AdPlacementName() const = 0;
    /// Hides the three buttons, then shows the countdown while it runs, else the ad's button or the buy button.
    /// Returns the offer when the ad's or the buy button shows, for the texts on it; otherwise null.
    StoreDataHelper::Offer ShowPriceButton();

    Ref<Text> _costText;

private:
    void BindButtons() final;
    /// Nothing without an offer, or while its buy is under way.
    void OnClickAd();

    Ref<Button> _norBtn, _adBtn;
    Ref<Node> _norBtnObj, _adBtnObj, _cdBtnObj;
    Ref<UIGrayGroup> _cdBtnGray;
};

} // namespace GameLogic

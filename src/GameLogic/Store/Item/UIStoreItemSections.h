#pragma once

// The sections that sell single goods: diamonds, lives, the daily items and the free diamonds.

#include "GameLogic/Store/Base/StoreOfferView.h"
#include "GameLogic/Store/Base/UIStoreBase.h"

namespace Platform {
class Button;
class Image;
class Text;
} // namespace Platform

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

    /// The buy, ad and countdown buttons of an offer that is paid for or watched, with a wait between purchases.
    struct PriceButtons {
        const Ref<Node>& norBtnObj;
        const Ref<Node>& adBtnObj;
        const Ref<Node>& cdBtnObj;
        const Ref<UIGrayGroup>& cdBtnGray;
    };
    /// Hides the three buttons, then shows the countdown while it runs, else the ad's button or the buy button.
    /// Returns the offer when the ad's or the buy button shows, for the texts on it; otherwise null.
    StoreDataHelper::Offer ShowPriceButton(const PriceButtons& buttons);

    StoreOfferView::OfferSlot _data;
    StoreBuyHandler _onBuy;
    bool _isCdCanTick = false;
    int64_t _cdEnd = 0;
    Ref<Text> _cdText;
};

class UIStoreSectionDiamondItem : public UIStoreOfferItemBase {
public:
    void RefreshView() override;
    /// Fields: norBtn, adBtn, norBtnObj, adBtnObj, cdBtnObj, cdBtnGray, cutOffObj, cutOffText, rewardCell (the
    /// diamonds' icon and count), oriCntRootObj, rOriCntText, costText, cdText.
    void Describe(Fields& fields) override;

private:
    void BindButtons() override;
    void RefreshButtons() override;
    void OnClickAd();
    void OnClickPay();

    Ref<Button> _norBtn, _adBtn;
    Ref<Node> _norBtnObj, _adBtnObj, _cdBtnObj;
    Ref<UIGrayGroup> _cdBtnGray;
    Ref<Node> _cutOffObj;
    Ref<Text> _cutOffText;
    Ref<UIRewardBase> _rewardCell;
    Ref<Node> _oriCntRootObj;
    Ref<Text> _rOriCntText, _costText;
    Lifetime _ad{this};
};

class UIStoreSectionLiveItem : public UIStoreOfferItemBase {
public:
    void RefreshView() override;
    /// Fields: norBtn, adBtn, norBtnObj, adBtnObj, cdBtnObj, cdBtnGray, rewardCell (the lives' icon and count),
    /// costText, adTimesText, cdText.
    void Describe(Fields& fields) override;

private:
    void BindButtons() override;
    void RefreshButtons() override;
    void OnClickAd();

    Ref<Button> _norBtn, _adBtn;
    Ref<Node> _norBtnObj, _adBtnObj, _cdBtnObj;
    Ref<UIGrayGroup> _cdBtnGray;
    Ref<UIRewardBase> _rewardCell;
    Ref<Text> _costText, _adTimesText;
    Lifetime _ad{this};
};

class UIStoreSectionDailyItem : public UIStoreOfferItemBase {
public:
    void RefreshView() override;
    void Dispose() override;
    /// Fields: infoBtn, norBtn, freeBtn, norBtnObj, freeBtnObj, soldOutBtnObj, soldOutBtnGray, rewardCell (the goods'
    /// icon), leftText, costText.
    void Describe(Fields& fields) override;

private:
    void BindButtons() override;
    void RefreshButtons() override;
    void OnClickFree();

    Ref<Button> _infoBtn, _norBtn, _freeBtn;
    Ref<Node> _norBtnObj, _freeBtnObj, _soldOutBtnObj;
    Ref<UIGrayGroup> _soldOutBtnGray;
    Ref<UIRewardBase> _rewardCell;
    Ref<Text> _leftText, _costText;
};

class UIStoreFreeDiamond : public UIStoreOfferItemBase {
public:
    void RefreshView() override;
    /// Fields: freeBtn, freeBtnObj, uiGrayGroup, timeDownObj, timeDownText, adImgObj, leftCountTxt, nameTxt.
    void Describe(Fields& fields) override;

private:
    void BindButtons() override;
    void RefreshButtons() override { RefreshView(); }
    std::string CountdownText(int64_t seconds) const override;
    void OnClickFree();

    Ref<Button> _freeBtn;
    Ref<Node> _freeBtnObj;
    Ref<UIGrayGroup> _uiGrayGroup;
    Ref<Node> _timeDownObj;
    Ref<Node> _adImgObj;
    Ref<Text> _leftCountTxt, _nameTxt;
    Lifetime _ad{this};
};

/// A section whose offers fill a fixed list of views.
template <class View>
class UIStoreItemSection : public UIStoreSectionBase {
public:
    void Dispose() override;
    void OnTimeDownTick() override;

protected:
    /// Binds view i to offer i, hides the views left over and sizes the body for every offer.
    void RefreshOffers(const StoreBuyHandler& onBuy);
    void DescribeItems(Fields& fields) { fields("items", _items); }

    std::vector<Ref<View>> _items;
};

class UIStoreSectionDiamond : public UIStoreItemSection<UIStoreSectionDiamondItem> {
public:
    void OnEnter() override { RefreshAllItem(); }
    void RefreshAllItem() override;
    void OnBuyDiamond(int slotId);
    /// Fields: items, and those of the base.
    void Describe(Fields& fields) override;
};

/// Remembers the diamonds of its last request, to record what was spent once the reply comes.
class UIStoreSectionLive : public UIStoreItemSection<UIStoreSectionLiveItem> {
public:
    void OnEnter() override;
    void OnExit() override { _cacheCostDiamond = 0; }
    void RefreshAllItem() override;
    void OnTimeDownTick() override;
    void FireRecord(const S2C_StoreBuy& resp) override;
    void OnBuyLive(int slotId);
    /// Fields: items, resetTimeDownText, and those of the base.
    void Describe(Fields& fields) override;

private:
    Ref<Text> _resetTimeDownText;
    int _cacheCostDiamond = 0;
};

class UIStoreSectionDaily : public UIStoreItemSection<UIStoreSectionDailyItem> {
public:
    void OnEnter() override;
    void OnExit() override;
    void RefreshAllItem() override;
    void OnTimeDownTick() override;
    void FireRecord(const S2C_StoreBuy& resp) override;
    void OnBuyDailyItem(int slotId);
    /// Fields: resetTimeDownText, refreshBtn, refreshBtnObj, refreshTimeDownObj, refreshTimeDownGray,
    /// refreshTimeDownText, items, and those of the base.
    void Describe(Fields& fields) override;

private:
    void RefreshRefreshButton();
    void OnClickRefresh();
    void SendRefreshMessage();
    void OnRefreshReply(const S2C_StoreDailyItemRefresh& reply);

    Ref<Text> _resetTimeDownText;
    Ref<Button> _refreshBtn;
    Ref<Node> _refreshBtnObj, _refreshTimeDownObj;
    Ref<UIGrayGroup> _refreshTimeDownGray;
    Ref<Text> _refreshTimeDownText;
    int _cacheCostDiamond = 0;
    bool _isCanTickRefreshTime = false;
    Lifetime _entered{this};
};

class UIStoreSectionFreeDiamond : public UIStoreItemSection<UIStoreFreeDiamond> {
public:
    void OnEnter() override { RefreshAllItem(); }
    void RefreshAllItem() override;
    void OnBuyDiamond(int slotId);
    /// Fields: items, and those of the base.
    void Describe(Fields& fields) override;
};

} // namespace GameLogic

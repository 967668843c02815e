#pragma once

// The store's offers of several rewards at once: the bundle page and its views, the pack sections, and the two reward
// lists that these and the gift popups show rewards in.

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

/// Rewards in a row: the coins, lives and diamonds, then the goods. Each slot is a reward cell (`UIRewardBase`); the
/// slots are as many as the layout has.
class UIGiftRewardHorizontal : public Component {
public:
    void SetDataProvider(const Reward* reward, bool isShowGoodsReward) { RefreshView(reward, isShowGoodsReward); }
    void RefreshView(const Reward* reward, bool isShowGoodsReward);
    void Dispose();
    /// A goods row has no tip here.
    void TryOpenTipUI(int goodsId) {}

    /// Fields: diaItem, liveItem, coinItem, goodsUIs.
    void Describe(Fields& fields) override;

private:
    Ref<UIRewardBase> _diaItem, _liveItem, _coinItem;
    std::vector<Ref<UIRewardBase>> _goodsUIs;
};

/// Rewards in a grid: the goods, and one slot for unlimited lives.
class UIGiftRewardGird : public Component {
public:
    void SetDataProvider(const Reward* reward, bool isShowGoodsReward) { RefreshView(reward, false); }
    /// Shows the goods whatever the flag.
    void RefreshView(const Reward* reward, bool isShowGoodsReward);
    void Dispose();

    /// Fields: goodsUIs, infiniteReward.
    void Describe(Fields& fields) override;

private:
    std::vector<Ref<UIRewardBase>> _goodsUIs;
    Ref<UIRewardBase> _infiniteReward;
};

/// A banner that leads to a gift's popup while that gift's function can be shown.
class UIStoreBundleBanner : public UIStoreBundleBase {
public:
    void RefreshView(EGameFuncType funcType) override;
    void OnTimeDownTick() override;
    void Dispose() override { _funcType = EGameFuncType::Default; }

    /// Fields: checkBtn, nameText, timeDownText, and those of the base.
    void Describe(Fields& fields) override;

private:
    void OnClickCheck();

    Ref<Button> _checkBtn;
    Ref<Text> _nameText, _timeDownText;
    EGameFuncType _funcType = EGameFuncType::Default;
};

/// The daily treat: free once a day, then counting down to the next.
class UIStoreBundleDailyFree : public UIStoreBundleBase {
public:
    void RefreshView() override;
    void OnTimeDownTick() override;
    void Dispose() override;

    /// Fields: freeBtn, freeBtnObj, uiGrayGroup, timeDownObj, timeDownText, nameText, uiReward, and those of the base.
    void Describe(Fields& fields) override;

private:
    void RefreshButtons();
    void OnClickFree();

    Ref<Button> _freeBtn;
    Ref<Node> _freeBtnObj;
    Ref<UIGrayGroup> _uiGrayGroup;
    Ref<Node> _timeDownObj;
    Ref<Text> _timeDownText, _nameText;
    Ref<UIGiftRewardHorizontal> _uiReward;
    StoreOfferView::OfferSlot _data;
    bool _isCdCanTick = false;
    int64_t _cdEnd = 0;
};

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

/// The bundle page's one section: the daily treat and the gift banners.
class UIStoreSectionBundle : public UIStoreSectionBase {
public:
    void OnEnter() override { RefreshAllItem(); }
    void RefreshAllItem() override;
    void OnTimeDownTick() override;
    void Dispose() override;

    /// Fields: resetTimeDownText, bundleDailyFree, bannerLuck, bannerDaily, bannerEnergy, and those of the base.
    void Describe(Fields& fields) override;

private:
    struct Banner {
        Ref<UIStoreBundleBase> view;
        EGameFuncType type;
        EStoreSection offers;
    };
    std::array<Banner, 3> Banners() const;

    Ref<Text> _resetTimeDownText;
    Ref<UIStoreBundleBase> _bundleDailyFree, _bannerLuck, _bannerDaily, _bannerEnergy;
    float _showingBundleTotalHeight = 0;
};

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
    virtual bool RefreshView();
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
    bool RefreshView() override;

private:
    Ref<Text> _coinNumTxt;
};

/// A section of packs, each bought by `OnBuyDiamond`.
template <class View>
class UIStorePackSection : public UIStoreSectionBase {
public:
    void OnEnter() override { RefreshAllItem(); }
    void Dispose() override;
    void OnBuyDiamond(int slotId);

    /// Fields: items, and those of the base.
    void Describe(Fields& fields) override;

protected:
    /// Binds the offers that `keep` accepts, in order, and sizes the body for them.
    void RefreshOffers(const std::function<bool(const StoreItemInfo&)>& keep);

    std::vector<Ref<View>> _items;
};

class UIStoreSectionDailyPack : public UIStorePackSection<UIStoreBundleDailyPack> {
public:
    void RefreshAllItem() override;
};

class UIStoreSectionStarterPack : public UIStorePackSection<UIStoreBundleDailyPack> {
public:
    void RefreshAllItem() override;
};

class UIStoreSectionNoAds : public UIStorePackSection<UIStoreNoAds> {
public:
    void RefreshAllItem() override;
};

} // namespace GameLogic

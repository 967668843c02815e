#pragma once

// The sections that list packs: the daily packs, the starter pack and the no-ads packs.

#include "GameLogic/Store/Base/StoreOfferView.h"
#include "GameLogic/Store/Base/UIStoreBase.h"
#include "GameLogic/Store/Bundle/UIStoreBundleDailyPack.h"

namespace GameLogic {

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

template <class View>
void UIStorePackSection<View>::Describe(Fields& fields) {
    UIStoreSectionBase::Describe(fields);
    fields("items", _items);
}

template <class View>
void UIStorePackSection<View>::RefreshOffers(const std::function<bool(const StoreItemInfo&)>& keep) {
    const std::vector<StoreDataHelper::Offer> offers =
        StoreDataHelper::GetStoreItemInfoByTabSection(_tabName, _sectionName);
    // View i stays with offer i; an offer that is not kept hides its view and leaves the others in place. With a
    // filter, the body counts the views shown; without one, every offer.
    int shown = 0;
    for (std::size_t i = 0; i < _items.size(); ++i) {
        const bool show = i < offers.size() && (!keep || keep(*offers[i]));
        if (show) {
            _items[i]->SetDataProvider(offers[i], [this](int slotId) { OnBuyDiamond(slotId); });
            ++shown;
        }
        _items[i]->GetNode().SetActive(show);
    }
    RefreshBodySizeY(keep ? shown : static_cast<int>(offers.size()));
}

template <class View>
void UIStorePackSection<View>::Dispose() {
    UIStoreSectionBase::Dispose();
    for (const Ref<View>& item : _items)
        item->Dispose();
}

template <class View>
void UIStorePackSection<View>::OnBuyDiamond(int slotId) {
    // A money offer only says that it cannot be bought here.
    StoreOfferView::Buy(*this, slotId);
}

} // namespace GameLogic

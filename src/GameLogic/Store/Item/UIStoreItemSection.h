#pragma once

// The base of the sections that sell single goods: offers in a fixed list of views.

#include "GameLogic/Store/Base/StoreOfferView.h"
#include "GameLogic/Store/Base/UIStoreBase.h"
#include "GameLogic/Store/Item/UIStoreOfferItemBase.h"

namespace GameLogic {

/// A section whose offers fill a fixed list of views.
template <class View>
class UIStoreItemSection : public UIStoreSectionBase {
public:
    void OnEnter() override { RefreshAllItem(); }
    void Dispose() override;
    void OnTimeDownTick() override;

    /// Fields: items, and those of the base.
    void Describe(Fields& fields) override {
        UIStoreSectionBase::Describe(fields);
        fields("items", _items);
    }

protected:
    /// Binds view i to offer i, hides the views left over and sizes the body for every offer.
    void RefreshOffers(const StoreBuyHandler& onBuy);

    std::vector<Ref<View>> _items;
};

template <class View>
void UIStoreItemSection<View>::RefreshOffers(const StoreBuyHandler& onBuy) {
    const std::vector<StoreDataHelper::Offer> offers =
        StoreDataHelper::GetStoreItemInfoByTabSection(_tabName, _sectionName);
    for (std::size_t i = 0; i < _items.size(); ++i) {
        if (i < offers.size())
            _items[i]->SetDataProvider(offers[i], onBuy);
        _items[i]->GetNode().SetActive(i < offers.size());
    }
    RefreshBodySizeY(static_cast<int>(offers.size()));
}

template <class View>
void UIStoreItemSection<View>::OnTimeDownTick() {
    for (const Ref<View>& item : _items)
        item->OnTimeDownTick();
}

template <class View>
void UIStoreItemSection<View>::Dispose() {
    UIStoreSectionBase::Dispose();
    for (const Ref<View>& item : _items)
        item->Dispose();
}

} // namespace GameLogic

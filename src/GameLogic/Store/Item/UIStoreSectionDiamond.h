#pragma once

// The diamonds section of the store, and its offers.

#include "GameLogic/Store/Item/UIStoreItemSection.h"
#include "GameLogic/Store/Item/UIStoreOfferItemBase.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

/// An offer of diamonds, for money or an ad: how many it gives, and how many its row lists when that differs.
class UIStoreSectionDiamondItem : public UIStorePricedItemBase {
public:
    void RefreshView() override;
    /// Fields: those of the base (norBtn, adBtn, norBtnObj, adBtnObj, cdBtnObj, cdBtnGray, costText, cdText) and
    /// cutOffObj, cutOffText, iconImg, rCntText (the diamonds' icon and count, drawn by the reward cell),
    /// oriCntRootObj, rOriCntText.
    void Describe(Fields& fields) override;

private:
    void RefreshButtons() override;
    /// The pay button acts only for an offer for money.
    void OnClickNor() override;
    const char* AdPlacementName() const override;

    Ref<Node> _cutOffObj;
    Ref<Text> _cutOffText;
    Ref<Node> _oriCntRootObj;
    Ref<Text> _rOriCntText;
};

class UIStoreSectionDiamond : public UIStoreItemSection<UIStoreSectionDiamondItem> {
public:
    void RefreshAllItem() override;
    void OnBuyDiamond(int slotId);
};

} // namespace GameLogic

#pragma once

// The lives section of the store, and its offers.

#include "GameLogic/Store/Item/UIStoreItemSection.h"
#include "GameLogic/Store/Item/UIStoreOfferItemBase.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

/// An offer of lives, for diamonds or an ad, with the ads left.
class UIStoreSectionLiveItem : public UIStorePricedItemBase {
public:
    void RefreshView() override;
    /// Fields: those of the base (norBtn, adBtn, norBtnObj, adBtnObj, cdBtnObj, cdBtnGray, costText, cdText) and
    /// iconImg, rCntText (the lives' icon and count, drawn by the reward cell), adTimesText.
    void Describe(Fields& fields) override;

private:
    void RefreshButtons() override;
    /// The cost button: diamonds.
    void OnClickNor() override { OnClickCost(); }
    const char* AdPlacementName() const override;

    Ref<Text> _adTimesText;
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

} // namespace GameLogic

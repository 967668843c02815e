#pragma once

// The diamonds section of the store, and its offers.

#include "GameLogic/Store/Item/UIStoreItemSection.h"
#include "GameLogic/Store/Item/UIStoreOfferItemBase.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

/// An offer of diamonds, for money or an ad: how many it gives, and how many its row lists when that differs.
class UIStoreSectionDiamondItem : public UIStoreOfferItemBase {
public:
    void RefreshView() override;
    /// Fields: norBtn, adBtn, norBtnObj, adBtnObj, cdBtnObj, cdBtnGray, cutOffObj, cutOffText, iconImg,
    /// rCntText (the diamonds' icon and count, drawn by the reward cell), oriCntRootObj, rOriCntText, costText, cdText.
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
    Ref<Node> _oriCntRootObj;
    Ref<Text> _rOriCntText, _costText;
};

class UIStoreSectionDiamond : public UIStoreItemSection<UIStoreSectionDiamondItem> {
public:
    void RefreshAllItem() override;
    void OnBuyDiamond(int slotId);
};

} // namespace GameLogic

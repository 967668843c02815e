#pragma once

// The free diamonds section of the store, and its offers.

#include "GameLogic/Store/Item/UIStoreItemSection.h"
#include "GameLogic/Store/Item/UIStoreOfferItemBase.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

/// Diamonds for nothing or for an ad, a few times a day, with a wait between two.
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
};

/// Shown once the level progress has reached the level that unlocks it.
class UIStoreSectionFreeDiamond : public UIStoreItemSection<UIStoreFreeDiamond> {
public:
    void RefreshAllItem() override;
    void OnBuyDiamond(int slotId);
};

} // namespace GameLogic

#pragma once

// The daily items section of the store, and its offers.

#include "GameLogic/Store/Item/UIStoreItemSection.h"
#include "GameLogic/Store/Item/UIStoreOfferItemBase.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

/// A daily item: goods for diamonds or free, with how many are left, or sold out.
class UIStoreSectionDailyItem : public UIStoreOfferItemBase {
public:
    void RefreshView() override;
    void Dispose() override;
    /// Fields: infoBtn, norBtn, freeBtn, norBtnObj, freeBtnObj, soldOutBtnObj, soldOutBtnGray, iconImg (the goods'
    /// icon, drawn by the reward cell), leftText, costText.
    void Describe(Fields& fields) override;

private:
    void BindButtons() override;
    void RefreshButtons() override;
    void OnClickFree();

    Ref<Button> _infoBtn, _norBtn, _freeBtn;
    Ref<Node> _norBtnObj, _freeBtnObj, _soldOutBtnObj;
    Ref<UIGrayGroup> _soldOutBtnGray;
    Ref<Text> _leftText, _costText;
};

/// The daily items, renewed at midnight and, after an ad, once the refresh's countdown has ended.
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

} // namespace GameLogic

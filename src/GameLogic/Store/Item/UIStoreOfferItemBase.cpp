/*
 * Draws one offer and carries a click on it to the section's purchase callback. SetDataProvider
 * stores the slot and callback, drawing and clicking look the record up again through that slot,
 * and a click, directly or after a rewarded ad, ends in Buy. The countdown runs on _cdEnd and
 * _isCdCanTick, which StartCountdown sets and OnTimeDownTick reads.
 */
#include "GameLogic/Store/Item/UIStoreOfferItemBase.h"

#include "GameBase/Utils.h"
#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Store/Base/StoreViewParts.h"
#include "Platform/Ui/Button.h"

namespace GameLogic {

using namespace StoreViewParts;

void UIStoreOfferItemBase::SetDataProvider(StoreDataHelper::Offer offer, StoreBuyHandler onBuy) {
    BindButtons();
    _data = StoreOfferView::OfferSlot(offer);
    _onBuy = std::move(onBuy);
    // Comes last because drawing reads the slot stored in _data above.
    RefreshView();
}

std::string UIStoreOfferItemBase::CountdownText(int64_t seconds) const {
    return Utils::FormatSeconds(seconds, true);
}

bool UIStoreOfferItemBase::StartCountdown(const StoreItemInfo& offer) {
    _cdEnd = StoreOfferView::CountdownEnd(offer, Utils::GetServerSeconds());
    _isCdCanTick = _cdEnd > 0;
    return _isCdCanTick;
}

void UIStoreOfferItemBase::OnTimeDownTick() {
    if (!_isCdCanTick)
        return;
    // With _cdEnd at 1000, a tick at second 990 gives 10, and a late one at 1003 gives 0 instead
    // of -3.
    const int64_t left = std::max<int64_t>(0, _cdEnd - Utils::GetServerSeconds());
    SetText(_cdText, CountdownText(left));
    // The rebuild has to clear _isCdCanTick, as ShowPriceButton does, or the next tick rebuilds
    // again.
    if (left < 1)
        RefreshButtons();
}

void UIStoreOfferItemBase::Buy() const {
    if (const StoreDataHelper::Offer offer = _data.Get(); offer && _onBuy)
        _onBuy(offer->slotid());
}

void UIStoreOfferItemBase::OnClickCost() {
    const StoreDataHelper::Offer offer = _data.Get();
    if (!offer || offer->costtype() != StoreCost_Diamond)
        return;
    SoundHelper::PlayIconClick();
    if (StoreDataHelper::IsCostDiamondEnough(offer->costcnt()))
        Buy();
}

void UIStoreOfferItemBase::BuyAfterAd(const char* placement) {
    AdManager::Instance().ShowRewardedAd(_ad, placement, [this] { Buy(); });
}

UIRewardBase& UIStoreOfferItemBase::RewardCell() {
    // UseParts runs only on creation, so the icon and count fields must be filled before the first
    // call.
    if (!_rewardCell) {
        _rewardCell = GetNode().GetOrAddComponent<UIRewardBase>();
        _rewardCell->UseParts(_iconImg, _rCntText);
    }
    return *_rewardCell;
}

void UIStorePricedItemBase::Describe(Fields& fields) {
    fields("norBtn", _norBtn)("adBtn", _adBtn)("norBtnObj", _norBtnObj)("adBtnObj", _adBtnObj)("cdBtnObj", _cdBtnObj);
    fields("cdBtnGray", _cdBtnGray)("costText", _costText)("cdText", _cdText);
}

void UIStorePricedItemBase::BindButtons() {
    Bind(_norBtn, this, &UIStorePricedItemBase::OnClickNor);
    Bind(_adBtn, this, &UIStorePricedItemBase::OnClickAd);
}

void UIStorePricedItemBase::OnClickAd() {
    // Checked before the ad starts, so nobody watches one for a slot whose purchase is still
    // running.
    if (!_data.Get() || StoreOfferView::IsBuying(_data.SlotId()))
        return;
    SoundHelper::PlayIconClick();
    BuyAfterAd(AdPlacementName());
}

StoreDataHelper::Offer UIStorePricedItemBase::ShowPriceButton() {
    // Cleared up front so that the return for an empty slot leaves no old countdown ticking.
    _isCdCanTick = false;
    Show(_norBtnObj, false);
    Show(_adBtnObj, false);
    Show(_cdBtnObj, false);
    Gray(_cdBtnGray);
    const StoreDataHelper::Offer offer = _data.Get();
    if (!offer)
        return nullptr;
    if (StartCountdown(*offer)) {
        Show(_cdBtnObj, true);
        return nullptr;
    }
    Show(offer->costtype() == StoreCost_Ad ? _adBtnObj : _norBtnObj, true);
    return offer;
}

} // namespace GameLogic

/*
 * Shows diamond offers that are free or cost an ad, each with its remaining count and a countdown.
 * The section hides itself until the level progress is reached, then gives its offers a callback
 * that sends the purchase by slot id. An item asks for its offer anew on each redraw and tap.
 */
#include "GameLogic/Store/Item/UIStoreSectionFreeDiamond.h"

#include "GameBase/Utils.h"
#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Store/Base/StoreViewParts.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Text.h"

#include <fmt/format.h>

namespace GameLogic {

using namespace StoreViewParts;

void UIStoreFreeDiamond::Describe(Fields& fields) {
    fields("freeBtn", _freeBtn)("freeBtnObj", _freeBtnObj)("uiGrayGroup", _uiGrayGroup)("timeDownObj", _timeDownObj);
    fields("timeDownText", _cdText)("adImgObj", _adImgObj)("leftCountTxt", _leftCountTxt)("nameTxt", _nameTxt);
}

void UIStoreFreeDiamond::BindButtons() {
    Bind(_freeBtn, this, &UIStoreFreeDiamond::OnClickFree);
}

std::string UIStoreFreeDiamond::CountdownText(int64_t seconds) const {
    return Utils::FormatSecondsHms(seconds);
}

void UIStoreFreeDiamond::RefreshView() {
    // Everything is reset before the offer is looked up, so an item without an offer shows neither
    // the button nor the countdown.
    _isCdCanTick = false;
    Gray(_uiGrayGroup);
    Show(_freeBtnObj, false);
    Show(_timeDownObj, false);
    const StoreDataHelper::Offer offer = _data.Get();
    if (!offer)
        return;
    Show(_adImgObj, offer->costtype() == StoreCost_Ad);
    SetText(_leftCountTxt, fmt::format("{}/{}", offer->leftnum(), offer->totalnum()));
    // StartCountdown decides which of the two nodes hidden above comes back, so the button and the
    // countdown are never shown together.
    Show(StartCountdown(*offer) ? _timeDownObj : _freeBtnObj, true);
    SetKey(_nameTxt, "comm_ads");
}

void UIStoreFreeDiamond::OnClickFree() {
    const StoreDataHelper::Offer offer = _data.Get();
    // A second tap before the reply finds the offer as it was: free, where the next one may call for an ad.
    if (!offer || StoreOfferView::IsBuying(offer->slotid()))
        return;
    SoundHelper::PlayIconClick();
    // Any other cost type plays the click but buys nothing.
    if (offer->costtype() == StoreCost_Free)
        Buy();
    else if (offer->costtype() == StoreCost_Ad)
        BuyAfterAd(AdPlacement::StoreFreeDiamonds);
}

void UIStoreSectionFreeDiamond::RefreshAllItem() {
    if (!GameData::IsLevelProgressReached(TableConfigHelper::GetStoreFreeDaimondOpenLevel()))
        return GetNode().SetActive(false);
    RefreshOffers([this](int slotId) { OnBuyDiamond(slotId); });
}

void UIStoreSectionFreeDiamond::OnBuyDiamond(int slotId) {
    // A slot id of 0 or below, or one the store has no offer for, sends no request.
    if (slotId > 0 && StoreDataHelper::GetStoreItemInfoBySlotId(slotId))
        StoreOfferView::SendBuy(*this, slotId);
}

REGISTER_COMPONENT(UIStoreFreeDiamond);
REGISTER_COMPONENT(UIStoreSectionFreeDiamond);

} // namespace GameLogic

/*
 * Shows the offers of lives and records the diamonds spent on them. A purchase passes through
 * OnBuyLive, which hands _cacheCostDiamond to the request; FireRecord later uses the same field
 * with the reply. Entering and leaving the section set it to 0, so a cost does not carry over from
 * one visit to the next.
 */
#include "GameLogic/Store/Item/UIStoreSectionLive.h"

#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Store/Base/StoreViewParts.h"
#include "GameLogic/Store/Item/ItemSectionParts.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

#include <fmt/format.h>

namespace GameLogic {

using namespace StoreViewParts;

void UIStoreSectionLiveItem::Describe(Fields& fields) {
    UIStorePricedItemBase::Describe(fields);
    fields("iconImg", _iconImg)("rCntText", _rCntText)("adTimesText", _adTimesText);
}

void UIStoreSectionLiveItem::RefreshView() {
    const StoreDataHelper::Offer offer = _data.Get();
    if (!offer)
        return;
    int lives = offer->reward().counter().live();
    // Lives may come as a counter or as goods. A counter of 0 with first goods of value 5 shows
    // X5; with no goods either it shows X0.
    if (lives <= 0)
        lives = offer->reward().goods().empty() ? 0 : offer->reward().goods(0).value();
    RewardCell().SetCountStr(fmt::format("X{}", lives));
    RefreshButtons();
}

void UIStoreSectionLiveItem::RefreshButtons() {
    const StoreDataHelper::Offer offer = ShowPriceButton();
    if (!offer)
        return;
    // The two texts belong to different buttons: an ad offer shows its remaining count, such as
    // (2/5), any other its plain cost.
    if (offer->costtype() == StoreCost_Ad)
        SetText(_adTimesText, fmt::format("({}/{})", offer->leftnum(), offer->totalnum()));
    else
        SetText(_costText, std::to_string(offer->costcnt()));
}

const char* UIStoreSectionLiveItem::AdPlacementName() const {
    return AdPlacement::StoreLives;
}

void UIStoreSectionLive::Describe(Fields& fields) {
    UIStoreItemSection::Describe(fields);
    fields("resetTimeDownText", _resetTimeDownText);
}

void UIStoreSectionLive::OnEnter() {
    RefreshAllItem();
    _cacheCostDiamond = 0;
}

void UIStoreSectionLive::RefreshAllItem() {
    RefreshOffers([this](int slotId) { OnBuyLive(slotId); });
}

void UIStoreSectionLive::OnTimeDownTick() {
    // The base tick still has to run; this section only adds the time left until midnight.
    UIStoreItemSection::OnTimeDownTick();
    SetText(_resetTimeDownText, UntilMidnight());
}

void UIStoreSectionLive::OnBuyLive(int slotId) {
    ItemSectionParts::SendBuy(*this, slotId, _cacheCostDiamond);
}

void UIStoreSectionLive::FireRecord(const S2C_StoreBuy& resp) {
    ItemSectionParts::RecordDiamondsSpent(_cacheCostDiamond, resp, _sectionName, "store_usegem_energy");
}

REGISTER_COMPONENT(UIStoreSectionLiveItem);
REGISTER_COMPONENT(UIStoreSectionLive);

} // namespace GameLogic

/*
 * Fills the store's diamond offers and starts their purchase. The section gives RefreshOffers a
 * callback that passes a slot id on to StoreOfferView::Buy. Each item reads its offer again
 * whenever it redraws or is tapped, and does nothing when there is none.
 */
#include "GameLogic/Store/Item/UIStoreSectionDiamond.h"

#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Store/Base/StoreViewParts.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbStoreItem.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

#include <fmt/format.h>

namespace GameLogic {

using namespace StoreViewParts;

void UIStoreSectionDiamondItem::Describe(Fields& fields) {
    UIStorePricedItemBase::Describe(fields);
    fields("cutOffObj", _cutOffObj)("cutOffText", _cutOffText)("iconImg", _iconImg)("rCntText", _rCntText);
    fields("oriCntRootObj", _oriCntRootObj)("rOriCntText", _rOriCntText);
}

void UIStoreSectionDiamondItem::RefreshView() {
    const StoreDataHelper::Offer offer = _data.Get();
    if (!offer)
        return;
    // The counts come from two sources: what the offer gives now and what its table row lists.
    // With 120 given and 100 listed, the cell shows 120 and the second text +100; with 100 and 100
    // the second text is hidden.
    const int gained = offer->reward().counter().diamond();
    const DRStoreItem* row = TableMgr::Table().TbStoreItem().GetOrDefault(offer->itemid());
    const int listed = row ? row->RewardCounter.Diamond : 0;
    const std::string cutOff = row ? row->CutOffText : "";
    RewardCell().SetCount(gained, true);
    SetText(_rOriCntText, fmt::format("+{}", listed));
    Show(_oriCntRootObj, gained != listed);
    Show(_cutOffObj, !cutOff.empty());
    if (!cutOff.empty())
        SetText(_cutOffText, cutOff);
    RefreshButtons();
}

void UIStoreSectionDiamondItem::RefreshButtons() {
    const StoreDataHelper::Offer offer = ShowPriceButton();
    // An offer for an ad leaves the cost text as it was.
    if (offer && offer->costtype() != StoreCost_Ad)
        SetText(_costText, StoreOfferView::PriceText(*offer));
}

const char* UIStoreSectionDiamondItem::AdPlacementName() const {
    return AdPlacement::StoreDiamonds;
}

void UIStoreSectionDiamondItem::OnClickNor() {
    const StoreDataHelper::Offer offer = _data.Get();
    // A tap is dropped without a sound unless the offer costs money.
    if (!offer || offer->costtype() != StoreCost_Money)
        return;
    SoundHelper::PlayIconClick();
    Buy();
}

void UIStoreSectionDiamond::RefreshAllItem() {
    RefreshOffers([this](int slotId) { OnBuyDiamond(slotId); });
}

void UIStoreSectionDiamond::OnBuyDiamond(int slotId) {
    StoreOfferView::Buy(*this, slotId);
}

REGISTER_COMPONENT(UIStoreSectionDiamondItem);
REGISTER_COMPONENT(UIStoreSectionDiamond);

} // namespace GameLogic

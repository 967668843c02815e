#include "GameLogic/Store/Item/UIStoreSectionDiamond.h"

#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Store/Base/StoreViewParts.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbStoreItem.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

#include <fmt/format.h>

namespace GameLogic {

using namespace StoreViewParts;

void UIStoreSectionDiamondItem::Describe(Fields& fields) {
    fields("norBtn", _norBtn)("adBtn", _adBtn)("norBtnObj", _norBtnObj)("adBtnObj", _adBtnObj)("cdBtnObj", _cdBtnObj);
    fields("cdBtnGray", _cdBtnGray)("cutOffObj", _cutOffObj)("cutOffText", _cutOffText)("iconImg", _iconImg);
    fields("rCntText", _rCntText)("oriCntRootObj", _oriCntRootObj)("rOriCntText", _rOriCntText);
    fields("costText", _costText)("cdText", _cdText);
}

void UIStoreSectionDiamondItem::BindButtons() {
    Bind(_norBtn, this, &UIStoreSectionDiamondItem::OnClickPay);
    Bind(_adBtn, this, &UIStoreSectionDiamondItem::OnClickAd);
}

void UIStoreSectionDiamondItem::RefreshView() {
    const StoreDataHelper::Offer offer = _data.Get();
    if (!offer)
        return;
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
    const StoreDataHelper::Offer offer = ShowPriceButton({_norBtnObj, _adBtnObj, _cdBtnObj, _cdBtnGray});
    if (offer && offer->costtype() != StoreCost_Ad)
        SetText(_costText, StoreOfferView::PriceText(*offer));
}

void UIStoreSectionDiamondItem::OnClickAd() {
    WatchAdToBuy(AdPlacement::StoreDiamonds);
}

void UIStoreSectionDiamondItem::OnClickPay() {
    const StoreDataHelper::Offer offer = _data.Get();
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

/*
 * Fills a pack's view from its offer and the matching store item row, and hands clicks to the
 * handler given by the owner. SetDataProvider stores the offer and the handler before it
 * refreshes, since the refresh reads the offer back from the slot. RefreshBox is the step that the
 * no-ads pack replaces, so the name, discount, price and rewards are filled by one shared path.
 */
#include "GameLogic/Store/Bundle/UIStoreBundleDailyPack.h"

#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Store/Base/StoreViewParts.h"
#include "GameLogic/Store/Bundle/BundleParts.h"
#include "GameLogic/Store/Bundle/UIGiftRewardGird.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/GenConfig/TbStoreItem.h"
#include "Platform/Ui/Image.h"

#include <fmt/format.h>

namespace GameLogic {

using namespace StoreViewParts;

void UIStoreBundleDailyPack::Describe(Fields& fields) {
    fields("payBtn", _payBtn)("rewardUi", _rewardUi)("discountText", _discountText)("nameText", _nameText);
    fields("priceText", _priceText)("boxIconImg", _boxIconImg)("boxNameText", _boxNameText);
    fields("boxCurrencyImg", _boxCurrencyImg);
}

void UIStoreBundleDailyPack::SetDataProvider(StoreDataHelper::Offer offer, BuyHandler onBuyDiamond) {
    Bind(_payBtn, this, &UIStoreBundleDailyPack::OnClickPay);
    _data = StoreOfferView::OfferSlot(offer);
    _onBuyDiamond = std::move(onBuyDiamond);
    RefreshView();
}

bool UIStoreBundleDailyPack::RefreshView() {
    const StoreDataHelper::Offer offer = _data.Get();
    const DRStoreItem* row = offer ? BundleParts::RowOf(*offer) : nullptr;
    // The row is checked before anything is drawn, so a pack without one is never left half
    // updated.
    if (!row)
        return false;
    RefreshBox(*offer, *row);
    // The flag has no effect here, as the grid shows the goods either way.
    if (_rewardUi)
        _rewardUi->SetDataProvider(&offer->reward(), false);
    SetKey(_nameText, row->LocalName);
    SetText(_discountText, row->CutOffText);
    // The parent is switched rather than the text, so whatever surrounds the discount goes with
    // it. The text therefore needs a parent node.
    if (_discountText)
        _discountText->GetNode().Parent()->SetActive(!row->CutOffText.empty());
    SetText(_priceText, StoreOfferView::PriceText(*offer));
    return true;
}

void UIStoreBundleDailyPack::RefreshBox(const StoreItemInfo& offer, const DRStoreItem& row) {
    if (_boxIconImg)
        _boxIconImg->SetSprite(ResourceHelper::LoadOtherSprite(row.Icon));
    const PlayerCounter& counter = offer.reward().counter();
    // The amount and the icon below must agree on the currency: 500 coins and 20 diamonds give
    // "+500" with the coin icon. Equal amounts take the diamond icon.
    SetText(_boxNameText, fmt::format("+{}", std::max(counter.coin(), counter.diamond())));
    if (_boxCurrencyImg)
        _boxCurrencyImg->SetSprite(ResourceHelper::GetRewardSprite(
            counter.coin() > counter.diamond() ? RewardType::Coin : RewardType::Diamond, 0));
}

void UIStoreBundleDailyPack::OnClickPay() {
    const StoreDataHelper::Offer offer = _data.Get();
    // Whatever its name suggests, the handler is called for money offers only; a click on an offer
    // with another cost type does nothing.
    if (!offer || offer->costtype() != StoreCost_Money)
        return;
    SoundHelper::PlayIconClick();
    if (_onBuyDiamond)
        _onBuyDiamond(offer->slotid());
}

void UIStoreNoAds::Describe(Fields& fields) {
    UIStoreBundleDailyPack::Describe(fields);
    fields("coinNumTxt", _coinNumTxt);
}

void UIStoreNoAds::RefreshBox(const StoreItemInfo& offer, const DRStoreItem&) {
    // Without coins the text keeps what it showed before.
    if (const int coins = offer.reward().counter().coin(); coins > 0)
        SetText(_coinNumTxt, fmt::format("+{}", coins));
}

REGISTER_COMPONENT(UIStoreBundleDailyPack);
REGISTER_COMPONENT(UIStoreNoAds);

} // namespace GameLogic

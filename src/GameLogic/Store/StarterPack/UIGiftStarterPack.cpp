/*
 * Shows the starter pack and sells it through StoreOfferView. Opening records the showing, saves
 * the time and fills the view once; after that a one-second timer updates only the countdown. The
 * pack is found from a fixed item id, whose table row gives the product key that leads to the
 * store's current offer. That offer is looked up again for each use and not kept, because it
 * points into the cached store.
 */
#include "GameLogic/Store/StarterPack/UIGiftStarterPack.h"

#include "GameBase/Utils.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Store/Base/StoreOfferView.h"
#include "GameLogic/Store/Base/StoreViewParts.h"
#include "GameLogic/Store/OfferDataHelpers.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbStoreItem.h"
#include "Platform/Ui/Text.h"

#include <fmt/format.h>

namespace GameLogic {
namespace {

constexpr float TickSeconds = 1;

const DRStoreItem* ItemRow(int itemId) {
    return TableMgr::Table().TbStoreItem().GetOrDefault(itemId);
}

} // namespace

void UIGiftStarterPack::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("txtOldPrice", _txtOldPrice)("txtNewPrice", _txtNewPrice)("txtRewardCoin", _txtRewardCoin);
    fields("rewardItems", _rewardItems)("avaiableTxt", _avaiableTxt)("timeTxt", _timeTxt);
    fields("discoundTxt", _discoundTxt);
    fields.Method("OnClickClose", this, &UIGiftStarterPack::OnClickClose);
    fields.Method("OnClickBuy", this, &UIGiftStarterPack::OnClickBuy);
}

void UIGiftStarterPack::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    // Opening data that holds no bool gives null and counts as opened by the player.
    const bool* autoOpen = DataAs<bool>(userData);
    *_bIsAutoOpen = autoOpen && *autoOpen;
    VemtRecord::Record_packpage_show("UIGiftStarterPack", *_bIsAutoOpen);
    // Saved however the dialog was opened, so a visit by the player also uses up the automatic
    // opening for that day.
    GiftDataHelper::SaveOpenUIStarterPackTime(Utils::GetServerSeconds());
    RefreshView();
    UiAttachTimer(
        _timeDownTimer, TickSeconds, [this] { OnTimeDownTick(); }, {}, true);
}

void UIGiftStarterPack::RefreshView() {
    // The pack can be bought once, so the text counts 0 or 1 out of 1.
    const int bought = GiftDataHelper::IsFinishGiftStarterPack() ? 1 : 0;
    StoreViewParts::SetText(_avaiableTxt, LocalizationSet::FormatStringByKey("shop_bundle_info1", bought, 1));
    const DRStoreItem* row = ItemRow(_storeItemId);
    // The former price is not kept anywhere; the discount tag says what the pack saves.
    StoreViewParts::Show(_txtOldPrice ? _txtOldPrice->GetNode().Parent() : Ref<Node>(), false);
    if (!row)
        return;
    // The tag belongs to the pack, so it shows also while the store has no offer for it.
    StoreViewParts::SetText(_discoundTxt, row->CutOffText);
    // The parent is switched, not just the text, so an empty discount leaves no bare tag behind.
    if (_discoundTxt)
        _discoundTxt->GetNode().Parent()->SetActive(!row->CutOffText.empty());
    // Without an offer the price, diamonds and goods stay as they were; only the parts set above
    // are updated.
    const StoreDataHelper::Offer offer = StoreOfferView::OfferOfSku(row->ProductKey);
    if (!offer)
        return;
    StoreViewParts::SetText(_txtNewPrice, StoreOfferView::PriceText(*offer));
    // Despite the field's name this is the diamond count: 500 reads as "+500".
    StoreViewParts::SetText(_txtRewardCoin, fmt::format("+{}", offer->reward().counter().diamond()));
    StoreOfferView::FillGoodsSlots(_rewardItems, offer->reward());
}

void UIGiftStarterPack::OnTimeDownTick() {
    // A closed pack also gives 0, so it shows the same finished text as one whose time has run
    // out. The dialog itself stays open.
    const int64_t seconds = GiftDataHelper::GetGiftStarterPackRemainSecond();
    StoreViewParts::SetText(_timeTxt, seconds < 1 ? LocalizationSet::FormatStringByKey("comm_finish")
                                                  : Utils::FormatSeconds(seconds, true));
}

void UIGiftStarterPack::OnClickClose() {
    SoundHelper::PlayIconClick();
    Close();
}

void UIGiftStarterPack::OnClickBuy() {
    SoundHelper::PlayIconClick();
    const DRStoreItem* row = ItemRow(_storeItemId);
    // With no row or no offer the click only makes its sound.
    if (const StoreDataHelper::Offer offer = row ? StoreOfferView::OfferOfSku(row->ProductKey) : nullptr)
        StoreOfferView::Buy(*this, offer->slotid());
}

REGISTER_COMPONENT(UIGiftStarterPack);

} // namespace GameLogic

/*
 * Sells the daily goods and lets the player renew the list by watching an ad. Each tile shows a
 * sold-out, free or priced button according to its record, and its purchase goes through
 * OnBuyDailyItem. A renewal runs from OnClickRefresh through the ad to SendRefreshMessage, and the
 * server's answer reaches OnRefreshReply, which redraws everything. OnEnter ties the reply handler
 * to _entered and OnExit cancels it.
 */
#include "GameLogic/Store/Item/UIStoreSectionDaily.h"

#include "GameBase/Utils.h"
#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Framework/Forms/UGuiForm.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Store/Base/StoreViewParts.h"
#include "GameLogic/Store/Item/ItemSectionParts.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

using namespace StoreViewParts;

void UIStoreSectionDailyItem::Describe(Fields& fields) {
    fields("infoBtn", _infoBtn)("norBtn", _norBtn)("freeBtn", _freeBtn)("norBtnObj", _norBtnObj);
    fields("freeBtnObj", _freeBtnObj)("soldOutBtnObj", _soldOutBtnObj)("soldOutBtnGray", _soldOutBtnGray);
    // The base's count text is not named here, so the reward cell is set up with an icon only, and
    // leftText carries the remaining number.
    fields("iconImg", _iconImg)("leftText", _leftText)("costText", _costText);
}

void UIStoreSectionDailyItem::BindButtons() {
    if (_infoBtn)
        _infoBtn->onClick.DisconnectAll();
    Bind(_norBtn, this, &UIStoreSectionDailyItem::OnClickCost);
    Bind(_freeBtn, this, &UIStoreSectionDailyItem::OnClickFree);
}

void UIStoreSectionDailyItem::RefreshView() {
    if (const StoreDataHelper::Offer offer = _data.Get()) {
        // Three left gives the "shop_left" text with 3. At zero the text is blank, since the
        // sold-out button already tells the player.
        SetText(_leftText,
                offer->leftnum() < 1 ? "" : LocalizationSet::FormatStringByKey("shop_left", offer->leftnum()));
        // Only the first goods entry is drawn. The list is tested first because goods(0) on an
        // empty one is out of range; key and count then fall back to 0.
        const bool hasGoods = !offer->reward().goods().empty();
        RewardCell().SetDataProvider(RewardType::Goods, hasGoods ? offer->reward().goods(0).key() : 0,
                                     hasGoods ? offer->reward().goods(0).value() : 0);
    }
    RefreshButtons();
}

void UIStoreSectionDailyItem::RefreshButtons() {
    Show(_norBtnObj, false);
    Show(_freeBtnObj, false);
    Show(_soldOutBtnObj, false);
    const StoreDataHelper::Offer offer = _data.Get();
    if (!offer)
        return;
    // Stock is tested before price, so a free offer with none left shows as sold out and not as
    // free.
    if (offer->leftnum() < 1) {
        Show(_soldOutBtnObj, true);
        return Gray(_soldOutBtnGray);
    }
    if (offer->costtype() == StoreCost_Free)
        return Show(_freeBtnObj, true);
    SetText(_costText, std::to_string(offer->costcnt()));
    Show(_norBtnObj, true);
}

void UIStoreSectionDailyItem::Dispose() {
    RewardCell().Dispose();
    UIStoreOfferItemBase::Dispose();
}

void UIStoreSectionDailyItem::OnClickFree() {
    const StoreDataHelper::Offer offer = _data.Get();
    // The record is looked up again at the click, so the cost type is tested on its current state,
    // not on what was drawn.
    if (!offer || offer->costtype() != StoreCost_Free)
        return;
    SoundHelper::PlayIconClick();
    Buy();
}

void UIStoreSectionDaily::Describe(Fields& fields) {
    UIStoreItemSection::Describe(fields);
    fields("resetTimeDownText", _resetTimeDownText)("refreshBtn", _refreshBtn)("refreshBtnObj", _refreshBtnObj);
    fields("refreshTimeDownObj", _refreshTimeDownObj)("refreshTimeDownGray", _refreshTimeDownGray);
    fields("refreshTimeDownText", _refreshTimeDownText);
}

void UIStoreSectionDaily::OnEnter() {
    Bind(_refreshBtn, this, &UIStoreSectionDaily::OnClickRefresh);
    RefreshAllItem();
    _cacheCostDiamond = 0;
    NetworkManager::AddEvent(CMD_StoreDailyItemRefresh, _entered,
                             [this](const S2C_StoreDailyItemRefresh& reply) { OnRefreshReply(reply); });
    GetNode().SetActive(StoreDataHelper::IsDailyItemSectionEnable());
}

void UIStoreSectionDaily::OnExit() {
    // Covers both users of _entered: the reply handler and the callback of a refresh ad.
    _entered.Cancel();
    _cacheCostDiamond = 0;
}

void UIStoreSectionDaily::RefreshAllItem() {
    RefreshRefreshButton();
    RefreshOffers([this](int slotId) { OnBuyDailyItem(slotId); });
}

void UIStoreSectionDaily::RefreshRefreshButton() {
    _isCanTickRefreshTime = false;
    Show(_refreshBtnObj, false);
    Show(_refreshTimeDownObj, false);
    Gray(_refreshTimeDownGray);
    // With the next refresh at 5000, second 4999 still shows the countdown and second 5000 shows
    // the button.
    if (Utils::GetServerSeconds() < StoreDataHelper::GetDailyItemNextRefreshTimeStamp()) {
        Show(_refreshTimeDownObj, true);
        _isCanTickRefreshTime = true;
    } else {
        Show(_refreshBtnObj, true);
    }
}

void UIStoreSectionDaily::OnTimeDownTick() {
    UIStoreItemSection::OnTimeDownTick();
    // Written before the early return below, so the reset clock keeps moving when no refresh
    // countdown runs.
    SetText(_resetTimeDownText, UntilMidnight());
    if (!_isCanTickRefreshTime)
        return;
    // The target time is read anew on each tick instead of being stored, so a changed timestamp
    // takes effect at the next one.
    const int64_t left =
        std::max<int64_t>(StoreDataHelper::GetDailyItemNextRefreshTimeStamp() - Utils::GetServerSeconds(), 0);
    SetText(_refreshTimeDownText, Utils::FormatSeconds(left));
    // At zero the server clock has reached the timestamp, so this call swaps in the button and
    // clears the flag, which ends the countdown.
    if (left < 1)
        RefreshRefreshButton();
}

void UIStoreSectionDaily::OnClickRefresh() {
    SoundHelper::PlayIconClick();
    AdManager::Instance().ShowRewardedAd(_entered, AdPlacement::StoreDailyRefresh, [this] { SendRefreshMessage(); });
}

void UIStoreSectionDaily::SendRefreshMessage() {
    C2S_StoreDailyItemRefresh request;
    request.set_param(1);
    // Paid for with an ad, so a claim: one that could not be saved says so.
    if (NetworkManager::SendClaim(UGuiForm::OpeningOf(*this), CMD_StoreDailyItemRefresh, request))
        StoreDataHelper::ShowStoreLoading();
}

void UIStoreSectionDaily::OnRefreshReply(const S2C_StoreDailyItemRefresh& reply) {
    // Closed before the error code is looked at, so a refused refresh also frees the screen. The
    // tiles are then left as they were.
    UiMgr::CloseLoading();
    if (reply.errcode() == 0)
        RefreshAllItem();
}

void UIStoreSectionDaily::OnBuyDailyItem(int slotId) {
    // The field passed here is the one FireRecord uses when the purchase is answered. OnEnter and
    // OnExit set it to zero, so an amount from an earlier visit is not carried into the next.
    ItemSectionParts::SendBuy(*this, slotId, _cacheCostDiamond);
}

void UIStoreSectionDaily::FireRecord(const S2C_StoreBuy& resp) {
    ItemSectionParts::RecordDiamondsSpent(_cacheCostDiamond, resp, _sectionName, "store_usegem_flashsale");
}

REGISTER_COMPONENT(UIStoreSectionDailyItem);
REGISTER_COMPONENT(UIStoreSectionDaily);

} // namespace GameLogic

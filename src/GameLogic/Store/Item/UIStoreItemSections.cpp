/*
 * Shows store offers as single items and turns taps on them into purchases. A section gives view i
 * the i-th offer and a callback; the view picks the button to show from stock, cost type and
 * countdown, and a tap or a finished ad calls back with the offer's slot, which the section then
 * buys. Ticks travel the other way, from section to views, and a view whose countdown ends chooses
 * its buttons again. The lives and daily sections also note the diamond price when they send a
 * request and record it when FireRecord gets the reply.
 */
#include "GameLogic/Store/Item/UIStoreItemSections.h"

#include "GameBase/Utils.h"
#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Framework/Widgets/UIGray.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Store/Base/StoreViewParts.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbStoreItem.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

using namespace StoreViewParts;

// Sets the gray state and never lifts it; the views switch between whole button nodes instead of
// recolouring one.
void Gray(const Ref<UIGrayGroup>& group) {
    if (group)
        group->SetGray(true);
}

// Held at 0, so a clock that has just passed the end of the day gives no negative time.
std::string UntilMidnight() {
    return Utils::FormatSeconds(std::max<int64_t>(Utils::GetUnixTodayEndTimeStamp() - Utils::GetServerSeconds(), 0));
}

} // namespace

// UIStoreOfferItemBase

void UIStoreOfferItemBase::SetDataProvider(StoreDataHelper::Offer offer, StoreBuyHandler onBuy) {
    // Runs again at every refresh of the section, so one view may pass from offer to offer. The
    // data and the callback must be in place before RefreshView, which reads the offer through
    // _data.
    BindButtons();
    _data = StoreOfferView::OfferSlot(offer);
    _onBuy = std::move(onBuy);
    RefreshView();
}

// The default format; the free diamond view overrides it with its own, and the shared tick below
// uses whichever applies.
std::string UIStoreOfferItemBase::CountdownText(int64_t seconds) const {
    return Utils::FormatSeconds(seconds, true);
}

// Keeps the end as a server time, so each tick works out what is left from the clock and a late
// tick causes no drift. An end of 0 or less means there is nothing to wait for.
bool UIStoreOfferItemBase::StartCountdown(const StoreItemInfo& offer) {
    _cdEnd = StoreOfferView::CountdownEnd(offer, Utils::GetServerSeconds());
    _isCdCanTick = _cdEnd > 0;
    return _isCdCanTick;
}

void UIStoreOfferItemBase::OnTimeDownTick() {
    if (!_isCdCanTick)
        return;
    // With the end at 500, a tick at 497 shows 3 seconds; one at 500 or later shows 0 and has the
    // buttons chosen again.
    const int64_t left = std::max<int64_t>(0, _cdEnd - Utils::GetServerSeconds());
    SetText(_cdText, CountdownText(left));
    if (left < 1)
        RefreshButtons();
}

// Asks _data at the moment of buying, because after an ad this runs well after the tap. Without an
// offer or a callback nothing is bought.
void UIStoreOfferItemBase::Buy() const {
    if (const StoreDataHelper::Offer offer = _data.Get(); offer && _onBuy)
        _onBuy(offer->slotid());
}

// Handles diamond offers only; any other cost type returns before the click sound.
void UIStoreOfferItemBase::OnClickCost() {
    const StoreDataHelper::Offer offer = _data.Get();
    if (!offer || offer->costtype() != StoreCost_Diamond)
        return;
    SoundHelper::PlayIconClick();
    // The request goes out only when the diamonds suffice.
    if (StoreDataHelper::IsCostDiamondEnough(offer->costcnt()))
        Buy();
}

// Returns the offer only when a price button is on show. Null means no offer or a running
// countdown, and in both cases the caller has no price to write.
StoreDataHelper::Offer UIStoreOfferItemBase::ShowPriceButton(const PriceButtons& buttons) {
    // Cleared before the offer is looked up; otherwise a view that has lost its offer would go on
    // ticking towards the old end.
    _isCdCanTick = false;
    // All three nodes are hidden first, so at most one is visible whichever way the method leaves.
    Show(buttons.norBtnObj, false);
    Show(buttons.adBtnObj, false);
    Show(buttons.cdBtnObj, false);
    Gray(buttons.cdBtnGray);
    const StoreDataHelper::Offer offer = _data.Get();
    if (!offer)
        return nullptr;
    if (StartCountdown(*offer)) {
        Show(buttons.cdBtnObj, true);
        return nullptr;
    }
    // Ads have their own button; every other cost type shares the normal one.
    Show(offer->costtype() == StoreCost_Ad ? buttons.adBtnObj : buttons.norBtnObj, true);
    return offer;
}

// UIStoreSectionDiamondItem

void UIStoreSectionDiamondItem::Describe(Fields& fields) {
    fields("norBtn", _norBtn)("adBtn", _adBtn)("norBtnObj", _norBtnObj)("adBtnObj", _adBtnObj)("cdBtnObj", _cdBtnObj);
    fields("cdBtnGray", _cdBtnGray)("cutOffObj", _cutOffObj)("cutOffText", _cutOffText)("rewardCell", _rewardCell);
    fields("oriCntRootObj", _oriCntRootObj)("rOriCntText", _rOriCntText);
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
    // What the offer really gives, while the count below is what the configuration row lists. With
    // 200 given and 100 listed, the cell shows 200 and "+100" appears beside it; when they are
    // equal the listed count is hidden.
    const int gained = offer->reward().counter().diamond();
    const DRStoreItem* row = TableMgr::Table().TbStoreItem().GetOrDefault(offer->itemid());
    const int listed = row ? row->RewardCounter.Diamond : 0;
    const std::string cutOff = row ? row->CutOffText : "";
    if (_rewardCell)
        _rewardCell->SetCount(gained, true);
    SetText(_rOriCntText, fmt::format("+{}", listed));
    Show(_oriCntRootObj, gained != listed);
    // The tag is shown only with a text, so an empty one leaves no bare badge.
    Show(_cutOffObj, !cutOff.empty());
    if (!cutOff.empty())
        SetText(_cutOffText, cutOff);
    RefreshButtons();
}

void UIStoreSectionDiamondItem::RefreshButtons() {
    const StoreDataHelper::Offer offer = ShowPriceButton({_norBtnObj, _adBtnObj, _cdBtnObj, _cdBtnGray});
    // An ad offer has no price to write, and null already covers the countdown.
    if (offer && offer->costtype() != StoreCost_Ad)
        SetText(_costText, StoreOfferView::PriceText(*offer));
}

void UIStoreSectionDiamondItem::OnClickAd() {
    // While a purchase of this slot is under way another ad is refused, so the player does not
    // watch one for a request already sent.
    if (!_data.Get() || StoreOfferView::IsBuying(_data.SlotId()))
        return;
    SoundHelper::PlayIconClick();
    // The purchase starts from the ad's callback, not from the tap.
    AdManager::Instance().ShowRewardedAd(_ad, AdPlacement::StoreDiamonds, [this] { Buy(); });
}

void UIStoreSectionDiamondItem::OnClickPay() {
    const StoreDataHelper::Offer offer = _data.Get();
    // The normal button of this view sells for money only; other cost types are ignored without a
    // sound.
    if (!offer || offer->costtype() != StoreCost_Money)
        return;
    SoundHelper::PlayIconClick();
    Buy();
}

// UIStoreSectionLiveItem

void UIStoreSectionLiveItem::Describe(Fields& fields) {
    fields("norBtn", _norBtn)("adBtn", _adBtn)("norBtnObj", _norBtnObj)("adBtnObj", _adBtnObj)("cdBtnObj", _cdBtnObj);
    fields("cdBtnGray", _cdBtnGray)("rewardCell", _rewardCell)("costText", _costText);
    fields("adTimesText", _adTimesText)("cdText", _cdText);
}

void UIStoreSectionLiveItem::BindButtons() {
    // Unlike the diamond view, the normal button here takes diamonds, through the base's
    // OnClickCost.
    Bind(_norBtn, this, &UIStoreSectionLiveItem::OnClickCost);
    Bind(_adBtn, this, &UIStoreSectionLiveItem::OnClickAd);
}

void UIStoreSectionLiveItem::RefreshView() {
    const StoreDataHelper::Offer offer = _data.Get();
    if (!offer)
        return;
    // Lives come as a counter or as the first goods reward. A counter of 0 with goods of value 30
    // shows "X30"; with neither it shows "X0".
    int lives = offer->reward().counter().live();
    if (lives <= 0)
        lives = offer->reward().goods().empty() ? 0 : offer->reward().goods(0).value();
    if (_rewardCell)
        _rewardCell->SetCountStr(fmt::format("X{}", lives));
    RefreshButtons();
}

void UIStoreSectionLiveItem::RefreshButtons() {
    const StoreDataHelper::Offer offer = ShowPriceButton({_norBtnObj, _adBtnObj, _cdBtnObj, _cdBtnGray});
    if (!offer)
        return;
    // An ad offer shows its remaining views, for example "(2/5)", in place of a price.
    if (offer->costtype() == StoreCost_Ad)
        SetText(_adTimesText, fmt::format("({}/{})", offer->leftnum(), offer->totalnum()));
    else
        SetText(_costText, std::to_string(offer->costcnt()));
}

void UIStoreSectionLiveItem::OnClickAd() {
    if (!_data.Get() || StoreOfferView::IsBuying(_data.SlotId()))
        return;
    SoundHelper::PlayIconClick();
    AdManager::Instance().ShowRewardedAd(_ad, AdPlacement::StoreLives, [this] { Buy(); });
}

// UIStoreSectionDailyItem

void UIStoreSectionDailyItem::Describe(Fields& fields) {
    fields("infoBtn", _infoBtn)("norBtn", _norBtn)("freeBtn", _freeBtn)("norBtnObj", _norBtnObj);
    fields("freeBtnObj", _freeBtnObj)("soldOutBtnObj", _soldOutBtnObj)("soldOutBtnGray", _soldOutBtnGray);
    fields("rewardCell", _rewardCell)("leftText", _leftText)("costText", _costText);
}

void UIStoreSectionDailyItem::BindButtons() {
    if (_infoBtn)
        _infoBtn->onClick.DisconnectAll();
    Bind(_norBtn, this, &UIStoreSectionDailyItem::OnClickCost);
    Bind(_freeBtn, this, &UIStoreSectionDailyItem::OnClickFree);
}

void UIStoreSectionDailyItem::RefreshView() {
    if (const StoreDataHelper::Offer offer = _data.Get()) {
        // Once the stock is gone the text is emptied, since the sold-out node then says so.
        SetText(_leftText,
                offer->leftnum() < 1 ? "" : LocalizationSet::FormatStringByKey("shop_left", offer->leftnum()));
        const bool hasGoods = !offer->reward().goods().empty();
        // An offer without goods sets id 0 and count 0, which replaces what the cell held for an
        // earlier offer.
        if (_rewardCell)
            _rewardCell->SetDataProvider(RewardType::Goods, hasGoods ? offer->reward().goods(0).key() : 0,
                                         hasGoods ? offer->reward().goods(0).value() : 0);
    }
    // Runs without an offer too, so that the buttons are then hidden.
    RefreshButtons();
}

void UIStoreSectionDailyItem::RefreshButtons() {
    Show(_norBtnObj, false);
    Show(_freeBtnObj, false);
    Show(_soldOutBtnObj, false);
    const StoreDataHelper::Offer offer = _data.Get();
    if (!offer)
        return;
    // Stock is checked before the cost type: a free offer with none left shows as sold out, not as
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
    if (_rewardCell)
        _rewardCell->Dispose();
    UIStoreOfferItemBase::Dispose();
}

void UIStoreSectionDailyItem::OnClickFree() {
    const StoreDataHelper::Offer offer = _data.Get();
    // The cost type is checked at the tap, so an offer that has stopped being free is not bought
    // through this button.
    if (!offer || offer->costtype() != StoreCost_Free)
        return;
    SoundHelper::PlayIconClick();
    Buy();
}

// UIStoreFreeDiamond

void UIStoreFreeDiamond::Describe(Fields& fields) {
    fields("freeBtn", _freeBtn)("freeBtnObj", _freeBtnObj)("uiGrayGroup", _uiGrayGroup)("timeDownObj", _timeDownObj);
    // The countdown text is bound to the base's _cdText, so the shared OnTimeDownTick writes it
    // without code of its own here.
    fields("timeDownText", _cdText)("adImgObj", _adImgObj)("leftCountTxt", _leftCountTxt)("nameTxt", _nameTxt);
}

void UIStoreFreeDiamond::BindButtons() {
    Bind(_freeBtn, this, &UIStoreFreeDiamond::OnClickFree);
}

std::string UIStoreFreeDiamond::CountdownText(int64_t seconds) const {
    return Utils::FormatSecondsHms(seconds);
}

void UIStoreFreeDiamond::RefreshView() {
    // Everything is reset before the offer is looked up: without one, neither the button nor the
    // countdown shows and no tick writes.
    _isCdCanTick = false;
    Gray(_uiGrayGroup);
    Show(_freeBtnObj, false);
    Show(_timeDownObj, false);
    const StoreDataHelper::Offer offer = _data.Get();
    if (!offer)
        return;
    Show(_adImgObj, offer->costtype() == StoreCost_Ad);
    SetText(_leftCountTxt, fmt::format("{}/{}", offer->leftnum(), offer->totalnum()));
    // The countdown takes the button's place while it runs, so exactly one of the two is shown.
    Show(StartCountdown(*offer) ? _timeDownObj : _freeBtnObj, true);
    SetKey(_nameTxt, "comm_ads");
}

void UIStoreFreeDiamond::OnClickFree() {
    const StoreDataHelper::Offer offer = _data.Get();
    // A second tap before the reply finds the offer as it was: free, where the next one may call for an ad.
    if (!offer || StoreOfferView::IsBuying(offer->slotid()))
        return;
    SoundHelper::PlayIconClick();
    // A free offer is bought at once and an ad offer after its ad; with any other cost type the
    // tap only makes its sound.
    if (offer->costtype() == StoreCost_Free)
        Buy();
    else if (offer->costtype() == StoreCost_Ad)
        AdManager::Instance().ShowRewardedAd(_ad, AdPlacement::StoreFreeDiamonds, [this] { Buy(); });
}

// Sections

template <class View>
void UIStoreItemSection<View>::RefreshOffers(const StoreBuyHandler& onBuy) {
    const std::vector<StoreDataHelper::Offer> offers =
        StoreDataHelper::GetStoreItemInfoByTabSection(_tabName, _sectionName);
    // With four views and three offers, views 0 to 2 are bound and shown and view 3 is hidden.
    // Offers beyond the last view are not bound.
    for (std::size_t i = 0; i < _items.size(); ++i) {
        if (i < offers.size())
            _items[i]->SetDataProvider(offers[i], onBuy);
        _items[i]->GetNode().SetActive(i < offers.size());
    }
    RefreshBodySizeY(static_cast<int>(offers.size()));
}

template <class View>
void UIStoreItemSection<View>::OnTimeDownTick() {
    // Hidden views are ticked as well; one with no countdown running returns at once.
    for (const Ref<View>& item : _items)
        item->OnTimeDownTick();
}

template <class View>
void UIStoreItemSection<View>::Dispose() {
    UIStoreSectionBase::Dispose();
    for (const Ref<View>& item : _items)
        item->Dispose();
}

void UIStoreSectionDiamond::Describe(Fields& fields) {
    UIStoreSectionBase::Describe(fields);
    DescribeItems(fields);
}

void UIStoreSectionDiamond::RefreshAllItem() {
    RefreshOffers([this](int slotId) { OnBuyDiamond(slotId); });
}

// Both the pay button and a finished ad end here.
void UIStoreSectionDiamond::OnBuyDiamond(int slotId) {
    StoreOfferView::Buy(*this, slotId);
}

void UIStoreSectionLive::Describe(Fields& fields) {
    UIStoreSectionBase::Describe(fields);
    DescribeItems(fields);
    fields("resetTimeDownText", _resetTimeDownText);
}

void UIStoreSectionLive::OnEnter() {
    RefreshAllItem();
    // An amount left from an earlier visit is dropped, so a later reply does not record it.
    _cacheCostDiamond = 0;
}

void UIStoreSectionLive::RefreshAllItem() {
    RefreshOffers([this](int slotId) { OnBuyLive(slotId); });
}

void UIStoreSectionLive::OnTimeDownTick() {
    // The views' own countdowns come first, then the section's time to the end of the day.
    UIStoreItemSection::OnTimeDownTick();
    SetText(_resetTimeDownText, UntilMidnight());
}

namespace {

/// The diamonds that a request for the slot will cost, to be recorded once it is bought; 0 for other prices.
int DiamondCostOf(int slotId) {
    // Read before the request is sent, while the offer still has the price the player accepted: a
    // diamond offer at 50 gives 50, an ad offer gives 0.
    const StoreDataHelper::Offer offer = StoreDataHelper::GetStoreItemInfoBySlotId(slotId);
    return offer && offer->costtype() == StoreCost_Diamond ? offer->costcnt() : 0;
}

void RecordDiamondsSpent(int& cached, const S2C_StoreBuy& reply, EStoreSection section, std::string_view buyId) {
    if (cached > 0 && reply.iteminfo().itemsec() == static_cast<int>(section))
        VemtRecord::Record_item_buy_success(buyId, cached);
    // Cleared whether or not it was recorded, so one amount is recorded at most once and does not
    // carry over to another purchase.
    cached = 0;
}

} // namespace

void UIStoreSectionLive::OnBuyLive(int slotId) {
    // Returns before the cache is touched, so an invalid slot does not wipe the amount of a
    // request still awaiting its reply.
    if (slotId <= 0)
        return;
    _cacheCostDiamond = DiamondCostOf(slotId);
    StoreOfferView::SendBuy(*this, slotId);
}

void UIStoreSectionLive::FireRecord(const S2C_StoreBuy& resp) {
    RecordDiamondsSpent(_cacheCostDiamond, resp, _sectionName, "store_usegem_energy");
}

void UIStoreSectionDaily::Describe(Fields& fields) {
    UIStoreSectionBase::Describe(fields);
    fields("resetTimeDownText", _resetTimeDownText)("refreshBtn", _refreshBtn)("refreshBtnObj", _refreshBtnObj);
    fields("refreshTimeDownObj", _refreshTimeDownObj)("refreshTimeDownGray", _refreshTimeDownGray);
    fields("refreshTimeDownText", _refreshTimeDownText);
    DescribeItems(fields);
}

void UIStoreSectionDaily::OnEnter() {
    Bind(_refreshBtn, this, &UIStoreSectionDaily::OnClickRefresh);
    RefreshAllItem();
    _cacheCostDiamond = 0;
    // The reply handler is tied to _entered, which OnExit cancels, so it belongs to one visit and
    // is added anew at each entry.
    NetworkManager::AddEvent(CMD_StoreDailyItemRefresh, _entered,
                             [this](const S2C_StoreDailyItemRefresh& reply) { OnRefreshReply(reply); });
    // Comes after the fill, so the section's offers are bound whether or not it is enabled.
    GetNode().SetActive(StoreDataHelper::IsDailyItemSectionEnable());
}

void UIStoreSectionDaily::OnExit() {
    _entered.Cancel();
    _cacheCostDiamond = 0;
}

void UIStoreSectionDaily::RefreshAllItem() {
    RefreshRefreshButton();
    RefreshOffers([this](int slotId) { OnBuyDailyItem(slotId); });
}

// Shows either the refresh button or the time until it returns. With the next refresh at 1000, the
// clock at 999 gives the countdown and at 1000 the button. The flag tells the tick which of them
// is on show.
void UIStoreSectionDaily::RefreshRefreshButton() {
    _isCanTickRefreshTime = false;
    Show(_refreshBtnObj, false);
    Show(_refreshTimeDownObj, false);
    Gray(_refreshTimeDownGray);
    if (Utils::GetServerSeconds() < StoreDataHelper::GetDailyItemNextRefreshTimeStamp()) {
        Show(_refreshTimeDownObj, true);
        _isCanTickRefreshTime = true;
    } else {
        Show(_refreshBtnObj, true);
    }
}

void UIStoreSectionDaily::OnTimeDownTick() {
    UIStoreItemSection::OnTimeDownTick();
    SetText(_resetTimeDownText, UntilMidnight());
    if (!_isCanTickRefreshTime)
        return;
    const int64_t left =
        std::max<int64_t>(StoreDataHelper::GetDailyItemNextRefreshTimeStamp() - Utils::GetServerSeconds(), 0);
    SetText(_refreshTimeDownText, Utils::FormatSeconds(left));
    // At 0 the next refresh time has been reached, so this call brings the button back and clears
    // the flag, which ends the countdown.
    if (left < 1)
        RefreshRefreshButton();
}

void UIStoreSectionDaily::OnClickRefresh() {
    SoundHelper::PlayIconClick();
    // The refresh is requested from the ad's callback, and the ad is tied to the visit through
    // _entered.
    AdManager::Instance().ShowRewardedAd(_entered, AdPlacement::StoreDailyRefresh, [this] { SendRefreshMessage(); });
}

void UIStoreSectionDaily::SendRefreshMessage() {
    // The loading view stays up until OnRefreshReply closes it.
    StoreDataHelper::ShowStoreLoading();
    C2S_StoreDailyItemRefresh request;
    request.set_param(1);
    NetworkManager::SendMessage(CMD_StoreDailyItemRefresh, request);
}

void UIStoreSectionDaily::OnRefreshReply(const S2C_StoreDailyItemRefresh& reply) {
    // Closed before the error check, so a failed refresh does not leave it up; the offers then
    // stay as they were.
    UiMgr::CloseLoading();
    if (reply.errcode() == 0)
        RefreshAllItem();
}

void UIStoreSectionDaily::OnBuyDailyItem(int slotId) {
    if (slotId <= 0)
        return;
    // Noted here and recorded by FireRecord under the daily section's own id.
    _cacheCostDiamond = DiamondCostOf(slotId);
    StoreOfferView::SendBuy(*this, slotId);
}

void UIStoreSectionDaily::FireRecord(const S2C_StoreBuy& resp) {
    RecordDiamondsSpent(_cacheCostDiamond, resp, _sectionName, "store_usegem_flashsale");
}

void UIStoreSectionFreeDiamond::Describe(Fields& fields) {
    UIStoreSectionBase::Describe(fields);
    DescribeItems(fields);
}

void UIStoreSectionFreeDiamond::RefreshAllItem() {
    // Below the configured level the section hides itself and binds no offers.
    if (!GameData::IsLevelProgressReached(TableConfigHelper::GetStoreFreeDaimondOpenLevel()))
        return GetNode().SetActive(false);
    RefreshOffers([this](int slotId) { OnBuyDiamond(slotId); });
}

void UIStoreSectionFreeDiamond::OnBuyDiamond(int slotId) {
    // A slot whose offer has gone from the store sends nothing. No diamond amount is noted, since
    // this section's views buy only free and ad offers.
    if (slotId > 0 && StoreDataHelper::GetStoreItemInfoBySlotId(slotId))
        StoreOfferView::SendBuy(*this, slotId);
}

REGISTER_COMPONENT(UIStoreSectionDiamondItem);
REGISTER_COMPONENT(UIStoreSectionLiveItem);
REGISTER_COMPONENT(UIStoreSectionDailyItem);
REGISTER_COMPONENT(UIStoreFreeDiamond);
REGISTER_COMPONENT(UIStoreSectionDiamond);
REGISTER_COMPONENT(UIStoreSectionLive);
REGISTER_COMPONENT(UIStoreSectionDaily);
REGISTER_COMPONENT(UIStoreSectionFreeDiamond);

} // namespace GameLogic

/*
 * Fills the store's bundle and pack sections and the views inside them from the current offers.
 * RefreshAllItem is the entry point of a section: it decides which views show, hands each its data
 * and then sets the section's height from what is visible. Views keep their offer in a slot, which
 * ticks and clicks read later, so a view must be refreshed before either means anything. Purchases
 * go out by slot id through StoreOfferView::Buy, directly from a view or by way of the handler
 * that a pack section gives its packs.
 */
#include "GameLogic/Store/Bundle/UIStoreBundleSections.h"

#include "GameBase/Utils.h"
#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Data/GoodsHelper.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Framework/Widgets/UIGray.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Store/Base/StoreViewParts.h"
#include "GameLogic/Store/OfferDataHelpers.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbGameFunc.h"
#include "GameProto/GenConfig/TbStoreItem.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

using namespace StoreViewParts;

void ShowCell(const Ref<UIRewardBase>& cell, bool shown) {
    if (cell)
        cell->GetNode().SetActive(shown);
}

void FillCell(const Ref<UIRewardBase>& cell, const RewardItem& item, std::string count) {
    if (!cell)
        return;
    cell->SetDataProvider(item);
    cell->SetCountStr(std::move(count));
    cell->GetNode().SetActive(true);
}

const DRStoreItem* RowOf(const StoreItemInfo& offer) {
    return TableMgr::Table().TbStoreItem().GetOrDefault(offer.itemid());
}

} // namespace

// UIGiftRewardHorizontal

void UIGiftRewardHorizontal::Describe(Fields& fields) {
    fields("diaItem", _diaItem)("liveItem", _liveItem)("coinItem", _coinItem)("goodsUIs", _goodsUIs);
}

// Works on a fixed set of cells and never creates one, so the layout sets how many goods can show.
void UIGiftRewardHorizontal::RefreshView(const Reward* reward, bool isShowGoodsReward) {
    const PlayerCounter counter = reward ? reward->counter() : PlayerCounter();
    for (const auto& [cell, type, count] : {std::tuple{_coinItem, RewardType::Coin, counter.coin()},
                                            {_liveItem, RewardType::Live, counter.live()},
                                            {_diaItem, RewardType::Diamond, counter.diamond()}}) {
        if (!cell)
            continue;
        // The icon is looked up only for a cell that will be visible; a count of 0 still writes
        // "x0", but the cell is hidden right after.
        if (count >= 1)
            cell->SetIconSprite(ResourceHelper::GetRewardSprite(type, 0));
        cell->SetCountStr(fmt::format("x{}", count));
        ShowCell(cell, count >= 1);
    }
    const std::vector<RewardItem> goods =
        reward ? CounterExtension::ToRewardItemsOnlyGoods(*reward, false) : std::vector<RewardItem>();
    for (std::size_t i = 0; i < _goodsUIs.size(); ++i) {
        if (isShowGoodsReward && i < goods.size())
            FillCell(_goodsUIs[i], goods[i], GoodsHelper::GoodsCountText(goods[i].id, goods[i].cnt, true));
        else
            ShowCell(_goodsUIs[i], false);
    }
}

void UIGiftRewardHorizontal::Dispose() {
    for (const Ref<UIRewardBase>& cell : {_diaItem, _liveItem, _coinItem})
        if (cell)
            cell->Dispose();
    // Goods cells are disposed without a null check, unlike the three currency cells, so the list
    // must have no empty entries.
    for (const Ref<UIRewardBase>& cell : _goodsUIs)
        cell->Dispose();
}

// UIGiftRewardGird

void UIGiftRewardGird::Describe(Fields& fields) {
    fields("goodsUIs", _goodsUIs)("infiniteReward", _infiniteReward);
}

void UIGiftRewardGird::RefreshView(const Reward* reward, bool) {
    // Hiding all goods cells first clears what a longer earlier reward left behind, and makes a
    // null reward show an empty grid.
    for (const Ref<UIRewardBase>& cell : _goodsUIs)
        ShowCell(cell, false);
    if (!reward)
        return;
    std::size_t next = 0;
    for (const RewardItem& item : CounterExtension::ToRewardItemsOnlyGoods(*reward, false)) {
        // Unlimited lives are taken out of the sequence here, so they use up no goods cell.
        if (item.type == RewardType::InfiniteLive)
            FillCell(_infiniteReward, item, GoodsHelper::GoodsCountText(item.id, item.cnt, false));
        else if (next < _goodsUIs.size())
            FillCell(_goodsUIs[next++], item, GoodsHelper::GoodsCountText(item.id, item.cnt, true));
    }
}

void UIGiftRewardGird::Dispose() {
    for (const Ref<UIRewardBase>& cell : _goodsUIs)
        cell->Dispose();
}

// UIStoreBundleBanner

void UIStoreBundleBanner::Describe(Fields& fields) {
    UIStoreBundleBase::Describe(fields);
    fields("checkBtn", _checkBtn)("nameText", _nameText)("timeDownText", _timeDownText);
}

void UIStoreBundleBanner::RefreshView(EGameFuncType funcType) {
    // Stored first because OnClickCheck and the ticks read the function from this member and not
    // from the row.
    _funcType = funcType;
    Bind(_checkBtn, this, &UIStoreBundleBanner::OnClickCheck);
    if (const DRGameFunc* row = GameFuncMgr::GetData(funcType))
        SetKey(_nameText, row->NameLocalId);
}

void UIStoreBundleBanner::OnTimeDownTick() {
    if (_funcType != EGameFuncType::Default)
        SetText(_timeDownText, Utils::FormatSeconds(GameFuncMgr::GetTimeRemainSeconds(_funcType), true));
}

void UIStoreBundleBanner::OnClickCheck() {
    SoundHelper::PlayIconClick();
    GameFuncMgr::TestOpenFunction(_funcType, false);
}

// UIStoreBundleDailyFree

void UIStoreBundleDailyFree::Describe(Fields& fields) {
    UIStoreBundleBase::Describe(fields);
    fields("freeBtn", _freeBtn)("freeBtnObj", _freeBtnObj)("uiGrayGroup", _uiGrayGroup)("timeDownObj", _timeDownObj);
    fields("timeDownText", _timeDownText)("nameText", _nameText)("uiReward", _uiReward);
}

void UIStoreBundleDailyFree::RefreshView() {
    Bind(_freeBtn, this, &UIStoreBundleDailyFree::OnClickFree);
    const StoreDataHelper::Offer offer = StoreDataHelper::GetGiftItemInfoBySection(EStoreSection::GiftDailyFree);
    // Replaced even when there is no offer, so that RefreshButtons below and later clicks work on
    // the present state of the store.
    _data = StoreOfferView::OfferSlot(offer);
    if (offer) {
        if (_uiReward)
            _uiReward->RefreshView(&offer->reward(), true);
        if (const DRStoreItem* row = RowOf(*offer))
            SetKey(_nameText, row->LocalName);
    }
    RefreshButtons();
}

void UIStoreBundleDailyFree::RefreshButtons() {
    if (_uiGrayGroup)
        _uiGrayGroup->SetGray(true);
    // Both nodes are hidden before one is shown, so the button and the countdown are never visible
    // together.
    Show(_freeBtnObj, false);
    Show(_timeDownObj, false);
    const StoreDataHelper::Offer offer = _data.Get();
    // The end is a server time in seconds, the same clock that OnTimeDownTick subtracts; mixing in
    // the device's clock would shift the countdown.
    _cdEnd = offer ? StoreOfferView::CountdownEnd(*offer, Utils::GetServerSeconds()) : 0;
    _isCdCanTick = _cdEnd > 0;
    Show(_isCdCanTick ? _timeDownObj : _freeBtnObj, true);
}

void UIStoreBundleDailyFree::OnTimeDownTick() {
    if (!_isCdCanTick)
        return;
    const int64_t left = std::max<int64_t>(0, _cdEnd - Utils::GetServerSeconds());
    SetText(_timeDownText, Utils::FormatSeconds(left, true));
    // At zero the state is worked out again from the offer in the slot. If CountdownEnd then gives
    // 0, ticking stops and the button comes back.
    if (left < 1)
        RefreshButtons();
}

void UIStoreBundleDailyFree::OnClickFree() {
    const StoreDataHelper::Offer offer = _data.Get();
    if (!offer)
        return;
    SoundHelper::PlayIconClick();
    StoreOfferView::Buy(*this, offer->slotid());
}

void UIStoreBundleDailyFree::Dispose() {
    if (_uiReward)
        _uiReward->Dispose();
}

// UIStoreBundleNewPlayer

void UIStoreBundleNewPlayer::Describe(Fields& fields) {
    UIStoreBundleBase::Describe(fields);
    fields("payBtn", _payBtn)("rewardUi", _rewardUi)("timeDownText", _timeDownText)("discountText", _discountText);
    fields("nameText", _nameText)("priceText", _priceText);
}

void UIStoreBundleNewPlayer::RefreshView() {
    Bind(_payBtn, this, &UIStoreBundleNewPlayer::OnClickPay);
    const StoreDataHelper::Offer offer = StoreDataHelper::GetGiftItemInfoBySection(EStoreSection::GiftNewPlayer);
    _data = StoreOfferView::OfferSlot(offer);
    if (offer) {
        if (_rewardUi)
            _rewardUi->RefreshView(&offer->reward(), true);
        // Name and discount need the row, while rewards and price need only the offer, so a
        // missing row leaves just the first two as they were.
        if (const DRStoreItem* row = RowOf(*offer)) {
            SetKey(_nameText, row->LocalName);
            SetText(_discountText, row->CutOffText);
        }
        SetText(_priceText, StoreOfferView::PriceText(*offer));
    }
    OnTimeDownTick();
}

void UIStoreBundleNewPlayer::OnTimeDownTick() {
    SetText(_timeDownText, Utils::FormatSeconds(GiftDataHelper::GetGiftNewPlayerRemainSecond(), true));
}

void UIStoreBundleNewPlayer::OnClickPay() {
    SoundHelper::PlayIconClick();
    StoreOfferView::Buy(*this, _data.SlotId());
}

void UIStoreBundleNewPlayer::Dispose() {
    if (_rewardUi)
        _rewardUi->Dispose();
}

// UIStoreSectionBundle

void UIStoreSectionBundle::Describe(Fields& fields) {
    UIStoreSectionBase::Describe(fields);
    fields("resetTimeDownText", _resetTimeDownText)("bundleDailyFree", _bundleDailyFree)("bannerLuck", _bannerLuck);
    fields("bannerDaily", _bannerDaily)("bannerEnergy", _bannerEnergy);
}

// Ties each banner view to the function that opens it and the section that holds its offer.
// RefreshAllItem and OnTimeDownTick both loop over this list, so a new banner is added here, with
// the array size raised to match; Dispose lists the views separately.
std::array<UIStoreSectionBundle::Banner, 3> UIStoreSectionBundle::Banners() const {
    return {Banner{_bannerLuck, EGameFuncType::GiftLuck, EStoreSection::GiftLuck},
            Banner{_bannerDaily, EGameFuncType::GiftDaily, EStoreSection::GiftDaily},
            Banner{_bannerEnergy, EGameFuncType::GiftEnergy, EStoreSection::GiftEnergy}};
}

void UIStoreSectionBundle::RefreshAllItem() {
    // The treat always counts towards the height, shown first or last, and it must be present in
    // the layout, as it is used here without a null check.
    _showingBundleTotalHeight = _bundleDailyFree->GetHeight();
    _bundleDailyFree->RefreshView();
    for (const Banner& banner : Banners()) {
        if (!banner.view)
            continue;
        // A banner whose gift has no offer would lead nowhere.
        const bool shown = GameFuncMgr::IsCanShowFunction(banner.type) &&
                           StoreDataHelper::GetGiftItemInfoBySection(banner.offers) != nullptr;
        banner.view->GetNode().SetActive(shown);
        // A hidden banner is neither refreshed nor counted, so the section closes up around the
        // ones that remain.
        if (!shown)
            continue;
        banner.view->RefreshView(banner.type);
        _showingBundleTotalHeight += banner.view->GetHeight();
    }
    const StoreDataHelper::Offer treat = StoreDataHelper::GetGiftItemInfoBySection(EStoreSection::GiftDailyFree);
    Node& dailyFree = _bundleDailyFree->GetNode();
    // A treat that can still be taken comes first among its siblings, a used or missing one last.
    // With 4 children the last index is 4 - 1 = 3.
    dailyFree.SetSiblingIndex(treat && treat->leftnum() > 0 ? 0 : dailyFree.Parent()->ChildCount() - 1);
    if (_bodyRect) {
        // The views differ in height, so they are summed instead of counted as grid rows. With a
        // title of 164, a treat of 300 and two shown banners of 250, the height is 164 + 300 + 500
        // = 964.
        const float height = _titleHeight + _showingBundleTotalHeight;
        _bodyRect->SetSize(Vec2(_bodyRect->Size().x, height));
        // The parent takes the same height as the body, so the space around the section follows
        // when banners come and go.
        if (const Ref<Node> parent = _bodyRect->Parent())
            parent->SetSize(Vec2(parent->Size().x, height));
    }
}

void UIStoreSectionBundle::OnTimeDownTick() {
    _bundleDailyFree->OnTimeDownTick();
    for (const Banner& banner : Banners()) {
        // Ticks skip hidden banners, which RefreshAllItem may not have given a function yet.
        if (banner.view && banner.view->GetNode().ActiveSelf())
            banner.view->OnTimeDownTick();
    }
    // Counts down to the end of the day on the server's clock, and stays at 0 if that moment has
    // passed before the day's end is worked out anew.
    SetText(_resetTimeDownText,
            Utils::FormatSeconds(std::max<int64_t>(Utils::GetUnixTodayEndTimeStamp() - Utils::GetServerSeconds(), 0)));
}

void UIStoreSectionBundle::Dispose() {
    UIStoreSectionBase::Dispose();
    for (const Ref<UIStoreBundleBase>& view : {_bundleDailyFree, _bannerLuck, _bannerDaily, _bannerEnergy})
        if (view)
            view->Dispose();
}

// UIStoreBundleDailyPack and UIStoreNoAds

void UIStoreBundleDailyPack::Describe(Fields& fields) {
    fields("payBtn", _payBtn)("rewardUi", _rewardUi)("discountText", _discountText)("nameText", _nameText);
    fields("priceText", _priceText)("boxIconImg", _boxIconImg)("boxNameText", _boxNameText);
    fields("boxCurrencyImg", _boxCurrencyImg);
}

void UIStoreBundleDailyPack::SetDataProvider(StoreDataHelper::Offer offer, BuyHandler onBuyDiamond) {
    Bind(_payBtn, this, &UIStoreBundleDailyPack::OnClickPay);
    _data = StoreOfferView::OfferSlot(offer);
    // The handler is stored in the view, so whatever it captures must live as long as the view can
    // be clicked.
    _onBuyDiamond = std::move(onBuyDiamond);
    RefreshView();
}

bool UIStoreBundleDailyPack::RefreshView() {
    const StoreDataHelper::Offer offer = _data.Get();
    const DRStoreItem* row = offer ? RowOf(*offer) : nullptr;
    if (!row)
        return false;
    if (_boxIconImg)
        _boxIconImg->SetSprite(ResourceHelper::LoadOtherSprite(row->Icon));
    const PlayerCounter& counter = offer->reward().counter();
    // Shows the larger of the two currencies: 0 coins and 80 diamonds give "+80". A pack with
    // neither shows "+0" with the diamond icon.
    SetText(_boxNameText, fmt::format("+{}", std::max(counter.coin(), counter.diamond())));
    if (_boxCurrencyImg)
        _boxCurrencyImg->SetSprite(ResourceHelper::GetRewardSprite(
            counter.coin() > counter.diamond() ? RewardType::Coin : RewardType::Diamond, 0));
    if (_rewardUi)
        _rewardUi->SetDataProvider(&offer->reward(), false);
    SetKey(_nameText, row->LocalName);
    SetText(_discountText, row->CutOffText);
    // An empty discount switches off the text's parent, and a later offer with a discount switches
    // it on again.
    if (_discountText)
        _discountText->GetNode().Parent()->SetActive(!row->CutOffText.empty());
    SetText(_priceText, StoreOfferView::PriceText(*offer));
    return true;
}

void UIStoreBundleDailyPack::OnClickPay() {
    const StoreDataHelper::Offer offer = _data.Get();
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

bool UIStoreNoAds::RefreshView() {
    const StoreDataHelper::Offer offer = _data.Get();
    const DRStoreItem* row = offer ? RowOf(*offer) : nullptr;
    if (!row)
        return false;
    if (_rewardUi)
        _rewardUi->SetDataProvider(&offer->reward(), false);
    SetKey(_nameText, row->LocalName);
    SetText(_discountText, row->CutOffText);
    if (_discountText)
        _discountText->GetNode().Parent()->SetActive(!row->CutOffText.empty());
    SetText(_priceText, StoreOfferView::PriceText(*offer));
    // Writes the coin amount only when there is one, so a pack without coins does not show "+0".
    if (const int coins = offer->reward().counter().coin(); coins > 0)
        SetText(_coinNumTxt, fmt::format("+{}", coins));
    return true;
}

// The pack sections

template <class View>
void UIStorePackSection<View>::Describe(Fields& fields) {
    UIStoreSectionBase::Describe(fields);
    fields("items", _items);
}

// The body of this template is in a source file, so it can be instantiated only for the view types
// used here; a section elsewhere with another view would not link.
template <class View>
void UIStorePackSection<View>::RefreshOffers(const std::function<bool(const StoreItemInfo&)>& keep) {
    const std::vector<StoreDataHelper::Offer> offers =
        StoreDataHelper::GetStoreItemInfoByTabSection(_tabName, _sectionName);
    // View i stays with offer i; an offer that is not kept hides its view and leaves the others in place. With a
    // filter, the body counts the views shown; without one, every offer.
    int shown = 0;
    for (std::size_t i = 0; i < _items.size(); ++i) {
        // The index test comes first and guards offers[i]. An empty function counts as false, so
        // passing {} keeps every offer.
        const bool show = i < offers.size() && (!keep || keep(*offers[i]));
        if (show) {
            // The handler captures this section, so the section must outlive any click on its
            // packs.
            _items[i]->SetDataProvider(offers[i], [this](int slotId) { OnBuyDiamond(slotId); });
            ++shown;
        }
        _items[i]->GetNode().SetActive(show);
    }
    // This also sets whether the section's node is active. With a filter, 3 offers of which 1 is
    // sold out size the body for 2, and 0 kept offers hide the section.
    RefreshBodySizeY(keep ? shown : static_cast<int>(offers.size()));
}

template <class View>
void UIStorePackSection<View>::Dispose() {
    UIStoreSectionBase::Dispose();
    for (const Ref<View>& item : _items)
        item->Dispose();
}

template <class View>
void UIStorePackSection<View>::OnBuyDiamond(int slotId) {
    // A money offer only says that it cannot be bought here.
    StoreOfferView::Buy(*this, slotId);
}

void UIStoreSectionDailyPack::RefreshAllItem() {
    RefreshOffers({});
}

void UIStoreSectionStarterPack::RefreshAllItem() {
    const bool shown = GiftDataHelper::IsCanShowGiftStarterPack();
    GetNode().SetActive(shown);
    // The order matters: RefreshOffers comes after SetActive and may hide the section again when
    // there are no offers. It is skipped when the gift may not show, because it would switch the
    // node back on.
    if (shown)
        RefreshOffers({});
}

void UIStoreSectionNoAds::RefreshAllItem() {
    const bool shown = GameFuncMgr::IsCanShowFunction(EGameFuncType::GiftNoAd);
    GetNode().SetActive(shown);
    // A pack with nothing left to buy is filtered out, so once all are used up the count is 0 and
    // the section disappears even while the function can be shown.
    if (shown)
        RefreshOffers([](const StoreItemInfo& offer) { return offer.leftnum() > 0; });
}

// Only the concrete views and sections are registered; the pack section template is not, being
// just their shared code.
REGISTER_COMPONENT(UIGiftRewardHorizontal);
REGISTER_COMPONENT(UIGiftRewardGird);
REGISTER_COMPONENT(UIStoreBundleBanner);
REGISTER_COMPONENT(UIStoreBundleDailyFree);
REGISTER_COMPONENT(UIStoreBundleNewPlayer);
REGISTER_COMPONENT(UIStoreSectionBundle);
REGISTER_COMPONENT(UIStoreBundleDailyPack);
REGISTER_COMPONENT(UIStoreNoAds);
REGISTER_COMPONENT(UIStoreSectionDailyPack);
REGISTER_COMPONENT(UIStoreSectionStarterPack);
REGISTER_COMPONENT(UIStoreSectionNoAds);

} // namespace GameLogic

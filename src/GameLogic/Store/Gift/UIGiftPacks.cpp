/*
 * Fills the gift pack popups and turns their buttons into purchases. A product key names a SKU
 * row, the row's StoreId finds the store offer, and the offer gives the slot, price and rewards
 * that a pack shows; a tap buys by the slot kept from the last fill. GiftPackDialog::OnOpen fixes
 * the order of an opening, so whatever a fill reads, such as the hamper's round or the lives text
 * format, must be set before the base OnOpen runs. The lives popup waits for the reply to its own
 * purchase, while the pack lists hand the slot to StoreOfferView.
 */
#include "GameLogic/Store/Gift/UIGiftPacks.h"

#include "GameBase/GameEvent.h"
#include "GameBase/NodeExtension.h"
#include "GameBase/StringUtils.h"
#include "GameBase/Utils.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Framework/Widgets/UIGray.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Store/Base/StoreOfferView.h"
#include "GameLogic/Store/Base/StoreViewParts.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameMain/Constant.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbStoreItem.h"
#include "GameProto/GenConfig/TbStoreSku.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

#include <fmt/format.h>

namespace GameLogic {
namespace {

constexpr float TickSeconds = 1;

// A null row gives a null offer, so callers need one check for both an unknown SKU and an offer
// that the store lacks.
StoreDataHelper::Offer OfferOf(const DRStoreSku* sku) {
    return sku ? StoreDataHelper::GetStoreItemInfoBySlotId(sku->StoreId) : nullptr;
}

// The configuration row behind an offer, used here for its discount text; callers check for null,
// as the table may have no row for the item id.
const DRStoreItem* ItemRow(const StoreItemInfo& offer) {
    return TableMgr::Table().TbStoreItem().GetOrDefault(offer.itemid());
}

/// The offer of a pack's SKU row, with its slot kept and its price shown; without an offer the slot is 0.
StoreDataHelper::Offer ShowPackOffer(const DRStoreSku* sku, int& slotId, const Ref<Text>& price) {
    const StoreDataHelper::Offer offer = OfferOf(sku);
    // Reset even when there is no offer: BuyPack ignores slot 0, so the button cannot buy what an
    // earlier fill had put there.
    slotId = offer ? offer->slotid() : 0;
    if (offer)
        StoreViewParts::SetText(price, StoreOfferView::PriceText(*offer));
    return offer;
}

/// Buys what a pack shows, when it shows an offer.
void BuyPack(const Component& from, int slotId) {
    SoundHelper::PlayIconClick();
    if (slotId > 0)
        StoreOfferView::Buy(from, slotId);
}

/// Former prices are kept nowhere; the discount tag says what a pack saves, so a former price stays hidden.
void HideOldPrice(const Ref<Text>& text) {
    // Hides the parent of the text, so whatever else sits under that node goes with it.
    StoreViewParts::Show(text ? text->GetNode().Parent() : Ref<Node>(), false);
}

/// The SKU row of pack `index`, counted from 1, named by the product keys of the configuration; null for any other
/// index.
const DRStoreSku* SkuAt(std::span<const TableConfigHelper::TextKey> keys, int index) {
    // The keys are functions called at each lookup. With four keys, index 1 calls keys[0], index 4
    // calls keys[3], and 0 or 5 gives null.
    return index >= 1 && index <= std::ssize(keys) ? GiftPackDialog::Sku(keys[index - 1]()) : nullptr;
}

// From 1 second up this is the formatted time; 0 and below give the "comm_finish" text, so a
// negative remainder is never formatted.
std::string Countdown(int64_t seconds) {
    return seconds < 1 ? LocalizationSet::FormatStringByKey("comm_finish") : Utils::FormatSeconds(seconds, true);
}

} // namespace

// ---- What the popups share

void GiftPackDialog::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields.Method("OnClickClose", this, &GiftPackDialog::OnClickClose);
}

void GiftPackDialog::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    // Opening data that holds no bool counts as not automatic. The flag is set first because the
    // record below and the fill, through IsAutoOpen, both read it.
    const bool* autoOpen = DataAs<bool>(userData);
    *_bIsAutoOpen = autoOpen && *autoOpen;
    VemtRecord::Record_packpage_show(_pageName, *_bIsAutoOpen);
    SaveOpenTime();
    RefreshView();
    // Each tick calls the popup's own OnTimeDownTick. The lucky bundle's fill writes no countdown,
    // so its text comes from this timer alone.
    UiAttachTimer(
        _timeDownTimer, TickSeconds, [this] { OnTimeDownTick(); }, {}, true);
}

// Does nothing without a saver; the lives popup passes none and overrides this method.
void GiftPackDialog::SaveOpenTime() {
    if (_saver)
        (*_saver)(Utils::GetServerSeconds());
}

void GiftPackDialog::OnClickClose() {
    SoundHelper::PlayIconClick();
    Close(true);
}

// The field names are fixed tables of four, and the loop stops at the shorter of the tables and
// `packs`. The index counts from 0, so withRewards 3 binds rewardRoot1 to rewardRoot3 and leaves
// the fourth pack's root null, which ShowPack allows for.
void GiftPackDialog::DescribePacks(Fields& fields, std::span<GiftPack> packs, bool withOldPrice, int withRewards) {
    static constexpr const char* Discounts[] = {"txtDiscount1", "txtDiscount2", "txtDiscount3", "txtDiscount4"};
    static constexpr const char* OldPrices[] = {"txtOldPrice1", "txtOldPrice2", "txtOldPrice3", "txtOldPrice4"};
    static constexpr const char* NewPrices[] = {"txtNewPrice1", "txtNewPrice2", "txtNewPrice3", "txtNewPrice4"};
    static constexpr const char* Buttons[] = {"btnBuy1", "btnBuy2", "btnBuy3", "btnBuy4"};
    static constexpr const char* RewardRoots[] = {"rewardRoot1", "rewardRoot2", "rewardRoot3", "rewardRoot4"};
    for (std::size_t i = 0; i < packs.size() && i < std::size(Discounts); ++i) {
        GiftPack& pack = packs[i];
        fields(Discounts[i], pack.txtDiscount);
        if (withOldPrice)
            fields(OldPrices[i], pack.txtOldPrice);
        fields(NewPrices[i], pack.txtNewPrice)(Buttons[i], pack.btnBuy);
        // cmp_less compares the unsigned index with the int by value; a plain < would turn a
        // negative count into a huge one.
        if (std::cmp_less(i, withRewards))
            fields(RewardRoots[i], pack.rewardRoot);
    }
}

// The handler holds a reference to the pack, so the packs must stay at their address as long as
// the connection lives; GiftPackList keeps them in a member array. The slot is read at the tap, so
// one binding serves every later fill.
void GiftPackDialog::BindPacks(std::span<GiftPack> packs) {
    for (GiftPack& pack : packs) {
        if (!pack.btnBuy)
            continue;
        // Without this a second binding would make one tap buy twice.
        pack.btnBuy->onClick.DisconnectAll();
        pack.btnBuy->onClick.Connect(this, [this, &pack] { BuyPack(*this, pack.slotId); });
    }
}

// Without an offer only the former price is hidden and the slot set to 0; the price text and
// reward cells stay as they were.
StoreDataHelper::Offer GiftPackDialog::ShowPack(GiftPack& pack, const DRStoreSku* sku, const TemplateRef& rewardPrefab,
                                                bool withInfo) {
    HideOldPrice(pack.txtOldPrice);
    const StoreDataHelper::Offer offer = ShowPackOffer(sku, pack.slotId, pack.txtNewPrice);
    if (offer && pack.rewardRoot)
        FillRewards(pack.rewardRoot, rewardPrefab, *offer, withInfo);
    return offer;
}

// An empty key, as GetShopId_GiftTravelPack returns for an index outside 1 to 3, gives null
// without a table lookup.
const DRStoreSku* GiftPackDialog::Sku(const std::string& productKey) {
    return productKey.empty() ? nullptr : TableMgr::Table().TbStoreSku().GetOrDefault(productKey);
}

void GiftPackDialog::FillRewards(const Ref<Node>& root, const TemplateRef& prefab, const StoreItemInfo& offer,
                                 bool withInfo) {
    // The old cells go before the prefab is checked, so without a prefab the root ends up empty,
    // and a refill does not add to the cells of the last one.
    NodeExtension::RemoveChildrenImmediate(root);
    if (!prefab)
        return;
    for (const RewardItem& item : CounterExtension::ToRewardItems(offer.reward(), false)) {
        // The prefab must carry a UIRewardBase or a class derived from it, such as
        // GiftNewPlayerReward.
        const Ref<UIRewardBase> cell = prefab.Instantiate(root)->GetComponent<UIRewardBase>();
        cell->SetDataProvider(item.type, item.id, item.cnt);
        if (withInfo)
            cell->SetInfoButton(item.type, item.id);
        // Activated after it is filled, so a prefab kept inactive shows with its data in place.
        cell->GetNode().SetActive(true);
    }
}

// ---- The lives pack

void UIGiftEnergyItem::Describe(Fields& fields) {
    fields("txtDiscount", _txtDiscount)("txtOldPrice", _txtOldPrice)("txtNewPrice", _txtNewPrice);
    fields("objPrice", _objPrice)("objSold", _objSold)("btnBuy", _btnBuy)("grayGroup", _grayGroup);
    fields("rewardRoot", _rewardRoot)("rewardPrefab", _rewardPrefab);
    fields.Method("OnClickBuy", this, &UIGiftEnergyItem::OnClickBuy);
}

// The purchase state is cleared before the lookup. If the offer has gone since the last fill, the
// stage keeps its old look, but OnClickBuy refuses the tap.
void UIGiftEnergyItem::SetData(const DRStoreSku* sku, bool isAutoOpen) {
    _bIsAutoOpen = isAutoOpen;
    _canBuy = false;
    _slotId = 0;
    HideOldPrice(_txtOldPrice);
    const StoreDataHelper::Offer offer = OfferOf(sku);
    if (!offer)
        return;
    _slotId = offer->slotid();
    StoreViewParts::SetText(_txtNewPrice, StoreOfferView::PriceText(*offer));
    UpdateState(*offer);
    GiftPackDialog::FillRewards(_rewardRoot, _rewardPrefab, *offer, false);
    if (const DRStoreItem* row = ItemRow(*offer))
        StoreViewParts::SetText(_txtDiscount,
                                LocalizationSet::FormatStringByKey("bundle_live_content1", row->CutOffText));
}

// Stock decides everything: with leftnum 1 the price shows and the button works, with 0 the sold
// mark replaces the price and the stage turns gray.
void UIGiftEnergyItem::UpdateState(const StoreItemInfo& offer) {
    _canBuy = offer.leftnum() > 0;
    if (_btnBuy)
        _btnBuy->SetInteractable(_canBuy);
    StoreViewParts::Show(_objPrice, _canBuy);
    StoreViewParts::Show(_objSold, !_canBuy);
    if (_grayGroup)
        _grayGroup->SetGray(!_canBuy);
}

void UIGiftEnergyItem::OnClickBuy() {
    SoundHelper::PlayIconClick();
    if (!_canBuy || _slotId <= 0)
        return;
    // The purchase goes through the popup above the stage, since the popup tracks the pending slot
    // and hears the reply.
    if (const Ref<UIGiftEnergy> dialog = GetComponentInParent<UIGiftEnergy>())
        dialog->Buy(_slotId);
}

void UIGiftEnergy::Describe(Fields& fields) {
    GiftPackDialog::Describe(fields);
    fields("stage1", _stage1)("stage2", _stage2)("stage3", _stage3)("txtCd", _txtCd);
}

void UIGiftEnergy::OnInit(const UserData& userData) {
    GiftPackDialog::OnInit(userData);
    // A format of the time left, filled at each tick.
    _timeKey = LocalizationSet::FormatStringByKeyNoWarning("bundle_live_content3");
}

void UIGiftEnergy::OnOpen(const UserData& userData) {
    // A form is kept for its next opening, and the language may have changed in between.
    _timeKey = LocalizationSet::FormatStringByKeyNoWarning("bundle_live_content3");
    // The base fills the popup and writes the countdown at once, so the format above has to be
    // read before this call.
    GiftPackDialog::OnOpen(userData);
    NetworkManager::AddEvent(CMD_StoreBuy, Opening(), this, &UIGiftEnergy::OnStoreBuyHandler);
}

// The stored time must be read before the new one is saved over it; afterwards it would fall on
// today and the main screen would not be told.
void UIGiftEnergy::NeedRefreshGiftIcon() {
    const std::string key = GiftDataHelper::GetSaveKey(GiftDataHelper::ENERGY);
    // A key that was never saved reads as 0, a day long past, so the first opening sends the
    // refresh. Text that does not parse sends none.
    const std::optional<int64_t> stored = StringUtils::ParseLong(Preferences().GetString(key, "0"));
    GiftDataHelper::SaveOpenUIGiftEnergyTime(Utils::GetServerSeconds());
    if (stored && !Utils::InSameDay(*stored))
        GameEvent::Send(Events::UIMainFuncRefreshAllEntry);
}

void UIGiftEnergy::RefreshView() {
    OnTimeDownTick();
    // One lives pack is configured. The template shows it once: the second and third stages are left out of it, and
    // a stage the template lacks is skipped.
    const DRStoreSku* sku = Sku(TableConfigHelper::GetGiftEnergyPack1());
    for (const Ref<UIGiftEnergyItem>& stage : {_stage1, _stage2, _stage3}) {
        if (stage)
            stage->SetData(sku, IsAutoOpen());
    }
}

void UIGiftEnergy::OnTimeDownTick() {
    const int64_t seconds = GetLiveRecoverTime();
    if (!_txtCd)
        return;
    // At 0 the lives are full, so the text is hidden rather than left at its last value.
    _txtCd->GetNode().SetActive(seconds >= 1);
    if (seconds >= 1)
        _txtCd->SetText(LocalizationSet::FormatString(_timeKey, Utils::FormatSeconds(seconds, true)));
}

int64_t UIGiftEnergy::GetLiveRecoverTime() {
    const auto player = GameData::Instance().GetPlayerInfo();
    if (!player)
        return 0;
    const int64_t lives = player->counter().live(), limit = player->livelimit();
    if (lives >= limit)
        return 0;
    const int64_t cd = TableConfigHelper::GetPlayerInitLiveCd();
    // One whole cooldown for each life lacking. With a cooldown of 1800, a limit of 5 and 3 lives
    // this is 3600.
    int64_t full = cd * (limit - lives);
    if (const auto tick = GameData::Instance().GetTick()) {
        // The life now recovering has run part of its cooldown, so its whole cooldown is swapped
        // for the time it has left: with 600 seconds to go, 3600 - 1800 + 600 = 2400. An end time
        // already reached leaves the full sum.
        if (const int64_t next = tick->livecdendtime() - Utils::GetServerSeconds(); next > 0)
            full = full - cd + next;
    }
    return full;
}

// A pending slot blocks further purchases from any stage until its reply arrives.
void UIGiftEnergy::Buy(int slotId) {
    const StoreDataHelper::Offer offer = StoreDataHelper::GetStoreItemInfoBySlotId(slotId);
    if (!offer || _buying->slotId > 0)
        return;
    // Checked before the slot is marked as pending, so a player short of diamonds does not leave
    // the popup locked.
    if (offer->costtype() == StoreCost_Diamond && UiMgr::IsLessDiamondWithJumpShop(offer->costcnt()))
        return;
    // Marked before the request goes out so that the reply can be matched to it. If Buy reports
    // failure the mark is taken back; left set, it would refuse later taps.
    _buying->slotId = slotId;
    if (!StoreOfferView::Buy(*this, slotId))
        _buying->slotId = 0;
}

void UIGiftEnergy::OnStoreBuyHandler(const S2C_StoreBuy& reply) {
    // The store, or a banner beside it, may be buying too: only this popup's slot is its own.
    if (_buying->slotId <= 0 || reply.slotid() != _buying->slotId)
        return;
    // Cleared, and the loading view closed, before the error check, so a refused purchase can be
    // tried again.
    _buying->slotId = 0;
    UiMgr::CloseLoading();
    if (reply.errcode() != 0)
        return;
    // Reads the offer again, so a stage whose stock has just run out turns to sold.
    RefreshView();
    UiMgr::OpenUISimpleReward(reply.reward());
}

// ---- The packs of the lucky bundle, the welcome gift and the hamper

void GiftPackList::Describe(Fields& fields) {
    GiftPackDialog::Describe(fields);
    fields("txtCd", _txtCd)("rewardPrefab", _rewardPrefab);
    DescribePacks(fields, Packs(), _layout.withOldPrice, _layout.withRewards);
}

// Bound once here, while RefreshView only replaces the slots that the handlers read.
void GiftPackList::OnInit(const UserData& userData) {
    GiftPackDialog::OnInit(userData);
    BindPacks(Packs());
}

// The array counts from 0 and PackSku from 1: _packs[0] takes PackSku(1). The layout's pack count
// must not exceed the array's four.
void GiftPackList::RefreshView() {
    for (int index = 0; index < _layout.packs; ++index)
        SetData(_packs[index], PackSku(index + 1));
}

// Without an offer or an item row the discount label keeps its former text.
void GiftPackList::SetData(GiftPack& pack, const DRStoreSku* sku) {
    const StoreDataHelper::Offer offer = ShowPack(pack, sku, _rewardPrefab, _layout.withInfo);
    if (!offer)
        return;
    if (const DRStoreItem* row = ItemRow(*offer))
        StoreViewParts::SetText(pack.txtDiscount, DiscountText(*row));
}

// ---- The lucky bundle

const DRStoreSku* UIGiftLuck::PackSku(int index) const {
    static constexpr TableConfigHelper::TextKey Keys[] = {
        TableConfigHelper::GetGiftLuckPack1, TableConfigHelper::GetGiftLuckPack2, TableConfigHelper::GetGiftLuckPack3,
        TableConfigHelper::GetGiftLuckPack4};
    return SkuAt(Keys, index);
}

// The table text is shown as it stands, where the welcome gift and hamper put it into the
// "comm_discount" text.
std::string UIGiftLuck::DiscountText(const DRStoreItem& row) const {
    return row.CutOffText;
}

void UIGiftLuck::OnTimeDownTick() {
    StoreViewParts::SetText(_txtCd, Utils::FormatSeconds(Utils::GetTodayRemainingSeconds(), true));
}

// ---- The welcome gift and the hamper

void GiftNewPlayerReward::Describe(Fields& fields) {
    fields("icon", _iconImage)("normalText", _countText)("infiniteText", _infiniteCountText);
    fields("diamondText", _diamondCountText);
}

// Writes the countdown along with the packs, so it does not have to wait for a tick.
void GiftPackTrio::RefreshView() {
    GiftPackList::RefreshView();
    OnTimeDownTick();
}

std::string GiftPackTrio::DiscountText(const DRStoreItem& row) const {
    return LocalizationSet::FormatStringByKey("comm_discount", row.CutOffText);
}

void GiftPackTrio::OnTimeDownTick() {
    StoreViewParts::SetText(_txtCd, Countdown(RemainSeconds()));
}

const DRStoreSku* UIGiftNewPlayer::PackSku(int index) const {
    static constexpr TableConfigHelper::TextKey Keys[] = {TableConfigHelper::GetShopId_GiftNewPlayer1,
                                                          TableConfigHelper::GetShopId_GiftNewPlayer2,
                                                          TableConfigHelper::GetShopId_GiftNewPlayer3};
    return SkuAt(Keys, index);
}

std::string UIGiftTravelPack::GetShopId_GiftTravelPack(int index, int round) {
    // The first round's three packs, then the three of every later round.
    static constexpr const char* Series[] = {"travel_pack",   "travel_pack_2", "travel_pack_3",
                                             "travel_pack_4", "travel_pack_5", "travel_pack_6"};
    if (index < 1 || index > 3)
        return {};
    // Round 0 with index 2 gives Series[1], "travel_pack_2". Round 1 and round 5 alike, with index
    // 1, give Series[3], "travel_pack_4".
    return Series[(round == 0 ? 0 : 3) + index - 1];
}

// The round is read before the base OnOpen, whose fill asks PackSku for it, and then held, so
// refills within one opening keep the same three packs. Without gift data the first round is used.
void UIGiftTravelPack::OnOpen(const UserData& userData) {
    const auto data = GameData::Instance().GetPlayerGiftData();
    *_curRound = data ? data->giftinfo().travelinfo().round() : 0;
    GiftPackTrio::OnOpen(userData);
}

const DRStoreSku* UIGiftTravelPack::PackSku(int index) const {
    return Sku(GetShopId_GiftTravelPack(index, *_curRound));
}

// The shared bases GiftPackDialog, GiftPackList and GiftPackTrio have pure virtual methods and are
// not registered.
REGISTER_COMPONENT(UIGiftEnergyItem);
REGISTER_COMPONENT(UIGiftEnergy);
REGISTER_COMPONENT(UIGiftLuck);
REGISTER_COMPONENT(GiftNewPlayerReward);
REGISTER_COMPONENT(UIGiftNewPlayer);
REGISTER_COMPONENT(UIGiftTravelPack);

} // namespace GameLogic

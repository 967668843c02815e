/*
 * Decides which offers can be shown, for how long, and whether their popups should open by
 * themselves. Each answer is worked out anew from GameData's cached replies and the config tables,
 * and nothing is held here between calls. The one thing written is a set of settings that record
 * when popups opened: the Save functions write them and the auto-open tests read them back under
 * the same key. Store rows come from StoreDataHelper as pointers into the cached store, while
 * limited gifts are handed out as copies.
 */
#include "GameLogic/Store/OfferDataHelpers.h"

#include "GameBase/StringUtils.h"
#include "GameBase/Utils.h"
#include "GameLogic/Chest/LevelChestHelper.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Store/UIGiftDailyRedPointMgr.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbStoreItem.h"
#include "GameProto/GenConfig/TbStoreSku.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/ShopConstant.h"
#include "Platform/Storage/KeyValueStore.h"

#include <fmt/format.h>

namespace GameLogic {
namespace {

using StoreDataHelper::Offer;

// Clamps at 0, so an end time that was never received (0) looks the same as one that has passed.
// With the server at 940, an end of 1000 gives 60; at 1005 it gives 0.
int64_t SecondsUntil(int64_t time) {
    return std::max<int64_t>(time - Utils::GetServerSeconds(), 0);
}

// Accepts null, so the result of a lookup can be passed in directly. Cooldowns are not looked at.
bool IsInStock(Offer offer) {
    return offer && offer->leftnum() > 0;
}

} // namespace

namespace GiftDataHelper {
namespace {

// Before the data arrives, protobuf's default message stands in: its numbers are 0 and its lists
// empty, so callers need no null check.
const PlayerGiftInfo& Gifts() {
    const auto data = GameData::Instance().GetPlayerGiftData();
    return data ? data->giftinfo() : PlayerGiftInfo::default_instance();
}

} // namespace

// The player id keeps accounts on one device apart: "ENERGY" for player 42 becomes
// "AUTO_OPEN_GIFT_ENERGY_42". The name is stored on the device, so changing the format or a key
// constant, even its spelling, loses touch with the times already saved.
std::string GetSaveKey(std::string_view key) {
    return fmt::format("AUTO_OPEN_GIFT_{}_{}", key, GameData::Instance().GetPlayerId());
}

void SaveOpenTime::operator()(int64_t timeStamp) const {
    Preferences().SetString(GetSaveKey(key), std::to_string(timeStamp));
}

// A popup that has never opened reads as "0", a day in 1970, and so is due. If the saved text
// yields no number, the answer is false and the popup does not open by itself.
bool AutoOpenTest::operator()() const {
    const std::optional<int64_t> lastOpened = StringUtils::ParseLong(Preferences().GetString(GetSaveKey(key), "0"));
    return lastOpened && !Utils::InSameDay(*lastOpened);
}

// A purchase time below 1 means that the pack has not been bought. Both tests are needed, since
// the countdown takes no notice of a purchase.
bool IsCanShowGiftNewPlayer() {
    return Gifts().newplayerbuyts() < 1 && GetGiftNewPlayerRemainSecond() > 0;
}

int64_t GetGiftNewPlayerRemainSecond() {
    return SecondsUntil(Gifts().newplayerendts());
}

bool IsCanShowGiftDaily() {
    return !GetGiftDailyList().empty();
}

std::vector<Offer> GetGiftDailyList() {
    std::vector<Offer> offers;
    for (const PlayerGiftDailyInfo& gift : Gifts().dailygiftinfos()) {
        // A show time of 0 means that none is set. It needs its own test, because SecondsUntil(0)
        // is 0 and would pass for a time that has come.
        if (gift.ispayed() > 0 || gift.showts() < 1 || SecondsUntil(gift.showts()) > 0)
            continue;
        // A gift whose slot the store does not list is dropped, so the result holds no null
        // pointers.
        if (const Offer offer = StoreDataHelper::GetStoreItemInfoBySlotId(gift.slotid()))
            offers.push_back(offer);
    }
    return offers;
}

bool IsNeedShowRedPoint_GiftDaily() {
    return UIGiftDailyRedPointMgr::Instance().HasAnyRed();
}

bool IsGiftDailyItemNeedShowRedPoint(int slotId) {
    return UIGiftDailyRedPointMgr::Instance().IsNeedShowRed(slotId);
}

// Takes the first match in list order without comparing waits: 300 followed by 60 gives 300.
// Bought gifts and those already due are passed over, and 0 means that nothing is to come.
int64_t GetGiftDailyMinNextShowGiftRemain() {
    for (const PlayerGiftDailyInfo& gift : Gifts().dailygiftinfos()) {
        if (const int64_t wait = SecondsUntil(gift.showts()); gift.ispayed() <= 0 && wait > 0)
            return wait;
    }
    return 0;
}

bool HasGiftEnergy() {
    return std::ranges::any_of(StoreDataHelper::GetUIGiftEnergyItems(), IsInStock);
}

// The negated test turns true once SaveOpenUIGiftEnergyTime has stored a time from today, so the
// popup has to be opened by another route first.
bool IsCanShowGiftEnergy() {
    return !AutoOpenTest{ENERGY}() && HasGiftEnergy();
}

bool HasGiftLuck() {
    const std::vector<Offer> offers = StoreDataHelper::GetUIGiftLuckItems();
    // all_of is true for an empty list, so without the first test a store that has not arrived
    // would count as fully stocked.
    return !offers.empty() && std::ranges::all_of(offers, IsInStock);
}

bool HasGiftNoAd() {
    return !GameData::IsNoAdValid() && IsInStock(StoreDataHelper::GetUIGiftNoAdItems());
}

bool IsCanShowGiftTravelPack() {
    return GameData::Instance().GetTravelPackOpen();
}

int64_t GetGiftTravelPackRemainSecond() {
    return IsCanShowGiftTravelPack() ? SecondsUntil(Gifts().travelinfo().endts()) : 0;
}

bool IsCanShowGiftStarterPack() {
    return GameData::GetStarterPackOpen();
}

bool IsFinishGiftStarterPack() {
    return GameData::GetStarterPackFinished();
}

int64_t GetGiftStarterPackRemainSecond() {
    return IsCanShowGiftStarterPack() ? SecondsUntil(Gifts().starterpackinfo().endts()) : 0;
}

bool IsCanShowLevelChest() {
    // A level above 0 means that a chest is still ahead, which settles the answer without the
    // player's progress.
    if (LevelChestHelper::GetNextChestLevel(false) > 0)
        return true;
    const auto progress = GameData::Instance().GetScrewInfo();
    const int last = LevelChestHelper::GetLastChestLevel(false);
    // If the last chest is at level 50, this holds only at level 51 with 50 unclaimed; from level
    // 52 it is false. Without the test for at least 1, a last level of 0 would match a player at
    // level 1.
    return progress && last >= 1 && progress->levelid() == last + 1 && !Contains(progress->claimlevelchests(), last);
}

} // namespace GiftDataHelper

namespace LimitGiftDataHelper {
namespace {

// Returns a copy, since the list it comes from ends with this call.
std::optional<LimitGiftItemData> First(std::string_view tag, bool isDescendingSort = false) {
    const std::vector<LimitGiftItemData> gifts = GetLimitGiftByTag(tag, isDescendingSort);
    return gifts.empty() ? std::nullopt : std::optional(gifts.front());
}

int64_t SecondsLeft(const std::optional<LimitGiftItemData>& gift) {
    return gift ? SecondsUntil(gift->endtime()) : 0;
}

} // namespace

// The gifts are copied, so the result stays usable after the cached reply changes.
std::vector<LimitGiftItemData> GetLimitGiftByTag(std::string_view tag, bool isDescendingSort) {
    const auto data = GameData::Instance().GetLimitGiftData();
    if (!data)
        return {};
    std::vector<LimitGiftItemData> gifts;
    std::ranges::copy_if(data->giftlist(), std::back_inserter(gifts), [&](const LimitGiftItemData& gift) {
        return (tag.empty() || gift.tag() == tag) && SecondsUntil(gift.endtime()) > 0 &&
               !Contains(data->finishlist(), gift.id());
    });
    // Negating the end time reverses the order but leaves ties as received. Ends of 100, 300 and
    // 200 sort to 100, 200, 300, or descending to 300, 200, 100.
    std::ranges::stable_sort(
        gifts, {}, [&](const LimitGiftItemData& gift) { return isDescendingSort ? -gift.endtime() : gift.endtime(); });
    return gifts;
}

std::vector<LimitGiftItemData> GetAllGiftDataList() {
    return GetLimitGiftByTag({});
}

std::vector<LimitGiftItemData> GetGiftDataListByLimitGiftId(int limitGiftId) {
    std::vector<LimitGiftItemData> gifts = GetAllGiftDataList();
    std::erase_if(gifts, [&](const LimitGiftItemData& gift) { return gift.id() != limitGiftId; });
    return gifts;
}

std::optional<LimitGiftItemData> GetLiveLimitGift() {
    return First(LimitGiftConstant::Live);
}

std::optional<LimitGiftItemData> GetCoinLimitGift() {
    return First(LimitGiftConstant::Coin);
}

std::optional<LimitGiftItemData> GetSlotLimitGift() {
    return First(LimitGiftConstant::Slot);
}

// The default order puts the soonest end first, so the front gift gives the minimum;
// GetRemainSecondsMax reverses the order for the same reason.
int64_t GetRemainSecondsMin() {
    return SecondsLeft(First({}));
}

int64_t GetRemainSecondsMax() {
    return SecondsLeft(First({}, true));
}

} // namespace LimitGiftDataHelper

namespace PiggyBankDataHelper {
namespace {

// Goes from the SKU's slot to the store offer and on to the item row. A missing link gives no
// value rather than 0, because a threshold of 0 would count as reached by an empty bank.
std::optional<int> DiamondsOf(const DRStoreSku& sku) {
    const Offer offer = StoreDataHelper::GetStoreItemInfoBySlotId(sku.StoreId);
    const DRStoreItem* item = offer ? TableMgr::Table().TbStoreItem().GetOrDefault(offer->itemid()) : nullptr;
    return item ? std::optional(item->RewardCounter.Diamond) : std::nullopt;
}

} // namespace

int GetPiggyBankStep() {
    const auto bank = GameData::Instance().GetPiggyBankInfo();
    if (!bank)
        return 0;
    auto skus = TableConfigHelper::GetSkuListByPrivilegeType(EInAppPrivilegeType::PiggyBank);
    // Both of the first two entries are indexed below.
    if (skus.size() < 2)
        return 0;
    // The lower StoreId is taken as the first threshold, so the slots must rise with their
    // diamonds.
    std::ranges::stable_sort(skus, {}, &DRStoreSku::StoreId);
    const std::optional<int> first = DiamondsOf(*skus[0]);
    const std::optional<int> second = DiamondsOf(*skus[1]);
    if (!first || !second)
        return 0;
    // The higher threshold is tested first, as a bank that meets it meets the lower one too. With
    // thresholds of 100 and 300, 99 diamonds give 0, 100 give 1 and 300 give 2.
    if (bank->piggybankdiamond() >= *second)
        return 2;
    return bank->piggybankdiamond() >= *first ? 1 : 0;
}

bool IsCanShowPiggyBank() {
    return GameData::Instance().GetPiggyBankOpen();
}

int64_t GetPiggyBankRemainSecond() {
    return IsCanShowPiggyBank() ? SecondsUntil(GameData::Instance().GetPiggyBankInfo()->endtime()) : 0;
}

std::string GetSaveKey() {
    const int step = GetPiggyBankStep();
    if (step == 0)
        return {};
    // A step other than 0 proves that the bank info exists, which this dereference relies on.
    // Round 3 at step 2 for player 42 gives "AUTO_OPEN_GIFT_PIGGY_BANK_3_2_42".
    const int round = GameData::Instance().GetPiggyBankInfo()->round();
    return GiftDataHelper::GetSaveKey(fmt::format("PIGGY_BANK_{}_{}", round, step));
}

void SaveOpenUIPiggyBank() {
    if (const std::string key = GetSaveKey(); !key.empty())
        Preferences().SetString(key, std::to_string(Utils::GetServerSeconds()));
}

// Only the key's presence counts, not the time stored under it. Moving from step 1 to 2, or into a
// new round, changes the key and makes the popup due again.
bool IsNeedAutoOpenPiggyBank() {
    const std::string key = GetSaveKey();
    return !key.empty() && !Preferences().Has(key);
}

} // namespace PiggyBankDataHelper

namespace UIMoreHelper {

BannerGift GetMoreLiveBannerGiftInfo() {
    const std::optional<int> slotId = IsGiftEnergyCanBuy(TableConfigHelper::GetGiftEnergyPack1());
    return slotId ? BannerGift{*slotId, EGameFuncType::GiftEnergy} : BannerGift{};
}

// Resolves the product to its SKU row, then to the offer in that slot. An unknown product, an
// unlisted slot and an empty stock all give no value, which the banner turns into slot 0 and the
// Default function.
std::optional<int> IsGiftEnergyCanBuy(const std::string& giftEnergyProductId) {
    const DRStoreSku* sku = TableMgr::Table().TbStoreSku().GetOrDefault(giftEnergyProductId);
    const Offer offer = sku ? StoreDataHelper::GetStoreItemInfoBySlotId(sku->StoreId) : nullptr;
    return IsInStock(offer) ? std::optional(offer->slotid()) : std::nullopt;
}

} // namespace UIMoreHelper
} // namespace GameLogic

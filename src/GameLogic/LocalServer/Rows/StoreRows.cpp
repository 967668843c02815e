/*
 * Builds the rewards of store items and converts the store, gift and piggy bank rows into
 * messages. `LocalReward` is the common currency: its `AddRewardData` overloads merge amounts and
 * goods from tables or other rewards, and its `ToProto` is nested in the store item's message. A
 * store item is first filled by `InitByDrData`, after which `UpdateRewardCount` may raise its
 * diamonds for a first purchase. The piggy bank is tied to the store as well, since one of its
 * offers sets how much it can hold.
 */
#include "GameLogic/LocalServer/Rows/StoreRows.h"

#include "GameLogic/LocalServer/Rules.h"
#include "GameLogic/Store/StoreDataHelper.h"
#include "GameProto/GenConfig/TbStoreSku.h"

namespace LocalStorage {
namespace {

// Starts from an empty reward, so the result is exactly what the table lists. Its counter is
// always present, even if the amounts are 0.
LocalReward RewardOf(const DRStoreItem& item) {
    LocalReward reward;
    reward.AddRewardData(item.RewardCounter);
    reward.AddRewardData(item.RewardGoods);
    return reward;
}

} // namespace

// A missing counter is skipped, so merging goods alone does not make a counter appear in this
// reward.
void LocalReward::AddRewardData(const LocalReward& other) {
    if (other.counter)
        AddRewardData(*other.counter);
    AddRewardData(other.goods);
}

// Sums on a copy that starts from zeros if there was no counter. Afterwards the counter is
// present, even when `more` holds only zeros.
void LocalReward::AddRewardData(const Counter& more) {
    Counter sum = counter.value_or(Counter{});
    AddTo(sum.Exp, more.Exp);
    AddTo(sum.Diamond, more.Diamond);
    AddTo(sum.Coin, more.Coin);
    AddTo(sum.Live, more.Live);
    counter = sum;
}

// Counts of the same goods add up: {7: 2} with {7: 3, 9: 1} becomes {7: 5, 9: 1}.
void LocalReward::AddRewardData(const IntIntDictionary& more) {
    for (const auto& [goodsId, count] : more)
        AddTo(goods[goodsId], count);
}

// Unlike the dictionary overload, a list that is not empty also makes a zeroed counter present. An
// id that is listed twice is summed.
void LocalReward::AddRewardData(const std::vector<GameConfig::Pair>& more) {
    if (!more.empty() && !counter)
        counter = Counter{};
    for (const auto& pair : more)
        AddTo(goods[pair.Id], pair.Value);
}

// The counter message is created in any case, but an amount of 0 is left unset in it, in contrast
// to `PlayerInfo::ToProtoCounter`, which sets each amount.
Reward LocalReward::ToProto() const {
    Reward reward;
    PlayerCounter& amounts = *reward.mutable_counter();
    const Counter source = counter.value_or(Counter{});
    if (source.Coin != 0)
        amounts.set_coin(source.Coin);
    if (source.Diamond != 0)
        amounts.set_diamond(source.Diamond);
    if (source.Exp != 0)
        amounts.set_exp(source.Exp);
    if (source.Live != 0)
        amounts.set_live(source.Live);
    for (const auto& [goodsId, count] : goods)
        SetGoods(reward, goodsId, count);
    return reward;
}

std::string LocalReward::ToString() const {
    std::string text = "Counter:";
    if (counter)
        text += fmt::format("{{ Exp:{},Diamond:{},Coin:{},Live:{},}}", counter->Exp, counter->Diamond, counter->Coin,
                            counter->Live);
    text += " Goods:";
    for (const auto& [goodsId, count] : goods)
        text += fmt::format("{}:{}\n", goodsId, count);
    return text;
}

// Sets identity, place and reward only. Cost, stock and the cooldown and reset times are left as
// they were. The reward is replaced, not added to, so calling this again does not double it.
void LocalStoreItemInfo::InitByDrData(const DRStore& store, const DRStoreItem& item) {
    slotId = item.SlotId;
    itemId = item.Id;
    itemType = store.ItemType;
    itemTab = store.ItemTab;
    itemSec = store.ItemSection;
    level = item.Level;
    reward = RewardOf(item);
}

// Applies just to diamond items of the bank tab whose `FirstRate` is above 0. It finds the item by
// `itemId`, so `InitByDrData` has to run first.
void LocalStoreItemInfo::UpdateRewardCount(int historyBuyCount, const DRStore& store) {
    const DRStoreItem* item = Config().TbStoreItem().GetOrDefault(itemId);
    if (!item || store.FirstRate <= 0 || store.ItemTab != EStoreTab::Bank ||
        store.ItemSection != EStoreSection::Diamond)
        return;
    // Once something has been bought, the table's plain reward returns. Before that, `FirstRate`
    // works in thousandths: 80 diamonds at 2000 become 160, and 55 at 1500 become 82, as the
    // division drops the rest. The base is the table's amount and not the current reward, so
    // repeated calls do not compound. The goods stay as they are.
    if (historyBuyCount >= 1)
        reward = RewardOf(*item);
    else if (item->RewardCounter.Diamond >= 1)
        reward.counter = Counter{.Diamond = Saturate(int64_t{item->RewardCounter.Diamond} * store.FirstRate / 1000)};
}

StoreItemInfo LocalStoreItemInfo::ToProto() const {
    StoreItemInfo info;
    info.set_slotid(slotId);
    info.set_itemid(itemId);
    info.set_itemtype(static_cast<int>(itemType));
    info.set_itemtab(static_cast<int>(itemTab));
    info.set_itemsec(static_cast<int>(itemSec));
    info.set_costtype(costType);
    info.set_costcnt(costCnt);
    info.set_costgoodsid(costGoodsId);
    info.set_costmoney(static_cast<float>(costMoney));
    info.set_cdendtime(cdEndTime);
    info.set_resettime(resetTime);
    info.set_leftnum(leftNum);
    info.set_totalnum(totalNum);
    *info.mutable_reward() = reward.ToProto();
    return info;
}

PlayerGiftDailyInfo LocalPlayerGiftDailyItem::ToProto() const {
    PlayerGiftDailyInfo info;
    info.set_slotid(slotId);
    info.set_ispayed(isPayed);
    info.set_showts(showTs);
    return info;
}

// The start belongs to the period and the end does not: from 100 to 200 it is open at 100 and at
// 199, but closed at 200.
bool LocalPlayerGiftTravelPack::IsOpen() const {
    return showTs <= Now() && Now() < endTs;
}

PlayerGiftTravelInfo LocalPlayerGiftTravelPack::ToProto() const {
    PlayerGiftTravelInfo info;
    info.set_round(round);
    info.set_showts(showTs);
    info.set_endts(endTs);
    info.set_buycount(buyCount);
    return info;
}

// An `endTs` of 0 means that no end has been set, which does not count as finished.
bool LocalPlayerGiftStarterPack::IsFinished() const {
    return endTs > 0 && Now() >= endTs;
}

PlayerGiftStarterPackInfo LocalPlayerGiftStarterPack::ToProto() const {
    PlayerGiftStarterPackInfo info;
    info.set_showts(showTs);
    info.set_endts(endTs);
    return info;
}

// Travel and starter pack info are always filled in, even when neither is running; the receiver
// judges by their times.
S2C_PlayerGiftData LocalPlayerGiftTable::ToProto() const {
    S2C_PlayerGiftData data;
    PlayerGiftInfo& info = *data.mutable_giftinfo();
    info.set_newplayerbuyts(newPlayerBuyTs);
    info.set_newplayerendts(newPlayerEndTs);
    info.set_infinitelivets(infiniteLiveTs);
    for (const auto& item : dailyItems)
        *info.add_dailygiftinfos() = item.ToProto();
    *info.mutable_travelinfo() = travelInfo.ToProto();
    *info.mutable_starterpackinfo() = starterPackInfo.ToProto();
    return data;
}

// The large offer is the second product in the list, so this depends on the list's order. With
// fewer than two products there is none.
std::optional<int> LocalPiggyBankInfo::LargeOfferSlot() {
    const auto products = TableConfigHelper::GetSkuListByPrivilegeType(EInAppPrivilegeType::PiggyBank);
    return products.size() < 2 ? std::nullopt : std::optional(products[1]->StoreId);
}

// `amount` may be negative, and the balance stops at 0: 20 with -30 gives 0.
void LocalPiggyBankInfo::AddDiamond(int amount) {
    piggyBankDiamond = std::max(0, Saturate(int64_t{piggyBankDiamond} + amount));
    // The large offer's diamonds are the upper limit: 950 plus 100 with an offer of 1000 gives
    // 1000. If the slot or the store's item cannot be found, the balance is not capped.
    if (const auto slot = LargeOfferSlot())
        if (const StoreItemInfo* offer = StoreDataHelper::GetStoreItemInfoBySlotId(*slot))
            piggyBankDiamond = std::min(piggyBankDiamond, offer->reward().counter().diamond());
}

// The limit is not applied again here, so a changed offer takes effect at the next `AddDiamond`.
PiggyBankInfo LocalPiggyBankInfo::ToProto() const {
    PiggyBankInfo info;
    info.set_piggybankdiamond(piggyBankDiamond);
    info.set_canbuypiggybank(canBuyPiggyBank);
    info.set_starttime(startTime);
    info.set_endtime(endTime);
    info.set_round(round);
    return info;
}

std::string LocalPiggyBankInfo::ToString() const {
    return fmt::format(
        "LocalPiggyBankInfo: PiggyBankDiamond={}, CanBuyPiggyBank={}, StartTime={}, EndTime={}, Round={}",
        piggyBankDiamond, canBuyPiggyBank, startTime, endTime, round);
}

LimitGiftItemData LimitGiftItemInfo::ToProto() const {
    LimitGiftItemData data;
    data.set_id(id);
    data.set_shopid(shopId);
    data.set_starttime(startTime);
    data.set_endtime(endTime);
    data.set_tag(tag);
    return data;
}

} // namespace LocalStorage

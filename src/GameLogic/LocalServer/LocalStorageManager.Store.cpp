// The store: today's offers, purchases, and the grant of paid products.

#include "GameLogic/LocalServer/Rules.h"

#include "GameLogic/Analytics/UserArpManager.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/LocalServer/StoreRandom.h"
#include "GameProto/GenConfig/TbStoreSku.h"

namespace LocalStorage {
namespace {

// The two types whose SellOutParam is read as a number of sales per day; for the others
// StoreGetSlotTotalNum uses StoreMaxSellNum.
bool HasDailyLimit(const DRStore& store) {
    return store.SellOutType == EStoreSellOut::LoopLimitUTC || store.SellOutType == EStoreSellOut::LoopLimitOut;
}

bool IsDailyItem(EStoreType type, EStoreSection section) {
    return type == EStoreType::Store && section == EStoreSection::DailyItem;
}

// A slot with no entry counts as 0. Using find instead of the index operator keeps the read from
// adding an entry.
int CountOf(const IntIntDictionary& counts, int slotId) {
    const auto found = counts.find(slotId);
    return found == counts.end() ? 0 : found->second;
}

/// Makes `offer` sell `item`, leaving its stock as it is.
void PutOnSale(LocalStoreItemInfo& offer, const DRStore& store, const DRStoreItem& item) {
    offer.InitByDrData(store, item);
    // The cost is worked out anew for each item, because the next item of a slot may be paid in
    // another way. The fields the new cost does not use are overwritten too, so nothing of the old
    // price remains.
    const auto cost = LocalStorageManager::StoreItemGetCostInfo(item);
    offer.costType = cost.type;
    offer.costCnt = cost.count;
    offer.costMoney = cost.money;
    offer.costGoodsId = cost.goodsId;
    offer.resetTime = Utils::GetUnixTodayEndTimeStamp();
}

} // namespace

// Rebuilds the offers when the last reset lies on an earlier day; a second call on the same day
// does nothing.
void LocalStorageManager::StoreCheckDailyReset(bool needSendToClient) {
    if (!Utils::IsLaterDay(_save.storeDataTable->resetTimeStamp, Now()))
        return;
    StoreDailyResetData();
    if (needSendToClient)
        ResponseUtils::SendResponseStoreDate();
}

// Starts the store's day afresh. The lifetime counts in historyBuyTimes are kept, since
// UpdateRewardCount goes by them.
void LocalStorageManager::StoreDailyResetData() {
    LocalStoreDataTable& data = _save.storeDataTable.Edit();
    data.resetTimeStamp = Now();
    data.dataList.clear();
    // Must be emptied before the offers are added: StoreAddItemToList takes both the item and the
    // remaining stock from today's counts.
    data.todayBuyTimes.clear();
    data.buySlotIdList.clear();
    StoreAddOffers([](const DRStore&) { return true; });
}

// Fills in only the slots that have no offer yet, so those on show keep their stock, price and
// cooldown.
void LocalStorageManager::StoreAddSku() {
    StoreAddOffers([&](const DRStore& store) { return !StoreGetLocalItemInfo(store.SlotId); });
}

// Slots without a group go on sale directly. Those in a group are first collected, because the
// draw needs all candidates together, and only the ones drawn are added.
void LocalStorageManager::StoreAddOffers(const std::function<bool(const DRStore&)>& wanted) {
    StoreRandomMgr groups;
    for (const DRStore* store : Config().TbStore().FindAll(wanted)) {
        if (store->RandomGroup < 1)
            StoreAddItemToList(*store);
        else
            groups.Insert(*store);
    }
    groups.Random();
    for (const DRStore* store : groups.GetResult())
        StoreAddItemToList(*store);
}

// A slot for which no item is found gets no offer at all.
void LocalStorageManager::StoreAddItemToList(const DRStore& store) {
    const DRStoreItem* item = StoreGetDrItemBySlotId(store.SlotId);
    if (!item)
        return;
    LocalStoreItemInfo& offer = _save.storeDataTable.Edit().dataList.emplace_back();
    PutOnSale(offer, store, *item);
    offer.totalNum = StoreGetSlotTotalNum(store);
    // Purchases already made today are taken off, so an offer added in the middle of the day does
    // not start with full stock: with a limit of 5 and 2 bought, 3 are left.
    offer.leftNum = offer.totalNum - StoreGetSlotTodayBuyCount(store.SlotId);
    offer.UpdateRewardCount(StoreGetSlotHistoryBuyCount(store.SlotId), store);
}

// Picks the item by how often the slot was bought today. With levels 1, 2 and 3, no purchase gives
// level 1, one gives level 2, and five give the last item, as no level matches. A slot without
// items gives null.
const DRStoreItem* LocalStorageManager::StoreGetDrItemBySlotId(int slotId) const {
    const auto ladder = Config().TbStoreItem().FindAll([&](const DRStoreItem& item) { return item.SlotId == slotId; });
    const int bought = StoreGetSlotTodayBuyCount(slotId);
    // Walked from the end, so if two items share a level the later one in the table is chosen.
    for (const DRStoreItem* item : ladder | std::views::reverse)
        if (item->Level - 1 == bought)
            return item;
    return ladder.empty() ? nullptr : ladder.back();
}

// Looks an item up by slot and product, whatever was bought today, so a paid product is granted as
// itself and not as the slot's current item.
const DRStoreItem* LocalStorageManager::StoreGetDrStoreItemBySlotId(int slotId, const std::string& productId) {
    return Config().TbStoreItem().FindFirst(
        [&](const DRStoreItem& item) { return item.SlotId == slotId && item.ProductKey == productId; });
}

// An item has one price, and the order of the tests decides which: goods, money, diamonds, ads,
// and free if none is set. Of several cost goods only the first counts.
LocalStorageManager::StoreCost LocalStorageManager::StoreItemGetCostInfo(const DRStoreItem& item) {
    if (!item.CostGoods.empty())
        return {.type = StoreCost_Goods, .count = item.CostGoods.front().Value, .goodsId = item.CostGoods.front().Id};
    if (item.CostCounter.Money > 0)
        return {.type = StoreCost_Money, .money = item.CostCounter.Money};
    if (item.CostCounter.Diamond >= 1)
        return {.type = StoreCost_Diamond, .count = item.CostCounter.Diamond};
    if (item.CostCounter.Ad >= 1)
        return {.type = StoreCost_Ad, .count = item.CostCounter.Ad};
    return {.type = StoreCost_Free};
}

int LocalStorageManager::StoreGetSlotTotalNum(const DRStore& store) {
    // A daily limit below 1 is treated as not set and gives StoreMaxSellNum.
    return HasDailyLimit(store) && store.SellOutParam >= 1 ? store.SellOutParam : StoreMaxSellNum;
}

int LocalStorageManager::StoreGetSlotTodayBuyCount(int slotId) const {
    return CountOf(_save.storeDataTable->todayBuyTimes, slotId);
}

int LocalStorageManager::StoreGetSlotHistoryBuyCount(int slotId) const {
    return CountOf(_save.storeDataTable->historyBuyTimes, slotId);
}

// The pointer leads into the saved list, so it should not be kept across a change to that list.
// Null means the slot is not on offer.
const LocalStoreItemInfo* LocalStorageManager::StoreGetLocalItemInfo(int slotId) const {
    const auto& offers = _save.storeDataTable->dataList;
    const auto found = std::ranges::find(offers, slotId, &LocalStoreItemInfo::slotId);
    return found == offers.end() ? nullptr : &*found;
}

// Takes the payment, counts the purchase, grants the reward and prepares the slot for the next
// sale. Only goods and diamonds are charged here; other cost types pass through, which lets
// OnStoreGetInAppPurchaseReward use the same path for products already paid for.
S2C_StoreBuy LocalStorageManager::OnStoreBuy(int slotId, std::string_view tag) {
    S2C_StoreBuy reply;
    reply.set_slotid(slotId);
    const LocalStoreItemInfo* listed = StoreGetLocalItemInfo(slotId);
    if (!listed)
        return Refused(reply, Param_Error, fmt::format("not find store item slotId: {}", slotId));
    if (listed->costType == StoreCost_Default)
        return Refused(reply, Param_Error, fmt::format("error cost type:{}", TextName(listed->costType)));
    if (listed->costType == StoreCost_Goods && listed->costCnt > 0 &&
        !UseGoodsOfBag(listed->costGoodsId, listed->costCnt))
        return Refused(reply, Goods_Not_Enough, "goods not enough");
    if (listed->costType == StoreCost_Diamond && !PayDiamonds(listed->costCnt, UsageStore))
        return Refused(reply, Diamond_Not_Enough, "diamond not enough");

    // Reached only once the payment has gone through, so a refusal leaves stock and counts as they
    // were.
    LocalStoreDataTable& data = _save.storeDataTable.Edit();
    // Searched again to get an offer that can be changed, since the one found above is read-only.
    // The result is used without a check because the slot is known to be listed.
    LocalStoreItemInfo& offer = *std::ranges::find(data.dataList, slotId, &LocalStoreItemInfo::slotId);
    AppendOnce(data.buySlotIdList, slotId);
    offer.leftNum = std::max(0, offer.leftNum - 1);
    // Today's count has to go up before StoreApplySellOut, which uses it to pick the next item.
    // Without this the slot would go on selling the same one.
    AddTo(data.todayBuyTimes[slotId], 1);
    AddTo(data.historyBuyTimes[slotId], 1);
    *reply.mutable_reward() = offer.reward.ToProto();
    // Granted from the reply's copy, taken while the offer still holds the item that was bought;
    // the steps below may already put the next one in its place.
    AddReward(reply.reward(), UsageStore, tag);

    if (const DRStore* store = Config().TbStore().GetOrDefault(slotId)) {
        StoreApplySellOut(offer, *store);
        // Comes after StoreApplySellOut, so that the reward is adjusted for the item now on sale,
        // using the count that includes this purchase.
        offer.UpdateRewardCount(StoreGetSlotHistoryBuyCount(slotId), *store);
        // The cooldown is for offers that can still be bought: with a SellCd of 600 the next sale
        // is due 600 seconds from now. Without stock there is nothing to wait for.
        if (offer.leftNum > 0 && store->SellCd > 0)
            offer.cdEndTime = Now() + store->SellCd;
    }
    *reply.mutable_iteminfo() = offer.ToProto();
    return reply;
}

// Decides what the slot shows after a sale. LoopLast moves on to the next item whatever the stock,
// a daily limit does so while some is left. Once the stock is gone, LoopLimitUTC shows when the
// day ends and LoopLimitOut turns to sold out.
void LocalStorageManager::StoreApplySellOut(LocalStoreItemInfo& offer, const DRStore& store) {
    if (store.SellOutType == EStoreSellOut::LoopLast || (HasDailyLimit(store) && offer.leftNum > 0)) {
        // At the end of the ladder the same item comes back, and the offer is then left as it is.
        if (const DRStoreItem* next = StoreGetDrItemBySlotId(offer.slotId); next && next->Id != offer.itemId)
            PutOnSale(offer, store, *next);
    } else if (store.SellOutType == EStoreSellOut::LoopLimitUTC) {
        offer.resetTime = Utils::GetUnixTodayEndTimeStamp();
    } else if (store.SellOutType == EStoreSellOut::LoopLimitOut) {
        offer.costType = StoreCost_SoldOut;
    }
}

// Replaces the daily items with a new set and returns them. Other offers and the lifetime counts
// are not touched.
S2C_StoreDailyItemRefresh LocalStorageManager::OnStoreDailyItemRefresh() {
    LocalStoreDataTable& data = _save.storeDataTable.Edit();
    const auto isDaily = [](const LocalStoreItemInfo& offer) { return IsDailyItem(offer.itemType, offer.itemSec); };
    // The old offers supply the slot ids, so this must run before they are removed. With today's
    // counts gone, a slot with a limit of 3 and 2 bought starts again with 3 and its first item.
    for (const LocalStoreItemInfo& offer : data.dataList | std::views::filter(isDaily))
        data.todayBuyTimes.erase(offer.slotId);
    std::erase_if(data.dataList, isDaily);
    StoreAddOffers([](const DRStore& store) { return IsDailyItem(store.ItemType, store.ItemSection); });
    data.dailyItemNextRefreshTime = Now() + TableConfigHelper::GetStoreDailyItemRefreshInterval();

    S2C_StoreDailyItemRefresh reply;
    reply.set_dailyitemnextrefreshtime(data.dailyItemNextRefreshTime);
    for (const LocalStoreItemInfo& offer : data.dataList | std::views::filter(isDaily))
        *reply.add_infolist() = offer.ToProto();
    return reply;
}

S2C_StoreFiniteLiveGet LocalStorageManager::OnStoreFiniteLiveGet() {
    S2C_StoreFiniteLiveGet reply;
    // Filled in before the limit is tested, so a refusal also tells the client how many were
    // taken. With a limit of 2, counts 0 and 1 pass and 2 is refused.
    reply.set_finitelivegettimes(_save.storeDataTable->finiteLiveGetTimes);
    if (reply.finitelivegettimes() >= TableConfigHelper::GetMergeFiniteLiveGetTimes())
        return Refused(reply, Times_Limit, "times limit");
    reply.mutable_reward()->mutable_counter()->set_live(TableConfigHelper::GetMergeFiniteLiveCount());
    AddReward(reply.reward(), UsageLive);
    reply.set_finitelivegettimes(++_save.storeDataTable.Edit().finiteLiveGetTimes);
    return reply;
}

// Delivers a product that has been paid for: privileges first, then the reward, then the messages.
// An unknown product is logged and ends the call with nothing granted or sent.
void LocalStorageManager::OnStoreGetInAppPurchaseReward(const std::string& productId, const std::string& staticId,
                                                        EInAppReportType reportType, std::string_view tag) {
    const DRStoreSku* sku = Config().TbStoreSku().GetOrDefault(productId);
    if (!sku) {
        Log::Error("OnStoreGetInAppPurchaseReward:Error, not find productId : {} ", productId);
        return;
    }
    StoreGrantPrivilege(*sku);
    PlayerGift_OnBuyGift(*sku);

    S2C_InAppPurchaseResult result;
    result.set_productid(productId);
    // A slot on show is bought through OnStoreBuy, which counts the sale and grants the reward
    // itself. If it is not on show, the product's own item is granted directly and no count
    // changes. A product without a slot brings only its privilege, and the result has no reward.
    if (sku->StoreId >= 1 && StoreGetLocalItemInfo(sku->StoreId)) {
        const S2C_StoreBuy bought = OnStoreBuy(sku->StoreId, tag);
        ResponseUtils::SendResponse(CMD_StoreBuy, bought);
        if (bought.has_reward())
            *result.mutable_reward() = bought.reward();
    } else if (const DRStoreItem* item =
                   sku->StoreId >= 1 ? StoreGetDrStoreItemBySlotId(sku->StoreId, productId) : nullptr) {
        *result.mutable_reward() = ConvertNetReward(item->RewardCounter, item->RewardGoods);
        AddReward(result.reward(), UsageStore, tag);
    }

    // Runs after the reward was granted, because the pass level is worked out from the goods held
    // by then.
    if (sku->PrivilegeType == EInAppPrivilegeType::FashionPass)
        OnFashionPassPackSuccess(sku->PrivilegeParam);
    if (reportType == EInAppReportType::CodeExchange)
        _l2rBridge.SendCodeExchangeReport(staticId);
    ResponseUtils::SendResponse(CMD_InAppPurchaseResult, result);
    ResponseUtils::SendResponseStoreDate();
}

// Records the payment for every product, then applies the privilege if it is one handled here. The
// season pass is left to the caller, as it has to wait for the reward.
void LocalStorageManager::StoreGrantPrivilege(const DRStoreSku& sku) {
    PlayerStatistics& statistics = _save.statistics.Edit();
    statistics.AddTotalPayMoney(sku.Money);
    if (sku.PrivilegeType == EInAppPrivilegeType::LevelPass) {
        statistics.playerLevelPassTS = Now();
        ResponseUtils::SendResponseLevelPassInfo();
    } else if (sku.PrivilegeType == EInAppPrivilegeType::NoAd) {
        statistics.AddNoAdTime(sku.PrivilegeParam);
    } else if (sku.PrivilegeType == EInAppPrivilegeType::PiggyBank) {
        BuyPiggyBankHandler(sku.StoreId);
    }
    ResponseUtils::SendResponsePlayerStastics();
    // Price and total are copied into the callback, so it reports the values of this purchase even
    // if the statistics change before the commit.
    _work.AfterCommit([price = sku.Money, total = statistics.totalPayMoney] {
        UserArpManager::RecordArp(UserArpManager::ArpType::IAP, price);
        VemtRecord::TD_UserSet_user_totalpay(total);
    });
}

// Sends what the client shows: the offers, the slots bought and the two refresh values. The
// purchase counts themselves are not sent; their effect is already in each offer's stock and item.
S2C_StoreData LocalStorageManager::StoreDataToProto() const {
    const LocalStoreDataTable& data = *_save.storeDataTable;
    S2C_StoreData reply;
    reply.set_finitelivegettimes(data.finiteLiveGetTimes);
    reply.set_dailyitemnextrefreshtime(data.dailyItemNextRefreshTime);
    for (const LocalStoreItemInfo& offer : data.dataList)
        *reply.add_infolist() = offer.ToProto();
    CopyInto(reply.mutable_buyslotidlist(), data.buySlotIdList);
    return reply;
}

} // namespace LocalStorage

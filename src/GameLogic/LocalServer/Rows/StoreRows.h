/*
 * Holds the saved state of the shop features and the methods that turn it into protocol messages.
 * Structs that derive from BaseRow carry a TableName and are stored as database rows, an Id with
 * one Data text; the plain structs have neither and exist inside one of those rows. Describe hands
 * a struct's fields to a visitor under fixed keys, and SaveCheck uses it to find amounts that no
 * play can make. The ToProto methods are const, so building a message leaves the saved state as it
 * was.
 */
#pragma once

// The store, the gift offers and the piggy bank. All times are server seconds.

#include "GameLogic/Data/Dictionaries.h"
#include "GameLogic/LocalServer/Storage/RowCodec.h"
#include "GameProto/GenConfig/TbStore.h"
#include "GameProto/GenConfig/TbStoreItem.h"
#include "GameProto/Network/Messages.h"

namespace LocalStorage {

struct LocalReward {
    // Empty means that there is no counter at all, a different state from a Counter whose amounts
    // are all 0, so test it before reading.
    std::optional<Counter> counter;
    IntIntDictionary goods;

    void AddRewardData(const LocalReward& other);
    void AddRewardData(const Counter& more);
    void AddRewardData(const IntIntDictionary& more);
    void AddRewardData(const std::vector<GameConfig::Pair>& more);
    /// Always has a counter, in which only the amounts other than 0 are present.
    Reward ToProto() const;
    std::string ToString() const;

    // Taking the row as auto& lets one body serve a const row, as SaveCheck passes, and a mutable
    // one. A member that is not passed to field here stays unseen by every visitor.
    static void Describe(auto& row, auto field) {
        field("Counter", row.counter);
        field("Goods", row.goods);
    }
};

/// What one slot of the store offers now.
struct LocalStoreItemInfo {
    int slotId = 0;
    int itemId = 0;
    // The braces set these three enums to the value 0, whether or not the enum names it; without
    // them they would start out indeterminate.
    EStoreType itemType{};
    EStoreTab itemTab{};
    EStoreSection itemSec{};
    int level = 0; ///< The step of the slot's price ladder.
    StoreCostType costType = StoreCost_Default;
    int costCnt = 0;
    int costGoodsId = 0;
    double costMoney = 0;
    int64_t cdEndTime = 0;
    int64_t resetTime = 0;
    int totalNum = 0;
    int leftNum = 0;
    LocalReward reward;

    /// Takes everything but the price and the stock from the rows.
    void InitByDrData(const DRStore& store, const DRStoreItem& item);
    /// The diamond bank pays a bonus on a slot's first purchase ever.
    void UpdateRewardCount(int historyBuyCount, const DRStore& store);
    StoreItemInfo ToProto() const;

    static void Describe(auto& row, auto field) {
        field("SlotId", row.slotId);
        field("ItemId", row.itemId);
        field("ItemType", row.itemType);
        field("ItemTab", row.itemTab);
        field("ItemSec", row.itemSec);
        field("Level", row.level);
        field("CostType", row.costType);
        field("CostCnt", row.costCnt);
        field("CostGoodsId", row.costGoodsId);
        field("CostMoney", row.costMoney);
        field("CdEndTime", row.cdEndTime);
        field("ResetTime", row.resetTime);
        field("TotalNum", row.totalNum);
        field("LeftNum", row.leftNum);
        // The nested reward is passed whole. Its own keys, Counter and Goods, turn up only if the
        // visitor calls its Describe in turn, which the one in SaveCheck does not.
        field("Reward", row.reward);
    }
};

// Offers, purchase counts and reset times share one row, so a single write replaces them together.
// Once the player's record names this table, a save without the row is damaged, and MissingRow
// returns "LocalStoreDataTable row".
struct LocalStoreDataTable : BaseRow {
    // DataService throws a SaveError for a name outside its own TableNames list, and the player's
    // record stores this name in existing saves, so it cannot be changed here alone.
    static constexpr std::string_view TableName = "LocalStoreDataTable";

    std::vector<LocalStoreItemInfo> dataList;
    IntIntDictionary historyBuyTimes; ///< By slot, as is the next.
    IntIntDictionary todayBuyTimes;
    int64_t resetTimeStamp = 0;
    int64_t dailyItemNextRefreshTime = 0;
    int finiteLiveGetTimes = 0;
    std::vector<int> buySlotIdList; ///< Bought today.
    int version = 0;

    static void Describe(auto& row, auto field) {
        field("DataList", row.dataList);
        field("HistoryBuyTimes", row.historyBuyTimes);
        field("TodayBuyTimes", row.todayBuyTimes);
        field("ResetTimeStamp", row.resetTimeStamp);
        field("DailyItemNextRefreshTime", row.dailyItemNextRefreshTime);
        // SaveCheck selects this count by its key, so the spelling must be the same in both
        // places; a key that matches no field is passed over silently.
        field("FiniteLiveGetTimes", row.finiteLiveGetTimes);
        field("BuySlotIdList", row.buySlotIdList);
        field("Version", row.version);
    }
};

struct LocalPlayerGiftDailyItem {
    int slotId = 0;
    int isPayed = 0;
    int64_t showTs = 0; ///< 0 until it is scheduled.

    PlayerGiftDailyInfo ToProto() const;

    static void Describe(auto& row, auto field) {
        field("SlotId", row.slotId);
        field("IsPayed", row.isPayed);
        field("ShowTs", row.showTs);
    }
};

struct LocalPlayerGiftTravelPack {
    int round = 0;
    int64_t showTs = 0;
    int64_t endTs = 0;
    int buyCount = 0;

    // The answer is not among the described fields; only the round, the times and the count are.
    bool IsOpen() const;
    PlayerGiftTravelInfo ToProto() const;

    static void Describe(auto& row, auto field) {
        field("Round", row.round);
        field("ShowTs", row.showTs);
        field("EndTs", row.endTs);
        field("BuyCount", row.buyCount);
    }
};

struct LocalPlayerGiftStarterPack {
    int64_t showTs = 0;
    int64_t endTs = 0;

    bool IsFinished() const;
    PlayerGiftStarterPackInfo ToProto() const;

    static void Describe(auto& row, auto field) {
        field("ShowTs", row.showTs);
        field("EndTs", row.endTs);
    }
};

// The three kinds of offer are nested here and have no row Id of their own, so a change to one of
// them rewrites the whole row. Like the store's row, it is made once and must not be removed
// afterwards.
struct LocalPlayerGiftTable : BaseRow {
    static constexpr std::string_view TableName = "LocalPlayerGiftTable";

    int64_t newPlayerBuyTs = 0;
    int64_t newPlayerEndTs = 0;
    int64_t infiniteLiveTs = 0;
    int64_t resetTimeStamp = 0;
    std::vector<LocalPlayerGiftDailyItem> dailyItems;
    LocalPlayerGiftTravelPack travelInfo;
    LocalPlayerGiftStarterPack starterPackInfo;

    S2C_PlayerGiftData ToProto() const;

    static void Describe(auto& row, auto field) {
        field("NewPlayerBuyTs", row.newPlayerBuyTs);
        field("NewPlayerEndTs", row.newPlayerEndTs);
        field("InfiniteLiveTs", row.infiniteLiveTs);
        field("ResetTimeStamp", row.resetTimeStamp);
        field("DailyItems", row.dailyItems);
        field("TravelInfo", row.travelInfo);
        field("StarterPackInfo", row.starterPackInfo);
    }
};

struct LocalPiggyBankInfo : BaseRow {
    static constexpr std::string_view TableName = "LocalPiggyBankInfo";

    // Must not go below 0: with -1 in a row whose Id is 0, ImpossibleValue returns
    // "PiggyBankDiamond of row 0 of LocalPiggyBankInfo is -1", and the save counts as damaged.
    int piggyBankDiamond = 0;
    bool canBuyPiggyBank = false;
    int64_t startTime = 0;
    int64_t endTime = 0;
    // Falls under the same check as the diamonds, so it must not be negative either.
    int round = 0;

    /// The bank never holds less than nothing, nor more than its large offer pays out.
    void AddDiamond(int amount);
    PiggyBankInfo ToProto() const;
    std::string ToString() const;

    /// The store slot of the large offer, which is the second of the piggy-bank products.
    static std::optional<int> LargeOfferSlot();

    static void Describe(auto& row, auto field) {
        field("PiggyBankDiamond", row.piggyBankDiamond);
        // SaveCheck's visitor leaves out bool values explicitly, since std::is_arithmetic is true
        // for them as well.
        field("CanBuyPiggyBank", row.canBuyPiggyBank);
        field("StartTime", row.startTime);
        field("EndTime", row.endTime);
        field("Round", row.round);
    }
};

struct LimitGiftItemInfo {
    int id = 0;
    int shopId = 0;
    int64_t startTime = 0;
    int64_t endTime = 0;
    std::string tag;

    LimitGiftItemData ToProto() const;

    static void Describe(auto& row, auto field) {
        field("Id", row.id);
        field("ShopId", row.shopId);
        field("StartTime", row.startTime);
        field("EndTime", row.endTime);
        field("Tag", row.tag);
    }
};

/// Its table is part of every save, though no rule reads or writes a row of it.
struct LimitGiftDataTable : BaseRow {
    // DataService lists this name too, so CheckTables creates the table if it is absent. SaveCheck
    // does not count its row among those made once, so a save without one is still complete.
    static constexpr std::string_view TableName = "LimitGiftDataTable";

    int64_t lastRefreshTime = 0;
    int liveBuyCnt = 0;
    int coinBuyCnt = 0;
    int slotBuyCnt = 0;
    std::vector<int> todayFinishList;
    std::vector<int> triggerList;
    std::vector<LimitGiftItemInfo> giftInfoList;

    static void Describe(auto& row, auto field) {
        field("LastRefreshTime", row.lastRefreshTime);
        field("LiveBuyCnt", row.liveBuyCnt);
        field("CoinBuyCnt", row.coinBuyCnt);
        field("SlotBuyCnt", row.slotBuyCnt);
        field("TodayFinishList", row.todayFinishList);
        field("TriggerList", row.triggerList);
        field("GiftInfoList", row.giftInfoList);
    }
};

} // namespace LocalStorage

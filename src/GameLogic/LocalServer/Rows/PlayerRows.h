#pragma once

// The player, the bag, the puzzle's progress and the economy log. All times are server seconds.

#include "GameLogic/Data/Dictionaries.h"
#include "GameLogic/LocalServer/Storage/RowCodec.h"
#include "GameProto/Network/Messages.h"

#include <optional>

namespace LocalStorage {

/// The rows that this save has made of those that are made once and never removed, and that a start would otherwise
/// make again when they are missing: so a row that the save has had and lost can be told from one that it has never
/// had (a save from before its feature, or a feature not yet open). Of the other tables of many rows, the keys that
/// they held when the record was last written: so a row that the save holds and has lost can be told from one that
/// play has removed.
struct MadeRows {
    /// In ascending order; none in a save from before they were kept.
    using Keys = std::optional<std::vector<int64_t>>;

    std::vector<std::string> tables; ///< The tables of single rows.
    std::vector<int64_t> levelPass;  ///< The keys of `LevelPassReward` rows, in ascending order.
    Keys bag, houseItems, humanItems, collection, gallery, mails, usageCaches, dailyTasks;

    static void Describe(auto& row, auto field) {
        field("Tables", row.tables);
        field("LevelPass", row.levelPass);
        field("InventoryInfo", row.bag);
        field("LocalHouseItem", row.houseItems);
        field("LocalHumanItem", row.humanItems);
        field("CollectionInfo", row.collection);
        field("GalleryInfo", row.gallery);
        field("LocalMailInfo", row.mails);
        field("LocalUsageCache", row.usageCaches);
        field("LocalDailyTaskInfo", row.dailyTasks);
    }
};

struct PlayerInfo : BaseRow {
    static constexpr std::string_view TableName = "PlayerInfo";

    int64_t userId = 0; ///< At the game server; 0 until it has named the player.
    std::string guid;
    int level = 0;
    int exp = 0;
    int coin = 0;
    int diamond = 0;
    int live = 0;
    int heart = 0;
    int changeNameTimes = 0;
    std::string userName;
    std::string country;
    int64_t activeAt = 0;
    int64_t lastLoginAt = 0;
    int64_t lastDayChangeAt = 0;
    int64_t registerTime = 0;
    int64_t lastActiveTime = 0;
    int64_t setting = 0; ///< The client's `PlayerSetting` bits.
    int avatar = 0;
    int frame = 0;
    int familyId = 0;
    int liveLimit = 0;
    std::string language;
    int totalUsedCoin = 0;
    int totalGetCoin = 0;
    int totalUsedDiamond = 0;
    int totalGetDiamond = 0;
    int totalUsedLive = 0;
    int totalGetLive = 0;
    /// None in a save from before the record was kept.
    std::optional<MadeRows> made;

    /// All five amounts are present.
    PlayerCounter ToProtoCounter() const;
    S2C_PlayerInfo ToProto() const;
    std::string ToString() const;

    static void Describe(auto& row, auto field) {
        field("UserId", row.userId);
        field("Guid", row.guid);
        field("Level", row.level);
        field("Exp", row.exp);
        field("Coin", row.coin);
        field("Diamond", row.diamond);
        field("Live", row.live);
        field("Heart", row.heart);
        field("ChangeNameTimes", row.changeNameTimes);
        field("UserName", row.userName);
        field("Country", row.country);
        field("ActiveAt", row.activeAt);
        field("LastLoginAt", row.lastLoginAt);
        field("LastDayChangeAt", row.lastDayChangeAt);
        field("RegisterTime", row.registerTime);
        field("LastActiveTime", row.lastActiveTime);
        field("Setting", row.setting);
        field("Avatar", row.avatar);
        field("Frame", row.frame);
        field("FamilyId", row.familyId);
        field("LiveLimit", row.liveLimit);
        field("Language", row.language);
        field("TotalUsedCoin", row.totalUsedCoin);
        field("TotalGetCoin", row.totalGetCoin);
        field("TotalUsedDiamond", row.totalUsedDiamond);
        field("TotalGetDiamond", row.totalGetDiamond);
        field("TotalUsedLive", row.totalUsedLive);
        field("TotalGetLive", row.totalGetLive);
        field("Made", row.made);
    }
};

struct PlayerStatistics : BaseRow {
    static constexpr std::string_view TableName = "PlayerStatistics";

    int64_t playerInitTs = 0;
    float totalPayMoney = 0;
    int64_t playerLevelPassTS = 0; ///< Above 0 once the level pass is owned.
    int64_t noAdEndTimeStamp = 0;
    int changeNameNums = 0;
    int64_t liveRecoverAt = 0;    ///< From when the next life is counted.
    bool needRecoverLive = false; ///< Not stored: each launch works it out from the lives.
    int floatAdsCount = 0;
    int useBuilderAdCount = 0;
    int64_t updatedAt = 0;
    int taskDailyCount = 0;
    int taskWeeklyCount = 0;
    int mailCount = 0; ///< The last mail id handed out.
    std::vector<std::string> guideIds;

    void Init();
    void DailyReset() { useBuilderAdCount = 0; }
    void SetFinishGuide(const std::string& guideId);
    void AddTaskDailyCount(int count);
    void AddTaskWeekCount(int count);
    void AddFloatAdsCount();
    void AddBuilderAdsCount();
    /// Ignores amounts that are not above 0.
    void AddTotalPayMoney(float amount);
    /// Extends a running period, or else counts from now.
    void AddNoAdTime(int days);
    bool GetIsConsume() const { return totalPayMoney > 0; }
    bool HasLevelPass() const { return playerLevelPassTS > 0; }
    S2C_PlayerStatistics ToProto() const;

    static void Describe(auto& row, auto field) {
        field("PlayerInitTs", row.playerInitTs);
        field("TotalPayMoney", row.totalPayMoney);
        field("PlayerLevelPassTS", row.playerLevelPassTS);
        field("NoAdEndTimeStamp", row.noAdEndTimeStamp);
        field("ChangeNameNums", row.changeNameNums);
        field("LiveRecoverAt", row.liveRecoverAt);
        field("FloatAdsCount", row.floatAdsCount);
        field("UseBuilderAdCount", row.useBuilderAdCount);
        field("UpdatedAt", row.updatedAt);
        field("TaskDailyCount", row.taskDailyCount);
        field("TaskWeeklyCount", row.taskWeeklyCount);
        field("MailCount", row.mailCount);
        field("GuideIds", row.guideIds);
    }
};

/// Keyed by goods id. The row stays when its count reaches 0.
struct InventoryInfo : BaseRow {
    static constexpr std::string_view TableName = "InventoryInfo";

    int num = 0;

    BagItem ToProto() const;
    std::string ToString() const;

    static void Describe(auto& row, auto field) { field("Num", row.num); }
};

struct HeadFrameInfo : BaseRow {
    static constexpr std::string_view TableName = "HeadFrameInfo";

    std::vector<int> unlockHeads;
    std::vector<int> unlockFrames;

    S2C_HeadFrameInfo ToProto() const;

    static void Describe(auto& row, auto field) {
        field("UnlockHeads", row.unlockHeads);
        field("UnlockFrames", row.unlockFrames);
    }
};

/// An amount that is handed back unless the game server knows of its use. Keyed by usage id.
struct LocalUsageCache : BaseRow {
    static constexpr std::string_view TableName = "LocalUsageCache";

    std::string rewardType; ///< The name of a `RewardType`; only "Coin" and "Diamond" are ever handed back.
    int count = 0;
    std::string usage;
    int64_t createdAt = 0;

    void AddRefundTo(PlayerCounter& refund) const;

    static void Describe(auto& row, auto field) {
        field("RewardType", row.rewardType);
        field("Count", row.count);
        field("Usage", row.usage);
        field("CreatedAt", row.createdAt);
    }
};

/// An entry of the economy log, kept until the game server acknowledges it. Keyed by log id.
struct LogBatchItemTable : BaseRow {
    static constexpr std::string_view TableName = "LogBatchItemTable";

    LogType lType = LogUnknown;
    int64_t ts = 0;
    int64_t dv = 0;    ///< The amount that changed hands.
    int64_t stock = 0; ///< What was held afterwards.
    IntIntDictionary goodDic;
    UsageType uType = UsageCommon;
    int del = 0; ///< 1 once the entry is void.

    LogBatchItem ToProto() const;

    static void Describe(auto& row, auto field) {
        field("LType", row.lType);
        field("Ts", row.ts);
        field("Dv", row.dv);
        field("Stock", row.stock);
        field("GoodDic", row.goodDic);
        field("UType", row.uType);
        field("Del", row.del);
    }
};

struct LocalLogBatchTable : BaseRow {
    static constexpr std::string_view TableName = "LocalLogBatchTable";

    int64_t logId = 0; ///< The last one handed out.
    int colUp = 0;     ///< 1 while the collection waits for its upload.

    /// Hands out the next id, beyond `lastStoredId` too; the first is 1.
    int64_t GetLogId(int64_t lastStoredId) { return logId = std::max(logId, lastStoredId) + 1; }
    void SetCollectionNeedUpLoad(bool needed) { colUp = needed ? 1 : 0; }

    static void Describe(auto& row, auto field) {
        field("LogId", row.logId);
        field("ColUp", row.colUp);
    }
};

struct LocalScrewInfo : BaseRow {
    static constexpr std::string_view TableName = "LocalScrewInfo";

    int levelId = 0; ///< The level to play next.
    int lastFinishedLevelId = 0;
    int winningStreak = 0;
    int cacheLive = 0; ///< The life that the last start took, which a win gives back.
    int levelMax = 0;
    std::vector<int> unlockList;   ///< Levels whose feature reward was granted.
    std::vector<int> reusedLevels; ///< Normal levels whose board has been lent to a cycle level.
    int reuseLevel = 0;            ///< Whose board the current level plays: 0 for its own, -1 when none was found.
    std::vector<int> claimLevelChests;
    int startLevelNum = 0;
    int64_t infiniteLiveEndTime = 0;
    /// One entry for each win whose reward, or whose extra reward for an ad, has not been paid yet.
    std::vector<int> unpaidWins;
    std::vector<int> unpaidAdWins;

    void AddReusedLevelId(int reusedLevelId);
    bool ReachedLastLevel() const { return levelId >= 1 && levelId == lastFinishedLevelId; }
    bool IsReachLevel(int level) const { return levelId >= level; }
    bool IsInfiniteLive() const;
    void ClearInfiniteTime() { infiniteLiveEndTime = 0; }
    /// Extends a running period, or else counts from now.
    void AddInfiniteTime(int64_t seconds);
    ScrewInfo ToProto() const;
    std::string ToString() const;

    static void Describe(auto& row, auto field) {
        field("LevelId", row.levelId);
        field("LastFinishedLevelId", row.lastFinishedLevelId);
        field("WinningStreak", row.winningStreak);
        field("CacheLive", row.cacheLive);
        field("LevelMax", row.levelMax);
        field("UnlockList", row.unlockList);
        field("ReusedLevels", row.reusedLevels);
        field("ReuseLevel", row.reuseLevel);
        field("ClaimLevelChests", row.claimLevelChests);
        field("StartLevelNum", row.startLevelNum);
        field("InfiniteLiveEndTime", row.infiniteLiveEndTime);
        field("UnpaidWins", row.unpaidWins);
        field("UnpaidAdWins", row.unpaidAdWins);
    }
};

} // namespace LocalStorage

#pragma once

// Passes, sign-in, spin, mail, daily tasks, collection and gallery. All times are server seconds.

#include "GameLogic/LocalServer/Storage/RowCodec.h"
#include "GameLogic/Passes/SeasonPass/FashionDataHelper.h"
#include "GameProto/GenConfig/TbDailyTask.h"
#include "GameProto/GenConfig/TbMailContent.h"
#include "GameProto/Network/Messages.h"

#include <map>

namespace LocalStorage {

/// The season pass. Its points are goods in the bag; `points` below is the bag's count of them.
struct LocalFashionPassInfo : BaseRow {
    static constexpr std::string_view TableName = "LocalFashionPassInfo";

    std::string passId; ///< The date of the season's start.
    int point = 0;
    int level = 0;
    int nextLevelPoint = 0;    ///< What it takes to leave this level.
    int curLevelPoint = 0;     ///< Gathered within this level.
    int lastLinkedItemNum = 0; ///< The bag's count when points were last taken over.
    PassVipLevel vipLevel = PassVipLevel::Free;
    int rewardLevel = 0; ///< The highest endless level that has been paid.
    int keyAnim = 0;
    int claimedTimes = 0;
    std::vector<int> claimedFreeLevels;
    std::vector<int> claimedVipLevels;
    std::vector<int> claimedAdsLevels;
    int64_t startTs = 0;
    int64_t endTs = 0;
    bool isMailed = false;

    bool InExpireDate() const;
    bool IsExpired() const;
    bool ClaimedFreeLevel(int passLevel) const;
    bool ClaimedVipLevel(int passLevel) const;
    /// Never lowers `rewardLevel`.
    void SetEndlessRewardLevel(int passLevel) { rewardLevel = std::max(rewardLevel, passLevel); }
    /// Takes over newly gained points and climbs as far as they reach. A level that costs nothing stops the climb.
    void CalculateLevel(int points);
    /// The caller empties the bag of points.
    void SetNewCycle(int64_t start, int64_t end, int startLevel);
    /// Repairs a running season that is stuck on a level without a cost.
    void FixChangeCountLevel(int points);
    FashionPassInfo ToProto() const;

    static void Describe(auto& row, auto field) {
        field("passid", row.passId);
        field("pt", row.point);
        field("lv", row.level);
        field("nlpt", row.nextLevelPoint);
        field("clpt", row.curLevelPoint);
        field("llin", row.lastLinkedItemNum);
        field("viplv", row.vipLevel);
        field("rwdlv", row.rewardLevel);
        field("kanim", row.keyAnim);
        field("clmtms", row.claimedTimes);
        field("freelvs", row.claimedFreeLevels);
        field("viplvs", row.claimedVipLevels);
        field("adlvs", row.claimedAdsLevels);
        field("sts", row.startTs);
        field("ets", row.endTs);
        field("mail", row.isMailed);
    }
};

/// Keyed by player level.
struct LevelPassReward : BaseRow {
    static constexpr std::string_view TableName = "LevelPassReward";

    bool isGetFreeReward = false;
    bool isGetPayReward = false;
    bool isGetAdsReward = false;

    /// None when the level is no longer in the table.
    std::optional<LevelPassRow> ToProto() const;
    std::string ToString() const;

    static void Describe(auto& row, auto field) {
        field("IsGetFreeReward", row.isGetFreeReward);
        field("IsGetPayReward", row.isGetPayReward);
        field("IsGetAdsReward", row.isGetAdsReward);
    }
};

struct LocalDaySignReward {
    DaySignRewardState state = WaitSigned;
    Reward reward;

    DaySignReward ToProto() const;

    static void Describe(auto& row, auto field) {
        field("State", row.state);
        field("Reward", row.reward);
    }
};

struct DaySignInfo : BaseRow {
    static constexpr std::string_view TableName = "DaySignInfo";

    int signedIn = 0; ///< Days signed in this run of the calendar.
    int64_t lastSignedTime = 0;
    std::map<int, LocalDaySignReward> signRewards;       ///< By day.
    std::map<int, LocalDaySignReward> accumulateRewards; ///< By number of days signed.

    static void Describe(auto& row, auto field) {
        field("SignedIn", row.signedIn);
        field("LastSignedTime", row.lastSignedTime);
        field("SignRewards", row.signRewards);
        field("AccumulateRewards", row.accumulateRewards);
    }
};

struct LuckySpinInfo : BaseRow {
    static constexpr std::string_view TableName = "LuckySpinInfo";

    int useDiamondCount = 0; ///< Today, as is the next.
    int useAdCount = 0;
    int totalTurnCount = 0;
    int64_t adCdEndTime = 0;

    void UseFree();
    void UseAd(int waitSeconds);
    void UseDiamond();
    void DailyReset();

    static void Describe(auto& row, auto field) {
        field("UseDiamondCount", row.useDiamondCount);
        field("UseAdCount", row.useAdCount);
        field("TotalTurnCount", row.totalTurnCount);
        field("AdCdEndTime", row.adCdEndTime);
    }
};

/// Keyed by a sequence number that the statistics hand out.
struct LocalMailInfo : BaseRow {
    static constexpr std::string_view TableName = "LocalMailInfo";

    std::string iconAtlas;
    std::string icon;
    std::string title;
    std::string desc;
    std::string sender;
    int64_t date = 0;
    std::optional<Reward> reward;
    bool isGetReward = false;
    int64_t remoteId = 0; ///< The game server's id; 0 for a mail written here.

    static LocalMailInfo CreatLocalMail(int64_t mailId, const EmailInfoBrief& brief);
    /// A blank `text` and a missing `gift` are taken from the template.
    static LocalMailInfo CreatLocalMail(int64_t mailId, const DRMailContent& content, const std::string& text,
                                        const std::optional<Reward>& gift);
    MailDetail ToProto() const;

    static void Describe(auto& row, auto field) {
        field("IconAtlas", row.iconAtlas);
        field("Icon", row.icon);
        field("Title", row.title);
        field("Desc", row.desc);
        field("Sender", row.sender);
        field("Date", row.date);
        field("Reward", row.reward);
        field("IsGetReward", row.isGetReward);
        field("RemoteId", row.remoteId);
    }
};

/// Keyed by daily task id.
struct LocalDailyTaskInfo : BaseRow {
    static constexpr std::string_view TableName = "LocalDailyTaskInfo";

    TaskState status = NotStart;
    int process = 0;
    TaskCondition taskConditionType{};
    int paramM = 0; ///< The condition's parameter; below 1 means any.
    int paramN = 0; ///< The count to reach.
    Reward reward;

    static LocalDailyTaskInfo CreatDailyTask(const DRDailyTask& task, int playerLevel);
    bool IsSameCondition(TaskCondition condition, int parameter) const {
        return condition == taskConditionType && (parameter == paramM || paramM < 1);
    }
    DailyTaskInfo ToProto() const;

    static void Describe(auto& row, auto field) {
        field("Status", row.status);
        field("Process", row.process);
        field("TaskConditionType", row.taskConditionType);
        field("ParamM", row.paramM);
        field("ParamN", row.paramN);
        field("Reward", row.reward);
    }
};

/// Keyed by the id of goods that the player has received at least once.
struct CollectionInfo : BaseRow {
    static constexpr std::string_view TableName = "CollectionInfo";

    bool isGetReward = false;

    CollectionRow ToProto() const;
    std::string ToString() const;

    static void Describe(auto& row, auto field) { field("IsGetReward", row.isGetReward); }
};

/// Keyed in order of creation, from 0.
struct GalleryInfo : BaseRow {
    static constexpr std::string_view TableName = "GalleryInfo";

    int pageIndex = 0;
    bool isGetReward = false;
    std::map<int, std::string> paintInfoDic; ///< Level id to the date of painting.

    GalleryRow ToProto() const;
    std::string ToString() const;

    static void Describe(auto& row, auto field) {
        field("PageIndex", row.pageIndex);
        field("IsGetReward", row.isGetReward);
        field("PaintInfoDic", row.paintInfoDic);
    }
};

} // namespace LocalStorage

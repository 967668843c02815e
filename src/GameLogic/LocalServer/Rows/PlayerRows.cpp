/*
 * Converts the player, bag, log and puzzle rows into messages and keeps the counters and end times
 * they hold. The `Add...` methods change a row in memory only; nothing here writes it to storage.
 * End times are absolute, so a period is running while `Now()` is below its end, and extending one
 * starts from whichever is later, now or the old end.
 */
#include "GameLogic/LocalServer/Rows/PlayerRows.h"

#include "GameLogic/LocalServer/Rules.h"

namespace LocalStorage {

PlayerCounter PlayerInfo::ToProtoCounter() const {
    PlayerCounter counter;
    counter.set_coin(coin);
    counter.set_live(live);
    counter.set_heart(heart);
    counter.set_diamond(diamond);
    counter.set_exp(exp);
    return counter;
}

// The two times are narrowed from the row's 64 bits to 32. The currencies travel in the nested
// counter, built by `ToProtoCounter`.
S2C_PlayerInfo PlayerInfo::ToProto() const {
    S2C_PlayerInfo info;
    info.set_id(userId);
    info.set_level(level);
    info.set_lastlogintime(static_cast<int32_t>(lastLoginAt));
    info.set_registertime(static_cast<int32_t>(registerTime));
    info.set_avatar(avatar);
    info.set_frame(frame);
    info.set_familyid(familyId);
    info.set_name(userName);
    info.set_lan(language);
    info.set_changenametimes(changeNameTimes);
    info.set_livelimit(liveLimit);
    info.set_country(country);
    info.set_setting(setting);
    *info.mutable_counter() = ToProtoCounter();
    return info;
}

std::string PlayerInfo::ToString() const {
    return fmt::format("[PlayerInfo: UserId={}, Level={},Exp={},Coin={},Diamond={},Live={},Heart={},", userId, level,
                       exp, coin, diamond, live, heart);
}

// Each call overwrites the earlier stamp.
void PlayerStatistics::Init() {
    playerInitTs = Now();
}

void PlayerStatistics::SetFinishGuide(const std::string& guideId) {
    AppendOnce(guideIds, guideId);
}

void PlayerStatistics::AddTaskDailyCount(int count) {
    AddTo(taskDailyCount, count);
}

void PlayerStatistics::AddTaskWeekCount(int count) {
    AddTo(taskWeeklyCount, count);
}

void PlayerStatistics::AddFloatAdsCount() {
    AddTo(floatAdsCount, 1);
}

void PlayerStatistics::AddBuilderAdsCount() {
    AddTo(useBuilderAdCount, 1);
}

// Since nothing is ever subtracted here, `GetIsConsume` stays true after the first payment that
// counts.
void PlayerStatistics::AddTotalPayMoney(float amount) {
    if (amount > 0)
        totalPayMoney += amount;
}

// At time 1000, an old end of 5000 is extended from 5000, while an old end of 400 has lapsed and
// the days count from 1000.
void PlayerStatistics::AddNoAdTime(int days) {
    noAdEndTimeStamp = std::max(Now(), noAdEndTimeStamp) + days * SecondsPerDay;
}

// The weekly task count, the mail counter, the finished guides and the life recovery time are not
// sent.
S2C_PlayerStatistics PlayerStatistics::ToProto() const {
    S2C_PlayerStatistics statistics;
    statistics.set_playerinittimestamp(playerInitTs);
    statistics.set_totalpaymoney(totalPayMoney);
    statistics.set_levelpasstimestamp(playerLevelPassTS);
    statistics.set_usebuilderadcount(useBuilderAdCount);
    statistics.set_finishdailytaskcount(taskDailyCount);
    statistics.set_noadendtimestamp(noAdEndTimeStamp);
    statistics.set_floatadscount(floatAdsCount);
    return statistics;
}

BagItem InventoryInfo::ToProto() const {
    BagItem item;
    item.set_id(IntId());
    item.set_count(num);
    return item;
}

std::string InventoryInfo::ToString() const {
    return fmt::format("InventoryInfo: GoodsId={}, Count={}", id, num);
}

S2C_HeadFrameInfo HeadFrameInfo::ToProto() const {
    S2C_HeadFrameInfo info;
    CopyInto(info.mutable_unlockavatar(), unlockHeads);
    CopyInto(info.mutable_unlockframe(), unlockFrames);
    return info;
}

// Adds to what `refund` already holds, so one message can gather several rows: "Coin" rows of 30
// and 20 give 50 coins. The sum is made in 64 bits because two large ints could overflow before
// `Saturate` limits them. Other reward types leave `refund` unchanged.
void LocalUsageCache::AddRefundTo(PlayerCounter& refund) const {
    if (rewardType == "Coin")
        refund.set_coin(Saturate(int64_t{refund.coin()} + count));
    else if (rewardType == "Diamond")
        refund.set_diamond(Saturate(int64_t{refund.diamond()} + count));
}

// A void entry is converted like any other, with `del` telling the receiver.
LogBatchItem LogBatchItemTable::ToProto() const {
    LogBatchItem item;
    item.set_type(lType);
    item.set_logid(id);
    item.set_ts(ts);
    item.set_data(dv);
    item.set_stock(stock);
    for (const auto& [goodsId, count] : goodDic)
        (*item.mutable_goodsinfo())[goodsId] = count;
    item.set_usetype(uType);
    item.set_del(del);
    return item;
}

// Ids below 1 are refused because `reuseLevel` uses 0 and -1 as markers, which are not levels.
void LocalScrewInfo::AddReusedLevelId(int reusedLevelId) {
    if (reusedLevelId >= 1)
        AppendOnce(reusedLevels, reusedLevelId);
}

// The end second itself no longer counts, and an end of 0, as `ClearInfiniteTime` leaves it, is
// false.
bool LocalScrewInfo::IsInfiniteLive() const {
    return Now() < infiniteLiveEndTime;
}

// `Saturate` limits the added time to what an int holds. With 600 seconds at time 1000, an end of
// 1300 becomes 1900 and an end of 0 becomes 1600.
void LocalScrewInfo::AddInfiniteTime(int64_t seconds) {
    infiniteLiveEndTime = std::max(Now(), infiniteLiveEndTime) + Saturate(seconds);
}

// `cacheLive`, `startLevelNum`, `reusedLevels` and the lists of unpaid wins are bookkeeping that
// is not sent.
ScrewInfo LocalScrewInfo::ToProto() const {
    ScrewInfo info;
    info.set_levelid(levelId);
    info.set_lastfinishedlevelid(lastFinishedLevelId);
    info.set_winningstreak(winningStreak);
    info.set_infiniteliveendtime(infiniteLiveEndTime);
    info.set_levelmax(levelMax);
    info.set_reuselevelid(reuseLevel);
    CopyInto(info.mutable_unlocklist(), unlockList);
    CopyInto(info.mutable_claimlevelchests(), claimLevelChests);
    return info;
}

std::string LocalScrewInfo::ToString() const {
    return fmt::format("LocalScrewInfo: LevelId={}, WinningStreak={}", levelId, winningStreak);
}

} // namespace LocalStorage

/*
 * Answers what a pass level costs and gives, from the table, and what the player has reached and
 * claimed, from the last state received. The two sources meet in GetLevelOfKey, which starts at
 * the received level and walks the table's costs, and in the endless and red point checks, which
 * compare that level with the last normal one. No result is kept here, so each call reads the
 * table and the state afresh.
 */
#include "GameLogic/Passes/SeasonPass/FashionDataHelper.h"

#include "GameBase/Utils.h"
#include "GameLogic/Data/CounterExtension.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbActivity.h"
#include "GameProto/Network/GameData.h"

namespace GameLogic {
namespace {

// Searches from the back, so the table's order matters: the last normal row's Id is taken as the
// highest normal level.
const DRFashionPass* LastRow(bool isLoop) {
    const auto& rows = TableMgr::Table().TbFashionPass().DataList();
    const auto found = std::find_if(rows.rbegin(), rows.rend(), [&](const auto& row) { return row.IsLoop == isLoop; });
    return found == rows.rend() ? nullptr : &*found;
}

int PointsOf(const DRFashionPass* row) {
    return row ? row->FashionPoint : 0;
}

} // namespace

namespace FashionDataHelper {

const DRFashionPass* GetLoopItem() {
    return LastRow(true);
}

const DRFashionPass* GetMaxNormalItem() {
    return LastRow(false);
}

int GetMaxNormalLevel() {
    const DRFashionPass* last = GetMaxNormalItem();
    return last ? last->Id : 0;
}

const DRFashionPass* GetLevelItem(int level) {
    return level > GetMaxNormalLevel() ? GetLoopItem() : TableMgr::Table().TbFashionPass().GetOrDefault(level);
}

// A normal row holds the total from the start, the loop row the cost of one level. With normal
// rows at 100 and 250 points, leaving the first costs 150; from the last normal level on, each
// level costs the loop row's full value.
int GetLevelUpPoint(int level) {
    if (level < 0)
        return 0;
    if (level >= GetMaxNormalLevel())
        return PointsOf(GetLoopItem());
    return PointsOf(GetLevelItem(level + 1)) - PointsOf(GetLevelItem(level));
}

// If the last normal level is 30 at 3000 points and the loop row costs 200, level 32 begins at
// 3000 + 200 * 2 = 3400.
int GetKeyOfLevel(int level) {
    const int endlessLevels = level - GetMaxNormalLevel();
    return endlessLevels <= 0 ? PointsOf(GetLevelItem(level))
                              : PointsOf(GetMaxNormalItem()) + PointsOf(GetLoopItem()) * endlessLevels;
}

std::array<int, 2> GetLevelProgress(int level) {
    if (level < 0)
        return {0, 0};
    return {GetKeyOfLevel(level), GetKeyOfLevel(level + 1)};
}

// Moves the cached position by the keys gained or lost since `lastlinkeditemnum`. At level 5 with
// 40 points, a cached count of 140 and 170 keys now, the level holds 70 points; if it costs 60,
// the answer is level 6 with 10.
LevelAndPoints GetLevelOfKey(int key) {
    const auto state = FashionPassHelper::GetFashionPassInfo_C();
    if (!state)
        return {};
    LevelAndPoints at{static_cast<int>(state->level()),
                      static_cast<int>(state->curlevelpoint() + key - state->lastlinkeditemnum())};
    // With a cost of 60, 60 points stay on the level, and 61 become 1 point on the next. The test
    // for a positive cost ends the walk where the table yields no points; without it the loop
    // would never finish.
    if (at.points > state->nextlevelpoint()) {
        for (int cost = static_cast<int>(state->nextlevelpoint()); cost > 0 && at.points >= cost;
             cost = GetLevelUpPoint(++at.level))
            at.points -= cost;
    }
    // Each step back adds the cost of the level below: -10 points at level 3 become 40 at level 2
    // when that level costs 50.
    while (at.points < 0) {
        if (at.level < 2)
            return {1, 0};
        at.points += GetLevelUpPoint(--at.level);
    }
    return at;
}

std::optional<Reward> GetRewardConfig(int level, PassRewardType track) {
    const DRFashionPass* row = GetLevelItem(level);
    if (!row || track == PassRewardType::None)
        return std::nullopt;
    return track == PassRewardType::Vip ? CounterExtension::ConvertNetReward(row->PayCounter, row->PayGoods)
                                        : CounterExtension::ConvertNetReward(row->FreeCounter, row->FreeGoods);
}

std::vector<RewardItem> GetFreeRewardItem(const DRFashionPass& row) {
    using namespace CounterExtension;
    std::vector<RewardItem> items = ToRewardItems(ConvertNetReward(row.FreeCounter, row.FreeGoods));
    std::ranges::copy(ToRewardItems(ConvertNetReward(row.AdCounter, row.AdGoods)), std::back_inserter(items));
    return items;
}

} // namespace FashionDataHelper

namespace FashionPassHelper {

// The returned pointer aims at the inner message but shares ownership of the whole reply, so a
// caller's copy stays valid even if a newer reply replaces this one.
std::shared_ptr<const FashionPassInfo> GetFashionPassInfo_C() {
    const auto reply = GameData::Instance().GetFashionPassInfo();
    return reply && reply->has_info() ? std::shared_ptr<const FashionPassInfo>(reply, &reply->info()) : nullptr;
}

bool IsVip_C() {
    return GetVipLevel() == static_cast<int>(PassVipLevel::Vip1);
}

int GetVipLevel() {
    const auto state = GetFashionPassInfo_C();
    return state ? static_cast<int>(state->viplevel()) : 0;
}

bool InExpireDate_C() {
    return GetTimeRemain_C() > 0;
}

bool ClaimedLevel_C(int level, PassRewardType track) {
    const auto state = GetFashionPassInfo_C();
    return state && track != PassRewardType::None &&
           Contains(track == PassRewardType::Vip ? state->claimedviplevels() : state->claimedfreelevels(), level);
}

bool ClaimedAdsReward_C(int level) {
    const auto state = GetFashionPassInfo_C();
    return state && Contains(state->claimedadslevels(), level);
}

// The free track needs only the level to be reached; the paid one also needs a pass level other
// than 0.
bool CanClaimLevel_C(int level, PassRewardType track) {
    const auto state = GetFashionPassInfo_C();
    if (!state || state->level() < level || (track == PassRewardType::Vip && state->viplevel() == 0))
        return false;
    return !ClaimedLevel_C(level, track);
}

int64_t GetTimeRemain_C() {
    const auto state = GetFashionPassInfo_C();
    return state ? state->endts() - Utils::GetServerSeconds() : 0;
}

// Taking the larger of the two keeps normal levels out of the count. At level 33 with 30 normal
// levels, nothing claimed beyond them gives 3, and an endless claim up to 31 gives 2.
int GetEndlessRewardCount_C() {
    const auto state = GetFashionPassInfo_C();
    if (!state)
        return 0;
    return static_cast<int>(state->level() -
                            std::max<int64_t>(state->endlessrewardlevel(), FashionDataHelper::GetMaxNormalLevel()));
}

bool IsNeedShowRedPoint() {
    const auto state = GetFashionPassInfo_C();
    if (!state)
        return false;
    // The levels count from 0, so a player who has claimed them all has one claim more than this.
    const int64_t reached = std::min<int64_t>(state->level(), FashionDataHelper::GetMaxNormalLevel());
    // At level 3 there are four levels to claim, 0 to 3, so three claims still light the point and
    // four do not. The last condition can hold only past the last normal level, where `level`
    // exceeds `reached`.
    return state->claimedfreelevels_size() <= reached ||
           (state->viplevel() >= 1 && state->claimedviplevels_size() <= reached) ||
           (state->level() > reached && IsVip_C() && state->endlessrewardlevel() < state->level());
}

// The activity's row names the item that serves as the key; without that row the count is 0.
int GetFashionPassPoint() {
    const DRActivity* activity = TableMgr::Table().TbActivity().GetOrDefault(ActivityType::FashionPass);
    return activity ? GameData::Instance().GetBagGoodsCount(activity->GoodsId) : 0;
}

} // namespace FashionPassHelper
} // namespace GameLogic

#pragma once

#include "GameLogic/Data/RewardItem.h"
#include "GameProto/GenConfig/TbFashionPass.h"
#include "GameProto/Network/Messages.h"

namespace GameLogic {

/// The track of the season pass that a question is about.
enum class PassRewardType { None = -1, Free = 0, Vip = 1 };
enum class PassVipLevel { Free = 0, Vip1 = 1 };

/// The levels of the season pass and the points, or keys, between them. The table has normal levels from 0 on and
/// then one loop row, which stands for every level beyond them. What it lacks counts as 0 points.
namespace FashionDataHelper {

const DRFashionPass* GetLoopItem();
const DRFashionPass* GetMaxNormalItem();
int GetMaxNormalLevel();
/// The loop row for an endless level; null for a level that the table lacks.
const DRFashionPass* GetLevelItem(int level);
/// The points that it takes to leave a level.
int GetLevelUpPoint(int level);
/// The points that it takes to reach a level from the start.
int GetKeyOfLevel(int level);
/// The keys at which a level begins and ends.
std::array<int, 2> GetLevelProgress(int level);

struct LevelAndPoints {
    int level = 0;
    int points = 0;
    bool operator==(const LevelAndPoints&) const = default;
};

/// Where `key` points stand, counted from the cached state, which lags the bag by less than a level. A bar that is
/// exactly full stays on its level, and counting back stops at the start of level 1.
LevelAndPoints GetLevelOfKey(int key);

std::optional<Reward> GetRewardConfig(int level, PassRewardType track);
/// The free reward, followed by the one for an ad.
std::vector<RewardItem> GetFreeRewardItem(const DRFashionPass& row);

} // namespace FashionDataHelper

/// The player's season pass as the client last received it. Without one, every answer is false or 0.
namespace FashionPassHelper {

std::shared_ptr<const FashionPassInfo> GetFashionPassInfo_C();
bool IsVip_C();
int GetVipLevel();
bool InExpireDate_C();
bool ClaimedLevel_C(int level, PassRewardType track);
bool ClaimedAdsReward_C(int level);
bool CanClaimLevel_C(int level, PassRewardType track);
/// Seconds; negative after the end.
int64_t GetTimeRemain_C();
/// Endless levels reached and not yet claimed; negative before the last normal level.
int GetEndlessRewardCount_C();
bool IsNeedShowRedPoint();
/// The keys in the bag.
int GetFashionPassPoint();

} // namespace FashionPassHelper
} // namespace GameLogic

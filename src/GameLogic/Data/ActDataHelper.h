#pragma once

#include "GameProto/GenConfig/DRActivityTreasureHunt.h"
#include "GameProto/GenConfig/TbActivityConfig.h"
#include "GameProto/GenConfig/TbActivityMagicWonder.h"
#include "GameProto/Network/Messages.h"

/// Lookups for timed activities. Pointers to messages lead into the reply cache: do not keep them beyond the frame.
namespace GameLogic::ActDataHelper {

struct RefreshTime {
    int64_t nextTime = 0;
    int64_t secondsLeft = 0;
};

const ActivityInfo* GetActivityInfo(int64_t activityId);
const ActivityInfo* GetActivityInfo(GameConfig::ActivityType mainType);
std::optional<RefreshTime> GetNextActivityRefreshTime(GameConfig::ActivityType mainType);
/// Seconds until the earliest next start among the listed activities; nothing when none is listed.
std::optional<int64_t> GetNearNextNewActivity();
const StoreItemInfo* GetActivityShopGiftData(int shopId);

/// The goods that count as the activity's points; 0 without a row.
int GetActivityGoodsId(GameConfig::ActivityType type);
int GetActivityGoodsCount(GameConfig::ActivityType type);

// A missing key, or a value that is not a number, reads as "" or 0.
const DRActivityConfig* GetActivityConfigItem(const std::string& key);
std::string GetActivityConfigValueString(const std::string& key);
int GetActivityConfigValueInt(const std::string& key);
float GetActivityConfigValueFloat(const std::string& key);

const std::vector<DRActivityMagicWonder>& GetMagicWonderCfgList();

// The stages that come as JSON with an activity, sorted by id and read once for each activity id. Null when it has
// none; throws TableError when they are broken.
const std::vector<DRActivityTreasureHunt>* ConvertTreasureHuntCfg(const ActivityInfo& activityInfo);
const std::vector<DRActivityMagicWonder>* ConvertMagicWonderCfg(const ActivityInfo& activityInfo);

} // namespace GameLogic::ActDataHelper

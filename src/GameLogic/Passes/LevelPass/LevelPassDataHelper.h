#pragma once

#include "GameLogic/Data/RewardItem.h"
#include "GameProto/Network/Messages.h"

/// The reward track along the player's level, as the client last received it. Each row has a free reward, perhaps an
/// ad reward, and a pay reward that needs the pay track.
namespace GameLogic::LevelPassDataHelper {

/// By level.
std::vector<LevelPassRow> GetDataList();
std::optional<LevelPassRow> GetPassData(int level);

bool IsUnlockPayReward();
/// Whether it is open to the player, claimed or not.
bool IsCanGetReward(int level, LevelPassGetRewardType passType);
/// A row without an ad reward counts as having claimed that.
bool IsGotReward(int level, LevelPassGetRewardType passType);
/// Ad rewards do not count.
bool HasAnyCanGetRewardItem();

/// The free reward, then the ad reward.
std::vector<RewardItem> GetFreeRewardItem(const LevelPassRow& row);
/// The pay rewards up to that level, summed; all of them for a negative level.
std::vector<RewardItem> GetTotalPayRewardItems(int level);

/// 0 before the player is known.
int GetPlayerLevel();
/// How far the experience has come within the player's level, 0 to 1; 1 at the last level.
float CalculateExpectedSliderValue();

// Which animations of the screen this player has seen.

/// At least 1.
int GetLastAnimLevel();
void SetLastAnimLevel(int level);
bool IsFinishedAnim(int level);
/// The box opens with the pay track; without that it is never finished, and nothing is stored.
bool IsFinishedBoxAnim();
void SetFinishedBoxAnim(bool isFinished);
std::string GetLastSaveKey(std::string_view key);

} // namespace GameLogic::LevelPassDataHelper

#pragma once

#include "GameBase/Namespaces.h"
#include "GameProto/GenConfig/Tables.h"

/// Which levels carry a chest, seen from the last level that the player finished. With `isClaim` that level's own chest
/// counts as the next one, as it does on its win screen; otherwise as the last one. 0 stands for none.
namespace GameLogic::LevelChestHelper {

/// Experience alone fills no chest.
bool IsHaveReward(const DRScrewLevel& level);
int GetNextChestLevel(bool isClaim);
int GetLastChestLevel(bool isClaim);

} // namespace GameLogic::LevelChestHelper

/*
 * Finds the nearest chest levels on either side of the player's progress. Both lookups go through
 * ChestLevels, which splits the rewarded levels of the table at one boundary, so a level is either
 * ahead or behind, never both.
 */
#include "GameLogic/Chest/LevelChestHelper.h"

#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbScrewLevel.h"
#include "GameProto/Network/GameData.h"

namespace GameLogic::LevelChestHelper {
namespace {

/// The chest levels that the player has left behind, or those that lie ahead.
std::vector<const DRScrewLevel*> ChestLevels(bool ahead, bool isClaim) {
    const auto progress = GameData::Instance().GetScrewInfo();
    if (!progress)
        return {};
    // With levelid 8 the last finished level is 7: a claim puts the boundary at 7, so that level
    // is ahead, otherwise at 8, so it is behind.
    const int firstAhead = std::max(progress->levelid() - 1, 0) + (isClaim ? 0 : 1);
    return TableMgr::Table().TbScrewLevel().FindAll([&](const DRScrewLevel& level) {
        return level.PageIndex >= 1 && IsHaveReward(level) && (level.ID >= firstAhead) == ahead;
    });
}

} // namespace

bool IsHaveReward(const DRScrewLevel& level) {
    const GameConfig::Counter& counter = level.ChestCounter;
    return (!level.ChestGoods.empty() && level.ChestGoods.front().Id >= 1) || counter.Diamond >= 1 ||
           counter.Coin >= 1 || counter.Live >= 1;
}

int GetNextChestLevel(bool isClaim) {
    const auto levels = ChestLevels(true, isClaim);
    // The first match in table order, whereas the last chest is searched for by its highest ID.
    return levels.empty() ? 0 : levels.front()->ID;
}

int GetLastChestLevel(bool isClaim) {
    const auto levels = ChestLevels(false, isClaim);
    return levels.empty() ? 0 : std::ranges::max(levels, {}, &DRScrewLevel::ID)->ID;
}

} // namespace GameLogic::LevelChestHelper

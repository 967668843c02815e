#pragma once

#include "GameLogic/Data/RewardItem.h"
#include "GameProto/GenConfig/Values.h"
#include "GameProto/Network/Messages.h"

#include <array>
#include <utility>
#include <vector>

/// Converts between the three forms of a reward: the tables' Counter and Pairs, the wire's Reward, and the list of
/// RewardItems. The order of a list is the order in which it is shown and flown.
namespace GameLogic::CounterExtension {

bool IsEmpty(const PlayerCounter& counter);
/// A goods entry makes a reward non-empty even when its count is 0.
bool IsEmpty(const Reward& reward);

/// The positive amounts, in the order experience, lives, coins, diamonds, hearts.
std::vector<RewardItem> ToRewardItems(const PlayerCounter& counter);
/// In the reward's order, or by id when sorted. Goods without a row are logged and left out.
std::vector<RewardItem> ToRewardItemsOnlyGoods(const Reward& reward, bool sort = false);
/// Currencies, then goods.
std::vector<RewardItem> ToRewardItems(const Reward& reward, bool sort = false);
/// Goods, then currencies.
std::vector<RewardItem> ToGoodRewardItems(const Reward& reward, bool isSort = false);

/// Coins, diamonds, experience and lives, zeros included.
std::array<std::pair<RewardType, int>, 4> GetRewardTuplesByCounter(const GameConfig::Counter& counter);
/// The positive amounts, in the order of GetRewardTuplesByCounter.
std::vector<RewardItem> ToRewardItems(const GameConfig::Counter& counter);

/// Sets only the positive amounts.
PlayerCounter ConvertNetPlayerCounter(const GameConfig::Counter& gCounter, int multiplier = 1);
/// Sums repeated goods and skips ids below 1.
Reward ConvertNetReward(const GameConfig::Counter& gCounter, const std::vector<GameConfig::Pair>& gGoods,
                        int multiplier = 1);

/// Adds `otherReward` to `self`.
void Merge(Reward& self, const Reward& otherReward);
/// Multiplies every amount, rounding halves to the even neighbour.
void ScaleTo(Reward& self, float pct);

} // namespace GameLogic::CounterExtension

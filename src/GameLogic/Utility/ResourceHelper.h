#pragma once

#include "GameLogic/Data/RewardItem.h"
#include "GameProto/GenConfig/Enums.h"

/// Loads art and other assets by the game's naming rules.
namespace GameLogic::ResourceHelper {

/// The kind of reward that goods of this type are shown and granted as.
constexpr RewardType GetRewardType(GoodsMainType mainType) {
    switch (mainType) {
    case GoodsMainType::Activity:
        return RewardType::Activity;
    case GoodsMainType::Avatar:
        return RewardType::Avatar;
    case GoodsMainType::Ticket:
        return RewardType::Prop;
    case GoodsMainType::InfiniteLive:
        return RewardType::InfiniteLive;
    case GoodsMainType::Revive:
        return RewardType::Revive;
    default:
        return RewardType::Goods;
    }
}

} // namespace GameLogic::ResourceHelper

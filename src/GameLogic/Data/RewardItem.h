#pragma once

#include "GameBase/EnumNames.h"
#include "GameBase/Namespaces.h"
#include "GameProto/GenConfig/Enums.h"

namespace GameLogic {

enum class RewardType : int {
    Unknown = 0,
    Exp = 1,
    Diamond = 2,
    Coin = 3,
    Live = 4,
    Heart = 5,
    Money = 6,
    Ad = 7,
    Cash = 8,
    Prop = 9,
    Acc = 10,
    Head = 11,
    Goods = 21,
    Avatar = 22,
    Activity = 23,
    InfiniteLive = 24,
    Revive = 25,
};
const EnumEntryList<RewardType>& EnumEntries(RewardType);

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

/// One entry of what the player gets, in the form that popups and flights show.
struct RewardItem {
    RewardType type = RewardType::Unknown;
    int id = 0; ///< The goods, prop, accessory or head; 0 for a currency.
    int cnt = 0;
    float value = 0; ///< The amount of Money.

    bool IsEmpty() const { return cnt == 0; }
    bool operator==(const RewardItem&) const = default;
};

/// The currencies of a reward body.
struct CounterItem {
    int Coin = 0;
    int Diamond = 0;
    int Live = 0;
    int Exp = 0;
    int Ad = 0;
    int Cash = 0;
    int Heart = 0;
    float Money = 0;

    void Add(const CounterItem& item);
    bool IsEmpty() const { return *this == CounterItem{}; }
    bool operator==(const CounterItem&) const = default;
};

} // namespace GameLogic

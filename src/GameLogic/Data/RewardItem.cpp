/*
 * Holds the names of the reward types and the addition of currency amounts.
 */
#include "GameLogic/Data/RewardItem.h"

namespace GameLogic {

// The unnamed parameter only selects the overload by enum type. The list is built on the first
// call and lives until the program ends, so the reference stays valid.
const EnumEntryList<RewardType>& EnumEntries(RewardType) {
    using enum RewardType;
    static const EnumEntryList<RewardType> entries = {
        {Unknown, "Unknown"}, {Exp, "Exp"},       {Diamond, "Diamond"},   {Coin, "Coin"},
        {Live, "Live"},       {Heart, "Heart"},   {Money, "Money"},       {Ad, "Ad"},
        {Cash, "Cash"},       {Prop, "Prop"},     {Acc, "Acc"},           {Head, "Head"},
        {Goods, "Goods"},     {Avatar, "Avatar"}, {Activity, "Activity"}, {InfiniteLive, "InfiniteLive"},
        {Revive, "Revive"},
    };
    return entries;
}

// A new currency field must be added here by hand, while IsEmpty picks it up through the defaulted
// comparison.
void CounterItem::Add(const CounterItem& item) {
    Coin += item.Coin;
    Diamond += item.Diamond;
    Live += item.Live;
    Exp += item.Exp;
    Ad += item.Ad;
    Cash += item.Cash;
    Heart += item.Heart;
    Money += item.Money;
}

} // namespace GameLogic

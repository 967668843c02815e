/*
 * Holds the rewards of beauty contests as data and picks the one for a given daily count and
 * result. GetReward finds the entry and, for a win, draws among its weighted rewards; ToReward
 * turns the chosen body into the game's own Reward.
 */
#include "GameLogic/Dressing/BeautyTask/BeautyParams.h"

#include "GameLogic/Data/CounterExtension.h"
#include "Platform/Core/Random.h"

namespace GameLogic {

void BeautyRewardGoods::Describe(Fields& fields) {
    fields("Id", Id)("Count", Count);
}

void BeautyRewardBody::Describe(Fields& fields) {
    fields("Coin", Coin)("Diamond", Diamond)("Live", Live)("Exp", Exp)("Goods", Goods);
}

// Counters other than these four keep their defaults, and goods pass on in list order, repeated
// ids included.
Reward BeautyRewardBody::ToReward() const {
    GameConfig::Counter counter;
    counter.Coin = Coin;
    counter.Diamond = Diamond;
    counter.Live = Live;
    counter.Exp = Exp;
    std::vector<GameConfig::Pair> goods;
    for (const BeautyRewardGoods& item : Goods)
        goods.push_back({item.Id, item.Count});
    return CounterExtension::ConvertNetReward(counter, goods);
}

void BeautyRewardItem::Describe(Fields& fields) {
    fields("Rate", Rate)("Reward", Reward);
}

void BeautyReward::Describe(Fields& fields) {
    fields("DailyTimes", DailyTimes)("WinnerRewards", WinnerRewards)("LoserReward", LoserReward);
}

void BeautyRewardConfig::Describe(Fields& fields) {
    fields("Remark", Remark)("Items", Items);
}

// The result points into Items, and is null when no entry fits or a winner's list is empty.
const BeautyRewardBody* BeautyRewardConfig::GetReward(int dailyTimes, bool isWin) const {
    const BeautyReward* fallback = nullptr;
    const BeautyReward* entry = nullptr;
    for (const BeautyReward& item : Items) {
        // An entry of 0 or less serves any count without its own entry; of several, the last one
        // read wins.
        if (item.DailyTimes <= 0)
            fallback = &item;
        else if (item.DailyTimes == dailyTimes) {
            entry = &item;
            break;
        }
    }
    if (!entry)
        entry = fallback;
    if (!entry)
        return nullptr;
    if (!isWin)
        return &entry->LoserReward;
    if (entry->WinnerRewards.empty())
        return nullptr;
    float total = 0;
    for (const BeautyRewardItem& item : entry->WinnerRewards)
        total += item.Rate;
    // Rates are weights and need not add up to 1. With rates 1 and 3 the total is 4; a draw of 0.5
    // gives x = 2, which passes the first sum of 1 and stops at the second, 4.
    const float x = Random::Shared().Value() * total;
    float sum = 0;
    for (const BeautyRewardItem& item : entry->WinnerRewards) {
        sum += item.Rate;
        if (sum >= x)
            return &item.Reward;
    }
    return nullptr;
}

REGISTER_COMPONENT(BeautyAction);

} // namespace GameLogic

/*
 * Turns configuration amounts and wire rewards into each other's forms and into lists, and sums or
 * scales a wire reward in place. A single table of getter and setter pointers drives the work on
 * PlayerCounter, so emptiness, listing, merging and scaling cover the same five currencies.
 * Configuration counters take a route of their own: they become a list of positive amounts first,
 * and that list is then written through the table's setters. Goods get their kind from their table
 * row through GoodsHelper.
 */
#include "GameLogic/Data/CounterExtension.h"

#include "GameLogic/Data/GoodsHelper.h"

#include <algorithm>
#include <cmath>

namespace GameLogic::CounterExtension {
namespace {

// Ties a reward type to its accessors on PlayerCounter. A currency without an entry in the table
// below is ignored by IsEmpty, ToRewardItems, Merge and ScaleTo alike.
struct Currency {
    RewardType type;
    int32_t (PlayerCounter::*get)() const;
    void (PlayerCounter::*set)(int32_t);
};

constexpr Currency Currencies[] = {
    {RewardType::Exp, &PlayerCounter::exp, &PlayerCounter::set_exp},
    {RewardType::Live, &PlayerCounter::live, &PlayerCounter::set_live},
    {RewardType::Coin, &PlayerCounter::coin, &PlayerCounter::set_coin},
    {RewardType::Diamond, &PlayerCounter::diamond, &PlayerCounter::set_diamond},
    {RewardType::Heart, &PlayerCounter::heart, &PlayerCounter::set_heart},
};

// `first` is taken by value, so a temporary list is extended and handed back without copying its
// items.
std::vector<RewardItem> Joined(std::vector<RewardItem> first, const std::vector<RewardItem>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace

// Tests for exactly 0: a counter with -5 coins is not empty, although ToRewardItems lists nothing
// for it.
bool IsEmpty(const PlayerCounter& counter) {
    return std::ranges::all_of(Currencies, [&](const Currency& currency) { return (counter.*currency.get)() == 0; });
}

bool IsEmpty(const Reward& reward) {
    return IsEmpty(reward.counter()) && reward.goods().empty();
}

std::vector<RewardItem> ToRewardItems(const PlayerCounter& counter) {
    std::vector<RewardItem> items;
    for (const Currency& currency : Currencies) {
        if (const int amount = (counter.*currency.get)(); amount > 0)
            items.push_back({currency.type, 0, amount});
    }
    return items;
}

// Counts are not filtered here, so goods with a count of 0 still get an entry, unlike currencies.
std::vector<RewardItem> ToRewardItemsOnlyGoods(const Reward& reward, bool sort) {
    std::vector<RewardItem> items;
    for (const auto& goods : reward.goods()) {
        if (const DRGoods* row = GoodsHelper::GetGoodsRow(goods.key()))
            items.push_back({GetRewardType(row->MainType), goods.key(), goods.value()});
    }
    if (sort)
        std::ranges::sort(items, {}, &RewardItem::id);
    return items;
}

std::vector<RewardItem> ToRewardItems(const Reward& reward, bool sort) {
    return Joined(ToRewardItems(reward.counter()), ToRewardItemsOnlyGoods(reward, sort));
}

std::vector<RewardItem> ToGoodRewardItems(const Reward& reward, bool isSort) {
    return Joined(ToRewardItemsOnlyGoods(reward, isSort), ToRewardItems(reward.counter()));
}

std::array<std::pair<RewardType, int>, 4> GetRewardTuplesByCounter(const GameConfig::Counter& counter) {
    return {{{RewardType::Coin, counter.Coin},
             {RewardType::Diamond, counter.Diamond},
             {RewardType::Exp, counter.Exp},
             {RewardType::Live, counter.Live}}};
}

std::vector<RewardItem> ToRewardItems(const GameConfig::Counter& counter) {
    std::vector<RewardItem> items;
    for (const auto& [type, amount] : GetRewardTuplesByCounter(counter)) {
        if (amount > 0)
            items.push_back({type, 0, amount});
    }
    return items;
}

PlayerCounter ConvertNetPlayerCounter(const GameConfig::Counter& gCounter, int multiplier) {
    PlayerCounter counter;
    // The result of the search is dereferenced unchecked, so every type that
    // GetRewardTuplesByCounter gives must also stand in Currencies. The sign is tested before the
    // multiplier is applied: 10 coins with a multiplier of 3 are set as 30.
    for (const RewardItem& item : ToRewardItems(gCounter))
        (counter.*std::ranges::find(Currencies, item.type, &Currency::type)->set)(item.cnt * multiplier);
    return counter;
}

Reward ConvertNetReward(const GameConfig::Counter& gCounter, const std::vector<GameConfig::Pair>& gGoods,
                        int multiplier) {
    Reward reward;
    *reward.mutable_counter() = ConvertNetPlayerCounter(gCounter, multiplier);
    for (const GameConfig::Pair& goods : gGoods) {
        if (goods.Id > 0)
            AddGoods(reward, goods.Id, goods.Value * multiplier);
    }
    return reward;
}

// The counter of `self` is touched only when the other reward has one, so merging goods alone does
// not create it.
void Merge(Reward& self, const Reward& otherReward) {
    if (otherReward.has_counter()) {
        PlayerCounter& counter = *self.mutable_counter();
        for (const Currency& currency : Currencies)
            (counter.*currency.set)((counter.*currency.get)() + (otherReward.counter().*currency.get)());
    }
    for (const auto& goods : otherReward.goods())
        AddGoods(self, goods.key(), goods.value());
}

// Halves follow the default rounding mode of lrint: with a `pct` of 0.5, 5 becomes 2 and 7 becomes
// 4. Goods scaled down to 0 keep their entry, so the reward still does not count as empty. Amounts
// pass through float, which holds whole numbers exactly only up to 16777216.
void ScaleTo(Reward& self, float pct) {
    const auto scaled = [pct](int amount) { return static_cast<int>(std::lrint(static_cast<float>(amount) * pct)); };
    if (self.has_counter()) {
        PlayerCounter& counter = *self.mutable_counter();
        for (const Currency& currency : Currencies)
            (counter.*currency.set)(scaled((counter.*currency.get)()));
    }
    for (auto& goods : *self.mutable_goods())
        goods.set_value(scaled(goods.value()));
}

} // namespace GameLogic::CounterExtension

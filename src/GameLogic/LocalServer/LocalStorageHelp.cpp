/*
 * Adds up rewards without letting amounts wrap, and works out what valid month and week cards add
 * to the player's limits. Both reward builders go through AddNetReward, which clamps each amount
 * on its own. Card validity is compared with the clock on each call, so the bonus of an expired
 * card drops out without a reset.
 */
#include "GameLogic/LocalServer/LocalStorageHelp.h"

#include "GameLogic/LocalServer/Rules.h"
#include "GameProto/GenConfig/TbLevel.h"

namespace LocalStorage::LocalStorageHelp {
namespace {

// The cards add up: with bonuses of 20 and 10, holding both gives 30 and holding only the weekly
// one gives 10.
int CardBonus(int monthly, int weekly) {
    return (IsMonthCardValid() ? monthly : 0) + (IsWeekCardValid() ? weekly : 0);
}

} // namespace

void AddNetReward(Reward& sum, const Reward& part, int rate) {
    // Widened so that products and sums are formed in 64 bits before clamping: 2,147,483,647 coins
    // at rate 2 give 4,294,967,294, which is then held to 2,147,483,647.
    const int64_t times = rate;
    if (part.has_counter()) {
        PlayerCounter& total = *sum.mutable_counter();
        const PlayerCounter& more = part.counter();
        total.set_exp(Saturate(total.exp() + times * more.exp()));
        total.set_coin(Saturate(total.coin() + times * more.coin()));
        total.set_heart(Saturate(total.heart() + times * more.heart()));
        total.set_diamond(Saturate(total.diamond() + times * more.diamond()));
        total.set_live(Saturate(total.live() + times * more.live()));
    }
    // The count is read anew for each entry, so a key listed twice in part contributes both
    // amounts.
    for (const auto& goods : part.goods())
        SetGoods(sum, goods.key(), Saturate(GoodsCount(sum, goods.key()) + times * goods.value()));
}

Reward SummaryNetReward(std::span<const Reward> rewards) {
    // Starting from a reward whose counter exists but is empty makes the five amounts present as
    // 0, even when the span is empty.
    Reward nothing;
    nothing.mutable_counter();
    Reward sum = NetRewardRate(nothing, 0);
    for (const Reward& reward : rewards)
        AddNetReward(sum, reward);
    return sum;
}

Reward NetRewardRate(const Reward& reward, int rate) {
    Reward result;
    result.mutable_counter();
    AddNetReward(result, reward, rate);
    return result;
}

bool IsMonthCardValid() {
    const auto& statistics = LocalStorageManager::Instance().UserStatistics();
    // The end second itself still counts as valid, and a save without statistics has no card.
    return statistics && statistics->monthlycardendts() >= Now();
}

bool IsWeekCardValid() {
    const auto& statistics = LocalStorageManager::Instance().UserStatistics();
    return statistics && statistics->weeklycardendts() >= Now();
}

int PlayerLiveLimit() {
    return TableConfigHelper::GetGlobalConfigValueInt("player_init_live_limit") +
           CardBonus(TableConfigHelper::GetMonthCardMaxEnergy(), TableConfigHelper::GetWeekCardMaxEnergy());
}

int LandDiscountCount() {
    const DRLevel* level = Config().TbLevel().GetOrDefault(LocalStorageManager::Instance().Player().Level());
    // A level without a row contributes 0, and the cards still count.
    return (level ? level->LandDiscountCount : 0) +
           CardBonus(TableConfigHelper::GetMonthCardSeedDiscount(), TableConfigHelper::GetWeekCardSeedDiscount());
}

int GreatestCommonDivisor(int a, int b) {
    // For 12 and 18 the pair becomes 18 and 12, then 12 and 6, then 6 and 0, so the result is 6.
    // The remainder is taken in 64 bits because the smallest int divided by -1 would overflow. If
    // b starts as 0, a comes back unchanged.
    while (b != 0)
        a = std::exchange(b, static_cast<int>(int64_t{a} % b));
    return a;
}

} // namespace LocalStorage::LocalStorageHelp

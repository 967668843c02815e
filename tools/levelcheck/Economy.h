#pragma once

#include <map>
#include <string>
#include <vector>

namespace Playtest {

/// How long a player takes over one level, as the careful bot plays it.
struct LevelPace {
    /// Attempts for each win: played over won.
    double attempts = 1;
    /// Of game time, all attempts together, lost ones included.
    double seconds = 0;
};

struct EconomyRules {
    /// A player's time at the board each day; each new day signs in and may start a season of the pass.
    double minutesADay = 20;
    /// The most levels that a player should play between one task and the next.
    int longestWait = 10;
    /// The earliest level by whose win the last task should be paid for; sooner, and the levels after it pay for
    /// nothing. 0 asks nothing.
    int lastTaskFrom = 0;
    /// Tools that a player uses in an attempt that the careful bot loses: where it ran out of room, a player reaches
    /// for the tools, one kind after the other.
    double toolsALoss = 3;
    /// The most of one tool that a player should hold after a level: more, and tools pile up unused. 0 asks nothing.
    int mostTools = 0;
    /// The level by which a player who watches no ads should first reach for a tool and find none. 0 asks nothing.
    int firstWantBy = 0;
    /// The most diamonds for each level won that a player who watches every ad should have gained by every tenth
    /// level, over those of the start. 0 asks nothing.
    int mostDiamondsALevel = 0;
};

/// What a player holds after a level, and what the tools have seen so far.
struct Purse {
    int diamonds = 0;
    /// By tool, in the order that the levels unlock them.
    std::vector<int> tools;
    /// Tools taken from the bag.
    int used = 0;
    /// Times that the tool in turn was not in the bag.
    int wanted = 0;
    /// Of those, the tools bought for diamonds, and the tools taken for an ad.
    int bought = 0;
    int adTools = 0;
    /// Ads watched, of every kind.
    int ads = 0;
};

/// One way of watching an ad, and the most diamonds that one ad of it pays.
struct AdPay {
    std::string what;
    int diamonds = 0;
};

/// One task, at the moment the player can first pay for it.
struct TaskStep {
    int taskId = 0;
    int cost = 0;
    /// The level after whose win the coins are there; 0 when they never are.
    int level = 0;
    /// Levels played since the task before it, or since tasks opened.
    int wait = 0;
};

/// Where the coins came from, by the level after whose win they were counted.
struct CoinLedger {
    int wins = 0;
    int chests = 0;
    int playerLevels = 0;
    int levelPass = 0;
    int signIn = 0;
    int seasonPass = 0;
    int tasksAndChapters = 0;

    int Total() const { return wins + chests + playerLevels + levelPass + signIn + seasonPass + tasksAndChapters; }
};

struct EconomyReport {
    /// In the order a player does them.
    std::vector<TaskStep> tasks;
    /// Coins earned by the end of each level, from 1; index 0 is before the first.
    std::vector<CoinLedger> earnedBy;
    /// Coins that the tasks bought by then asked for, by the same index.
    std::vector<int> spentBy;
    int days = 0;
    /// The ids of the tools, in the order of `Purse::tools`.
    std::vector<int> toolIds;
    /// What a player holds by the same index: one who watches no ad, and one who watches every ad that is offered.
    std::vector<Purse> withoutAds;
    std::vector<Purse> withAds;
    /// The diamonds at the start.
    int startDiamonds = 0;
    std::vector<AdPay> adPays;
    /// The diamonds of the cheapest offer for money that pays any, and its name.
    int smallestPack = 0;
    std::string smallestPackName;

    /// Empty when every task comes within the longest wait and all are paid for by the last level, the last of them
    /// no sooner than the rules ask; when no ad pays as many diamonds as the smallest pack; and when the tools and
    /// diamonds keep within what the rules ask.
    std::vector<std::string> Complaints(const EconomyRules& rules) const;
};

/// Plays the economy through for a player who wins every level of the real tables, one after another, and spends
/// every coin on the next chapter task as soon as it is affordable. Counts what the game pays for free: wins,
/// chests, player level rewards, the free side of the level pass, the daily sign-in and the free side of the season
/// pass while it runs; for diamonds and tools also the gallery pages, the tools that each unlock gives, the free
/// diamonds of the store and the first spin of the wheel. Purchases for money are left out. Tools are used in the
/// attempts that the bot lost, and a tool that is wanted is bought for diamonds when they are there. A second player
/// also watches every ad that is offered: the win's bonus, the passes' ad rewards, the store's and the wheel's ads
/// of each day, the floating bubble as often as it comes, and a tool's ad instead of diamonds; coins and tasks are
/// those of the first. `paces` is by level id; a level with none (a cycle level, an intro) takes the pace of the
/// levels with its screw count, or one quick attempt.
EconomyReport PlayEconomy(const std::map<int, LevelPace>& paces, const EconomyRules& rules);

/// The task table, the coins by every tenth level, the diamonds and tools of both players by level and what one ad
/// pays; returns whether there is nothing to complain of.
bool PrintEconomy(const EconomyReport& report, const EconomyRules& rules);

} // namespace Playtest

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

    /// Empty when every task comes within the longest wait and all are paid for by the last level, the last of them
    /// no sooner than the rules ask.
    std::vector<std::string> Complaints(const EconomyRules& rules) const;
};

/// Plays the economy through for a player who wins every level of the real tables, one after another, and spends
/// every coin on the next chapter task as soon as it is affordable. Counts what the game pays for free: wins,
/// chests, player level rewards, the free side of the level pass, the daily sign-in and the free side of the season
/// pass while it runs. Ads, purchases and the store are left out. `paces` is by level id; a level with none (a cycle
/// level, an intro) takes the pace of the levels with its screw count, or one quick attempt.
EconomyReport PlayEconomy(const std::map<int, LevelPace>& paces, const EconomyRules& rules);

/// The task table and the coins by every tenth level; returns whether there is nothing to complain of.
bool PrintEconomy(const EconomyReport& report, const EconomyRules& rules);

} // namespace Playtest

// The player's level follows the experience that wins pay, and its rewards come with it or not at all.

#include "SmallWorld.h"

#include "GameLogic/LocalServer/Storage/SaveFile.h"
#include "GameProto/Network/Routes.h"
#include "Platform/Core/Log.h"
#include "Support/KilledChild.h"

#include <chrono>

namespace Testing {
namespace {

/// A new player stands at level 2 with no experience; a win of level 1 pays 250, which reaches level 4.
class PlayerLevels : public SmallWorld {
protected:
    PlayerLevels() {
        WriteTable("TbLevel", R"([
            {"Id": 1, "Exp": 0}, {"Id": 2, "Exp": 0, "Counter": {"Coin": 1000}},
            {"Id": 3, "Exp": 100, "Counter": {"Coin": 7}},
            {"Id": 4, "Exp": 200, "Counter": {"Diamond": 3}, "Goods": [{"Id": 1, "Value": 1}]},
            {"Id": 5, "Exp": 1000, "Counter": {"Coin": 50}}])");
        WriteTable("TbScrewLevel", R"([
            {"ID": 1, "PageIndex": 1, "ScrewCount": 9, "Counter": {"Exp": 250, "Coin": 10}},
            {"ID": 2, "PageIndex": 1, "ScrewCount": 9, "Counter": {"Exp": 10}},
            {"ID": 3, "PageIndex": 1, "ScrewCount": 9}])");
    }

    void WinAndClaim(int levelId) {
        Win(levelId);
        Send(CMD_ScrewWinRewards, fmt::format("LevelId: {}", levelId));
    }
};

TEST_F(PlayerLevels, WinThatReachesSeveralLevelsRaisesOnceAndPaysEveryLevelGained) {
    Launch();
    WinAndClaim(1);
    const auto update = Last<S2C_LevelUpdate>(CMD_LevelUpdate);
    EXPECT_EQ(update.level(), 4);
    EXPECT_EQ(update.reward().counter().coin(), 7);
    EXPECT_EQ(update.reward().counter().diamond(), 3);
    EXPECT_EQ(std::ranges::count(ReceivedRoutes(), CMD_LevelUpdate), 1);
    EXPECT_EQ(Client().GetPlayerLevel(), 4);
    EXPECT_EQ(Counters().coin(), 100 + 10 + 7);
    EXPECT_EQ(Counters().diamond(), 103);
    EXPECT_EQ(Goods(Hammer), 1);

    // Experience short of the next level, and a restart, change nothing.
    WinAndClaim(2);
    EXPECT_EQ(std::ranges::count(ReceivedRoutes(), CMD_LevelUpdate), 0);
    Launch();
    EXPECT_EQ(Client().GetPlayerLevel(), 4);
    EXPECT_EQ(Counters().exp(), 260);
    EXPECT_EQ(Counters().coin(), 117);
}

TEST_F(PlayerLevels, ExperienceBelowTheStoredLevelNeverLowersIt) {
    Launch();
    Give("Counter {Exp: 50}");
    EXPECT_EQ(Client().GetPlayerLevel(), 2);
    EXPECT_EQ(std::ranges::count(ReceivedRoutes(), CMD_LevelUpdate), 0);
    EXPECT_EQ(Counters().coin(), 100); // Level 2's reward was never due.
}

TEST_F(PlayerLevels, FailedWriteOfTheWinKeepsLevelAndRewardTogether) {
    Log::SetConsoleLevel(LogLevel::Off);
    Launch();
    Win(1);
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE(fmt::format("write {}", nth));
        disk.Fail(nth);
        Send(CMD_ScrewWinRewards, "LevelId: 1");
        if (!disk.Mend())
            break;
        ASSERT_EQ(Client().GetPlayerLevel(), 2);
        ASSERT_EQ(Counters().coin(), 100);
        ASSERT_EQ(Goods(Hammer), 0);
        const std::optional<PlayerInfo> saved = SaveFile::ReadPlayer(SavePath(), Key);
        ASSERT_EQ(saved->level, 2);
        ASSERT_EQ(saved->coin, 100);
    }
    Launch();
    EXPECT_EQ(Client().GetPlayerLevel(), 4);
    EXPECT_EQ(Counters().coin(), 117);
    Log::SetConsoleLevel(LogLevel::Warning);
}

TEST_F(PlayerLevels, KillBetweenTheWinAndItsLevelUpKeepsBothOrNeither) {
    using Clock = std::chrono::steady_clock;
    // The test disk syncs at once, which leaves the win's commit a moment shorter than a loaded machine takes to wake
    // the killer; syncs as long as a real disk's give the kill a window before the commit and inside it.
    disk.SlowSyncs(std::chrono::milliseconds(3));
    const auto playInChild = [&](std::optional<Clock::duration> killAfter) {
        return RunInChildAndKill(
            [&] {
                Launch();
                Win(1);
            },
            [&] { Send(CMD_ScrewWinRewards, "LevelId: 1"); }, killAfter);
    };

    auto whole = playInChild(std::nullopt);
    Random random(11);
    int raised = 0, kept = 0;
    // A loaded machine stretches the child's timing, so the rounds go on until both outcomes have come (at most 150),
    // and the length of a whole run is measured again every ten rounds.
    for (int round = 0; round < 30 || (round < 150 && (raised == 0 || kept == 0)); ++round) {
        if (round > 0 && round % 10 == 0) {
            std::filesystem::remove(SavePath());
            whole = playInChild(std::nullopt);
        }
        std::filesystem::remove(SavePath());
        playInChild(whole * random.Range(0, 1200) / 1000);
        const std::optional<PlayerInfo> player = SaveFile::ReadPlayer(SavePath(), Key);
        if (!player)
            continue;
        SCOPED_TRACE(
            fmt::format("round {}: level {}, exp {}, coins {}", round, player->level, player->exp, player->coin));
        if (player->level == 4) {
            ++raised;
            EXPECT_EQ(player->exp, 250);
            EXPECT_EQ(player->coin, 117);
            EXPECT_EQ(player->diamond, 103);
        } else {
            ++kept;
            EXPECT_EQ(player->level, 2);
            EXPECT_EQ(player->exp, 0);
            EXPECT_EQ(player->coin, 100);
        }
    }
    // Both outcomes happen, or the test says nothing about the moment between them.
    EXPECT_GT(raised, 0);
    EXPECT_GT(kept, 0);
}

} // namespace
} // namespace Testing

#pragma once

#include "GameLogic/LocalServer/Rows/PlayerRows.h"
#include "GameProto/GenConfig/Values.h"

namespace LocalStorage {

class LocalStorageManager;

/// The only way in which the player's counters change: it keeps the running totals, the economy log and the clock of
/// the lives in step with them. Amounts count by their absolute value. Nothing here tests a balance or tells the
/// client; that is the caller's business.
class PlayerVisitor {
public:
    explicit PlayerVisitor(LocalStorageManager& manager) : _manager(manager) {}

    /// Throws SaveError before the local server has started.
    const PlayerInfo& Info() const;
    int Level() const { return Info().level; }
    int Exp() const { return Info().exp; }
    int Coin() const { return Info().coin; }
    int Diamond() const { return Info().diamond; }
    int Live() const { return Info().live; }
    int Heart() const { return Info().heart; }
    int LiveLimit() const { return Info().liveLimit; }

    void CoinAdd(int amount, UsageType usage);
    void CoinReduce(int amount, UsageType usage);
    void DiamondAdd(int amount, UsageType usage);
    void DiamondReduce(int amount, UsageType usage);
    void ExpAdd(int amount);
    void ExpSet(int amount);
    void HeartAdd(int amount);
    /// Lives above the limit are lost.
    void LiveAdd(int amount);
    void LiveReduce(int amount);
    /// Adds the amounts that are above 0.
    void CounterAdd(const PlayerCounter& counter, UsageType usage);
    void CounterAdd(const Counter& counter, UsageType usage);

    void PlayerChangeName(const std::string& name);
    void UpdateSetting(int64_t setting);

private:
    PlayerInfo& Edit();
    /// Returns the amount that moved.
    int Transfer(int amount, int sign, int PlayerInfo::*balance, int PlayerInfo::*total, LogType type, UsageType usage);

    LocalStorageManager& _manager;
};

} // namespace LocalStorage

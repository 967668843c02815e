/*
 * Changes the player's row and, in the same call, whatever depends on it. Coins and diamonds share
 * Transfer, which moves the balance, the running total and the log together and returns the amount
 * for the task handler. Experience, hearts and lives write their field first and then let the
 * manager check the level, the live limit or the recovery of lives against the new value. The
 * CounterAdd overloads spread one bundle of amounts over these methods.
 */
#include "GameLogic/LocalServer/PlayerVisitor.h"

#include "GameLogic/LocalServer/Rules.h"

namespace LocalStorage {
namespace {

// Widened to 64 bits first, because the absolute value of the lowest int does not fit an int.
int Magnitude(int amount) {
    return Saturate(std::abs(int64_t{amount}));
}

} // namespace

const PlayerInfo& PlayerVisitor::Info() const {
    return *_manager.Save().player;
}

PlayerInfo& PlayerVisitor::Edit() {
    return _manager.Save().player.Edit();
}

// The member pointers pick the fields. With 100 coins, CoinReduce(30) passes sign -1: coin becomes
// 70, totalUsedCoin grows by 30, and the log gets 30 with the balance 70. The log call must follow
// the change, as it reads the new balance. An amount of 0 edits and logs nothing, and the returned
// 0 keeps the caller from reporting to the task handler.
int PlayerVisitor::Transfer(int amount, int sign, int PlayerInfo::*balance, int PlayerInfo::*total, LogType type,
                            UsageType usage) {
    amount = Magnitude(amount);
    if (amount != 0) {
        PlayerInfo& player = Edit();
        AddTo(player.*balance, sign * amount);
        AddTo(player.*total, amount);
        _manager.LogBatchAddLogItem(type, amount, player.*balance, usage);
    }
    return amount;
}

void PlayerVisitor::CoinAdd(int amount, UsageType usage) {
    if (const int moved = Transfer(amount, +1, &PlayerInfo::coin, &PlayerInfo::totalGetCoin, LogCoinGet, usage))
        _manager.GetTaskHandler().OnGetCoin(moved);
}

void PlayerVisitor::CoinReduce(int amount, UsageType usage) {
    if (const int moved = Transfer(amount, -1, &PlayerInfo::coin, &PlayerInfo::totalUsedCoin, LogCoinUse, usage))
        _manager.GetTaskHandler().OnUseCoin(moved);
}

void PlayerVisitor::DiamondAdd(int amount, UsageType usage) {
    if (const int moved =
            Transfer(amount, +1, &PlayerInfo::diamond, &PlayerInfo::totalGetDiamond, LogDiamondGet, usage))
        _manager.GetTaskHandler().OnGetDiamond(moved);
}

void PlayerVisitor::DiamondReduce(int amount, UsageType usage) {
    if (const int moved =
            Transfer(amount, -1, &PlayerInfo::diamond, &PlayerInfo::totalUsedDiamond, LogDiamondUse, usage))
        _manager.GetTaskHandler().OnUseDiamond(moved);
}

// Added in 64 bits so that the sum cannot wrap around. Going through ExpSet makes the level check
// follow, even for an amount of 0.
void PlayerVisitor::ExpAdd(int amount) {
    ExpSet(Saturate(int64_t{Exp()} + Magnitude(amount)));
}

void PlayerVisitor::ExpSet(int amount) {
    Edit().exp = Magnitude(amount);
    _manager.CheckLevel();
}

void PlayerVisitor::HeartAdd(int amount) {
    if (amount == 0)
        return;
    AddTo(Edit().heart, Magnitude(amount));
    _manager.GetL2RBridgeHandler().SendHeartGet(Heart());
    _manager.CheckLiveLimit(true);
}

void PlayerVisitor::LiveAdd(int amount) {
    // At or above the limit nothing is counted either, and a number of lives already above it is
    // not cut down by the min below.
    if (amount == 0 || Live() >= LiveLimit())
        return;
    amount = Magnitude(amount);
    PlayerInfo& player = Edit();
    player.live = std::min(player.liveLimit, Saturate(int64_t{player.live} + amount));
    // Counts the full amount, not just what fitted: with 4 lives, a limit of 5 and an amount of 3,
    // live becomes 5 and the total grows by 3.
    AddTo(player.totalGetLive, amount);
    _manager.CheckNeedRecoverPlayerLive();
    _manager.GetTaskHandler().OnGetLive(amount);
}

void PlayerVisitor::LiveReduce(int amount) {
    if (amount == 0)
        return;
    amount = Magnitude(amount);
    AddTo(Edit().live, -amount);
    AddTo(Edit().totalUsedLive, amount);
    _manager.CheckNeedRecoverPlayerLive();
    _manager.GetTaskHandler().OnUseLive(amount);
}

// The methods called here take absolute values, so without the max a coin amount of -5 would add
// 5. Hearts go before lives because HeartAdd checks the live limit, and LiveAdd then caps against
// the limit as that check leaves it.
void PlayerVisitor::CounterAdd(const PlayerCounter& counter, UsageType usage) {
    CoinAdd(std::max(counter.coin(), 0), usage);
    DiamondAdd(std::max(counter.diamond(), 0), usage);
    ExpAdd(std::max(counter.exp(), 0));
    HeartAdd(std::max(counter.heart(), 0));
    LiveAdd(std::max(counter.live(), 0));
}

void PlayerVisitor::CounterAdd(const Counter& counter, UsageType usage) {
    CounterAdd(LocalStorageHelp::ConvertNetPlayerCounter(counter), usage);
}

void PlayerVisitor::PlayerChangeName(const std::string& name) {
    Edit().userName = name;
    AddTo(Edit().changeNameTimes, 1);
}

void PlayerVisitor::UpdateSetting(int64_t setting) {
    Edit().setting = setting;
}

} // namespace LocalStorage

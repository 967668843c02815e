#pragma once

#include "GameProto/Network/Messages.h"

#include <cstdint>

namespace GameConfig {
enum class PlayerSetting;
}

namespace GameProto::PlayerInfoExtension {

bool GetLockState(const S2C_PlayerInfo& info, int bit);
bool GetPlayerSetting(const S2C_PlayerInfo& info, PlayerSetting bit);

/// Changes the record only and returns the whole new field; telling the server is the caller's business.
int64_t SetPlayerSetting(S2C_PlayerInfo& info, PlayerSetting bit, bool on);

/// Copies the player's level and five counters into a message that has fields of those names.
template <class Report>
void CopyNumbers(const S2C_PlayerInfo& player, Report& report) {
    report.set_level(player.level());
    report.set_exp(player.counter().exp());
    report.set_coin(player.counter().coin());
    report.set_diamond(player.counter().diamond());
    report.set_heart(player.counter().heart());
    report.set_live(player.counter().live());
}

} // namespace GameProto::PlayerInfoExtension

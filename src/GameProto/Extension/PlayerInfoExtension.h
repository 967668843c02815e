#pragma once

#include "GameBase/Namespaces.h"

#include <cstdint>

namespace pb {
class S2C_PlayerInfo;
}
namespace GameConfig {
enum class PlayerSetting;
}

/// The bit fields of the player record.
namespace GameProto::PlayerInfoExtension {

bool GetLockState(const pb::S2C_PlayerInfo& info, int bit);
bool GetPlayerSetting(const pb::S2C_PlayerInfo& info, PlayerSetting bit);

/// Changes the record only and returns the whole new field; telling the server is the caller's business.
int64_t SetPlayerSetting(pb::S2C_PlayerInfo& info, PlayerSetting bit, bool on);

} // namespace GameProto::PlayerInfoExtension

/*
 * Reads and sets single flags of a player record, whose lockstate and setting fields each pack
 * many yes-or-no values into one number, by passing the field and a bit position to Utils.
 */
#include "GameProto/Extension/PlayerInfoExtension.h"

#include "GameBase/Utils.h"

namespace GameProto::PlayerInfoExtension {

bool GetLockState(const S2C_PlayerInfo& info, int bit) {
    return Utils::GetBitValue(info.lockstate(), bit);
}

bool GetPlayerSetting(const S2C_PlayerInfo& info, PlayerSetting bit) {
    return Utils::GetBitValue(info.setting(), static_cast<int>(bit));
}

int64_t SetPlayerSetting(S2C_PlayerInfo& info, PlayerSetting bit, bool on) {
    info.set_setting(Utils::SetBitValue(info.setting(), static_cast<int>(bit), on));
    return info.setting();
}

} // namespace GameProto::PlayerInfoExtension

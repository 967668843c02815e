/*
 * Chooses the name to show for a user id: the player's own, the one supplied, or a made-up one
 * that is stored in the settings under that id.
 */
#include "GameLogic/Utility/StudioNameHelper.h"

#include "GameBase/StringUtils.h"
#include "GameMain/GameModule.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Core/Random.h"

namespace GameLogic::StudioNameHelper {

std::string GenerateRandomStudioName() {
    constexpr int Digits = 5;
    std::string name = "Player_";
    for (int i = 0; i < Digits; ++i)
        name += std::to_string(Random::Cosmetic().Range(1, 10));
    return name;
}

std::string GetStudioNameSafety(const std::string& uname, int64_t uid) {
    // The player's own record wins over `uname`, and its name is returned as it stands, even when
    // blank.
    if (const auto player = GameData::Instance().GetPlayerInfo(); player && player->id() == uid)
        return player->name();
    return StringUtils::IsBlank(uname) ? GetCachedOtherUserStudioName(uid) : uname;
}

std::string GetCachedOtherUserStudioName(int64_t uid) {
    // One key for each user. Changing its format would lose the stored names and give those users
    // new ones.
    const std::string key = fmt::format("fix_ranking_empty_studio_name_{}", uid);
    KeyValueStore& settings = GameModule::Setting();
    // A stored blank counts as missing and is replaced.
    if (StringUtils::IsBlank(settings.GetString(key)))
        settings.SetString(key, GenerateRandomStudioName());
    return settings.GetString(key);
}

} // namespace GameLogic::StudioNameHelper

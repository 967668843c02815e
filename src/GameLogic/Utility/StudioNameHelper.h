#pragma once

#include "GameBase/Namespaces.h"

#include <cstdint>
#include <string>

/// The names that players are shown under in rankings and lists.
namespace GameLogic::StudioNameHelper {

/// Such as "Player_48213".
std::string GenerateRandomStudioName();
/// The player's own current name for their own id; else `uname`, or a made-up name when that is blank.
std::string GetStudioNameSafety(const std::string& uname, int64_t uid);
/// A made-up name that stays the same on this device.
std::string GetCachedOtherUserStudioName(int64_t uid);

} // namespace GameLogic::StudioNameHelper

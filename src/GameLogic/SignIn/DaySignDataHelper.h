#pragma once

#include "GameBase/Namespaces.h"

#include <cstdint>
#include <string>

namespace GameLogic::DaySignDataHelper {

/// Whether a day's sign-in reward waits to be claimed.
bool IsNeedShowRedPoint();
bool IsNeedAutoOpen();

/// The setting under which the current player's last opening of the sign-in dialog is kept.
std::string GetSaveKey();
void SaveOpenUIDaySignTime(int64_t timeStamp);

} // namespace GameLogic::DaySignDataHelper

#pragma once

#include "GameBase/Namespaces.h"

namespace GameLogic::GameEntry {

/// Boots the game in the current run of the engine: shows the loading screen and sets off the start-up procedures.
void Start();

} // namespace GameLogic::GameEntry

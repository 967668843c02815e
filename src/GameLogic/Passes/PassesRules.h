#pragma once

namespace GameLogic::PassesRules {

/// Tells the gate of the main screen when the season pass shows, opens and calls, and how long its season runs.
void Register();

} // namespace GameLogic::PassesRules

#pragma once

namespace GameLogic::PassesRules {

/// Tells the gate of the main screen when the season pass calls.
void Register();

} // namespace GameLogic::PassesRules

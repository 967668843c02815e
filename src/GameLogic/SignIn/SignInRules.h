#pragma once

namespace GameLogic::SignInRules {

/// Tells the gate of the main screen when the daily sign-in calls.
void Register();

} // namespace GameLogic::SignInRules

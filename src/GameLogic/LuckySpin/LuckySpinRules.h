#pragma once

namespace GameLogic::LuckySpinRules {

/// Tells the gate of the main screen when the lucky spin calls.
void Register();

} // namespace GameLogic::LuckySpinRules

#pragma once

namespace GameLogic::DressingRules {

/// Tells the gate of the main screen when the wardrobe and the house can be dressed.
void Register();

} // namespace GameLogic::DressingRules

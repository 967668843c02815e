#pragma once

namespace GameLogic::StoreRules {

/// Tells the gate of the main screen when the store's and the offers' functions show, call and end.
void Register();

} // namespace GameLogic::StoreRules

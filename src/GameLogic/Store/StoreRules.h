#pragma once

namespace GameLogic::StoreRules {

/// Tells the gate of the main screen when the store's and the offers' functions show, open, call and end, and which
/// of them opens a form of its own.
void Register();

} // namespace GameLogic::StoreRules

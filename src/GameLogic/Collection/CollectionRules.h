#pragma once

namespace GameLogic::CollectionRules {

/// Tells the gate of the main screen when the collection and the gallery call.
void Register();

} // namespace GameLogic::CollectionRules

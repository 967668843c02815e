#pragma once

namespace GameLogic::LuckySpinRules {

/// The setting that holds the server time at which the lucky spin was last opened.
inline constexpr const char* RedPointKey = "__lucky_spine_redpoint_ts_";

/// Tells the gate of the main screen when the lucky spin calls.
void Register();

} // namespace GameLogic::LuckySpinRules

#pragma once

namespace GameLogic::LevelWarmUp {

/// Starts decoding, while home closes, the sprites of the level that it is about to start: its scene, which the cache
/// still holds after the first level of a run, and its boards. A cycle level is built from the one it borrows.
void DecodeComingLevel();

} // namespace GameLogic::LevelWarmUp

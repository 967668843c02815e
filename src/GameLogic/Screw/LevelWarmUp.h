#pragma once

namespace GameLogic::LevelWarmUp {

/// Starts decoding, while home closes, the sprites of the level that it is about to start: its scene, which the cache
/// still holds after the first level of a run, and its boards. A cycle level is built from the one it borrows. Once
/// the level's board is there, after the first level of a run, the level is built on it ahead too, from the same
/// parsed template, and only dealt in the frame that shows it (`LevelDirector::BuildSoon`).
void DecodeComingLevel();

} // namespace GameLogic::LevelWarmUp

#pragma once

#include <filesystem>

/// Each of these runs in a process of its own and ends with `Report`s.
namespace Bench {

/// Leaves the data folder of a player who has been through the welcome. The others start from a copy of it.
void MakeSave(const std::filesystem::path& dataFolder);

void MeasureStart(const std::filesystem::path& dataFolder);
void MeasureFrames(const std::filesystem::path& dataFolder);
/// Home at rest, with the house drawn and the character idling.
void MeasureHome(const std::filesystem::path& dataFolder);
/// The character's dressing screen while clothes are tried on, one after another.
void MeasureDress(const std::filesystem::path& dataFolder);
/// A talk of a plot while its lines type.
void MeasurePlot(const std::filesystem::path& dataFolder);
void MeasureHitches(const std::filesystem::path& dataFolder);
void MeasureSaving(const std::filesystem::path& dataFolder);
void MeasureMemory(const std::filesystem::path& dataFolder);
void MeasureIdle(const std::filesystem::path& dataFolder);

} // namespace Bench

#pragma once

#include <vector>

namespace GameConfig {
struct DRPlot;
struct DRPlotScene;
} // namespace GameConfig

namespace GameLogic::PlotExtension {

/// The plot's scene rows by ascending `Order`; rows of one order keep no defined order among themselves.
std::vector<const GameConfig::DRPlotScene*> GetPlotScenes(const GameConfig::DRPlot& plot);

} // namespace GameLogic::PlotExtension

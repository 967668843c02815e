#pragma once

#include <functional>
#include <utility>

namespace GameLogic {

/// What the plot form is opened with: the plot to play, and what to do once it has ended or cannot be played. A plot
/// closed from outside does not run the action.
struct UIPlotOpenData {
    int PlotId = 0;
    std::function<void()> OnEndAction;

    UIPlotOpenData() = default;
    explicit UIPlotOpenData(int plotId) : PlotId(plotId) {}
    UIPlotOpenData(int plotId, std::function<void()> onEndAction)
        : PlotId(plotId), OnEndAction(std::move(onEndAction)) {}

    void SetPlotId(int plotId) { PlotId = plotId; }
    void SetEndCallback(std::function<void()> onEndAction) { OnEndAction = std::move(onEndAction); }
    void Clear() {
        PlotId = 0;
        OnEndAction = nullptr;
    }
};

} // namespace GameLogic

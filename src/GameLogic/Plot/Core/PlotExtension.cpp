/*
 * Scans the whole scene table for the rows of one plot and returns pointers to those rows, not
 * copies; a plot without scenes gives an empty vector.
 */
#include "GameLogic/Plot/Core/PlotExtension.h"

#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbPlot.h"
#include "GameProto/GenConfig/TbPlotScene.h"

#include <algorithm>

namespace GameLogic::PlotExtension {

std::vector<const DRPlotScene*> GetPlotScenes(const DRPlot& plot) {
    std::vector<const DRPlotScene*> scenes;
    for (const DRPlotScene& row : TableMgr::Table().TbPlotScene().DataList()) {
        if (row.PlotId == plot.Id)
            scenes.push_back(&row);
    }
    std::ranges::sort(scenes, {}, &DRPlotScene::Order);
    return scenes;
}

} // namespace GameLogic::PlotExtension

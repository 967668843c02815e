/*
 * Borrows and returns temporary targets through RenderTargets, with the size and name of the
 * plot's target fixed here.
 */
#include "GameLogic/Utility/RenderTextureHelp.h"

namespace GameLogic {

std::shared_ptr<RenderTarget> RenderTextureHelp::GetOpenPlotRT() {
    return RenderTargets::GetTemporary(OpenPlotWidth, OpenPlotHeight, 0, "OpenPlotRT");
}

void RenderTextureHelp::ReleaseRT(const std::shared_ptr<RenderTarget>& target) {
    RenderTargets::ReleaseTemporary(target);
}

} // namespace GameLogic

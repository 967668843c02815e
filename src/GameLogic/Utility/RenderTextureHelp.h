#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Render/LiveTextures.h"

namespace GameLogic {

/// The render targets that scenes borrow, by purpose.
class RenderTextureHelp {
public:
    static constexpr int OpenPlotWidth = 720;
    static constexpr int OpenPlotHeight = 1280;

    /// The target of a plot's film: 720 x 1280, named "OpenPlotRT", without depth or stencil.
    static std::shared_ptr<RenderTarget> GetOpenPlotRT();
    /// Gives a borrowed target back; none is ignored.
    static void ReleaseRT(const std::shared_ptr<RenderTarget>& target);
};

} // namespace GameLogic

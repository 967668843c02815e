/*
 * Small tests on layer numbers, node positions and node names, and the switch read from the
 * advanced settings.
 */
#include "GameLogic/Screw/ScrewHelper.h"

#include "GameLogic/Screw/ScrewConstant.h"
#include "Platform/Render/Camera.h"

namespace GameLogic {

int ScrewHelper::GetScrewLayer(int layer) {
    return layer >= 1 && layer <= ScrewConstant::MAX_SCEW_LAYER_COUNT ? layer : -1;
}

bool ScrewHelper::TargetInView(const Node& node, const Camera& targetCamera, float marginX, float marginY) {
    const Vec2 screen = Screen::Size();
    // Each axis chooses its margin by itself. On a screen of 1000 x 800, margins of -1 become 500
    // and 400, so x may run from -500 to 1500 and y from -400 to 1200.
    const Vec2 margin{marginX < 0 ? screen.x / 2 : marginX, marginY < 0 ? screen.y / 2 : marginY};
    return Rect{-margin, screen + margin}.Contains(targetCamera.WorldToScreen(node.Position()));
}

bool ScrewHelper::NameHolds(const Node& node, std::string_view word) {
    return ToLower(node.Name()).find(ToLower(word)) != std::string::npos;
}

bool ScrewLevelAdvancedConfig::IsAdvancedEnabled() {
    return ScrewHelper::LoadSettings<ScrewLevelAdvancedConfig>("ScrewLevelAdvancedConfig")->enabled;
}

} // namespace GameLogic

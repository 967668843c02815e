#pragma once

#include "Platform/Render/Camera.h"
#include "playtest/Player.h"

#include <span>
#include <vector>

namespace Playtest {

/// The cameras whose views reach the window: those that draw to the screen, each with the overlays of its stack.
std::vector<Ref<Camera>> CamerasOfTheWindow();

/// The opacity at which the canvases above the node draw what it holds: the product of the groups from the node up to
/// its root canvas, or 0 where a node above it is inactive, a canvas above it is off, or no camera of the window shows
/// that root canvas.
float CanvasOpacityAt(const Node& node, std::span<const Ref<Camera>> cameras);

/// Whether the window shows anything of the node: some graphic under it that its canvas draws at an opacity above 0.
bool Shows(const Ref<Node>& node, std::span<const Ref<Camera>> cameras);

} // namespace Playtest

#pragma once

#include "Platform/Render/Bitmap.h"

#include <string_view>

namespace Testing {

/// Draws the screen of the current run, at `scale` times its design size, to screenshots/<name>.png in the build
/// folder. It starts graphics for this one picture; a test that takes many keeps an OffscreenHost instead.
Platform::Bitmap Screenshot(std::string_view name, float scale = 0.5f);

} // namespace Testing

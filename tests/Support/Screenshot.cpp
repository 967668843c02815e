/*
 * Renders the current screen offscreen and saves it as a PNG; sizes round down, so 1080 by 1920 at
 * 0.5 gives 540 by 960.
 */
#include "Support/Screenshot.h"

#include "Platform/Host/OffscreenHost.h"
#include "Platform/Render/Camera.h"
#include "Support/TestEngine.h"

namespace Testing {

Bitmap Screenshot(std::string_view name, float scale) {
    Bitmap picture = OffscreenHost(int(Screen::Width() * scale), int(Screen::Height() * scale)).Capture();
    picture.SavePng(BuildFolder() / "screenshots" / fmt::format("{}.png", name));
    return picture;
}

} // namespace Testing

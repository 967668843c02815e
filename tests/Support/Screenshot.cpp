#include "Support/Screenshot.h"

#include "Platform/Host/OffscreenHost.h"
#include "Platform/Render/Camera.h"
#include "Support/TestEngine.h"

#include <filesystem>

namespace Testing {

Bitmap Screenshot(std::string_view name, float scale) {
    Bitmap picture = OffscreenHost(int(Screen::Width() * scale), int(Screen::Height() * scale)).Capture();
    // Tests run in parallel, and whichever comes first makes the folder.
    const std::filesystem::path folder = BuildFolder() / "screenshots";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    picture.SavePng(folder / fmt::format("{}.png", name));
    return picture;
}

} // namespace Testing

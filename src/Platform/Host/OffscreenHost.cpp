/*
 * Renders the current run's screen into bitmaps through an offscreen GL window that is made on
 * first use and then kept, so later pictures share its graphics.
 */
#include "Platform/Host/OffscreenHost.h"

#include "Platform/Host/GlWindow.h"
#include "Platform/Render/Camera.h"

namespace Platform {

OffscreenHost::OffscreenHost(int width, int height) : _width(width), _height(height) {}

OffscreenHost::~OffscreenHost() = default;

void OffscreenHost::Attach() {
    Screen::SetShape(_width, _height);
    Rendering::Attach(*this);
}

Bitmap OffscreenHost::Capture() {
    Gpu& gpu = Graphics();
    gpu.BeginPicture(_width, _height);
    gpu.Fill({0, 0, 0, 1});
    _stats = Rendering::DrawScreen(gpu);
    return gpu.ReadBack();
}

Gpu& OffscreenHost::Graphics() {
    // The window's own size sets no limit, as BeginPicture is given the picture's.
    if (!_window)
        _window = std::make_unique<GlWindow>(GlWindow::Place::Offscreen, "", 16, 16);
    return _window->Graphics();
}

} // namespace Platform

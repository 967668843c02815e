#pragma once

#include "Platform/Render/Rendering.h"

#include <filesystem>
#include <memory>

namespace Platform {

class GlWindow;

/// Draws a run without a display, for tests and scripts. It costs nothing until the first picture is taken, and may
/// serve one run after another.
class OffscreenHost final : public GraphicsSource {
public:
    /// The size of the pictures, and so the shape of the screen.
    explicit OffscreenHost(int width = 540, int height = 960);
    ~OffscreenHost();

    /// Gives the current run its screen and its graphics. Call it right after making the Engine.
    void Attach();

    /// Draws the screen as it is now. Throws when there is no OpenGL ES 3.
    Bitmap Capture();
    void Screenshot(const std::filesystem::path& file) { Capture().SavePng(file); }
    /// Of the latest picture.
    const FrameStats& Stats() const { return _stats; }

    Gpu& Graphics() override;

private:
    int _width;
    int _height;
    FrameStats _stats;
    std::unique_ptr<GlWindow> _window;
};

} // namespace Platform

#pragma once

#include "Platform/Render/Gpu.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace Platform {

/// A system window with an OpenGL ES 3 context. All windows of a process are in the same place.
class GlWindow {
public:
    enum class Place { Desktop, Offscreen };

    /// Throws with a line for the player when there is no display or no OpenGL ES 3.
    GlWindow(Place place, const std::string& title, int width, int height);
    ~GlWindow();

    SDL_Window* Handle() const { return _window.get(); }
    /// Makes this window's context the current one.
    Gpu& Graphics();

private:
    struct Video {
        explicit Video(Place place);
        ~Video();
    };

    Video _video;
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> _window;
    std::unique_ptr<void, void (*)(void*)> _context;
    std::unique_ptr<Gpu> _gpu;
};

} // namespace Platform

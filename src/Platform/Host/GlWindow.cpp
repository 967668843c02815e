#include "Platform/Host/GlWindow.h"

#include "Platform/Core/Error.h"

#include <SDL.h>
#include <malloc.h>

#include <string_view>

namespace Platform {

namespace {

/// Decoding pictures takes a few megabytes for a moment, on several threads. By default each thread would keep a heap
/// of its own, and large blocks would be given back and fetched anew, which takes longer than the decoding. Blocks of
/// 2 MB and more, such as a board's pixels, are still mapped on their own and given back when freed: in the heap they
/// left holes among smaller blocks that outlived them, the heap grew while a quarter of it lay free, and the peak of a
/// tour of levels was 7 to 8 MB higher.
void TuneHeap() {
#ifdef M_ARENA_MAX
    constexpr int Megabyte = 1 << 20;
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 2 * Megabyte);
    mallopt(M_TRIM_THRESHOLD, 32 * Megabyte);
#endif
}

} // namespace

GlWindow::Video::Video(Place place) {
    TuneHeap();
    const bool offscreen = place == Place::Offscreen;
    const bool driverWasChosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
    if (offscreen) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // Without a window nobody reads the quit event that SDL would make of a signal.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    } else if (!driverWasChosen && !SDL_getenv("WAYLAND_DISPLAY")) {
        if (!SDL_getenv("DISPLAY"))
            throw Error("There is no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set).");
        // Otherwise a dead display has SDL try the other drivers, and their libraries print complaints of their own.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw Error("Cannot open a window on the display: {}.", SDL_GetError());

    // SDL falls back on drivers that show nothing, and the game would run unseen.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if (!offscreen && !driverWasChosen && (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw Error("The display does not answer, so no window can be opened.");
    }
}

GlWindow::Video::~Video() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

GlWindow::GlWindow(Place place, const std::string& title, int width, int height)
    : _video(place), _window(nullptr, SDL_DestroyWindow), _context(nullptr, SDL_GL_DeleteContext) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr bits : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE, SDL_GL_STENCIL_SIZE})
        SDL_GL_SetAttribute(bits, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    _window.reset(
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (_window)
        _context.reset(SDL_GL_CreateContext(_window.get()));
    if (!_context)
        throw Error("OpenGL ES 3 is not available: {}", SDL_GetError());
    _gpu = std::make_unique<Gpu>();
}

GlWindow::~GlWindow() {
    Graphics(); // so that the Gpu frees its objects in its own context
}

Gpu& GlWindow::Graphics() {
    SDL_GL_MakeCurrent(_window.get(), _context.get());
    return *_gpu;
}

} // namespace Platform

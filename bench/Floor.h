#pragma once

struct SDL_Window;

namespace Bench {

/// The least that any game of this kind costs: bare SDL and OpenGL ES drawing three blended, textured full-screen
/// layers and 3,000 small quads, which move a little every frame.
class Floor {
public:
    /// Throws when there is no OpenGL ES 3.
    Floor();
    ~Floor();
    Floor(const Floor&) = delete;

    /// Makes its own context the current one, and returns when the frame is finished.
    void DrawFrame();

private:
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    int _frame = 0;
};

} // namespace Bench

#pragma once

#include "Platform/Render/Batches.h"

#include <memory>

namespace Platform {

/// The graphics card, through OpenGL ES 3. Its context must be current whenever it is used or destroyed. It outlives
/// runs: what it holds for a texture goes when the texture has gone.
class Gpu {
public:
    Gpu();
    ~Gpu();

    /// Starts a frame in a window of this many pixels: black, with the largest centred area of `shape` to draw in.
    void BeginWindow(int width, int height, Vec2 shape);
    /// Starts a frame in a transparent off-screen picture.
    void BeginPicture(int width, int height);

    void Fill(Color color);
    /// Draws the calls from `firstCall` on, and the background only from the first. Those before it are covered by what
    /// comes later: what they show is kept as though they had been drawn.
    void Draw(const Batches& batches, std::size_t firstCall = 0);
    /// Readies a texture for later frames, and keeps it. Call it once a frame, after drawing, until it answers true.
    bool Preload(const Texture& texture);

    /// The drawing area of the current frame.
    Bitmap ReadBack();

private:
    struct State;
    std::unique_ptr<State> _state;
};

/// The largest area of `shape`'s proportions in the middle of a window, in whole pixels.
Rect Letterbox(int width, int height, Vec2 shape);

} // namespace Platform

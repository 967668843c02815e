#pragma once

#include "Platform/Render/Batches.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace Platform {

struct DrawingWork;

/// Whole pixels of a drawing target: left and bottom included, right and top not.
struct PixelRect {
    int left = 0, bottom = 0, right = 0, top = 0;

    bool IsEmpty() const { return right <= left || top <= bottom; }
    long Area() const { return IsEmpty() ? 0 : long(right - left) * (top - bottom); }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

/// What a draw hands the driver beside its program's source, for which a driver may build code of its own at the first
/// draw that meets it, and that a frame then waits for: how each texture that the program reads is held and sampled,
/// blending, what is written, the stencil test and the target. A software rasteriser does, for tens of milliseconds a
/// state, and keeps what it built on the disk for its next run.
struct DriverState {
    /// What a program has compiled in.
    enum Feature : unsigned {
        Glyphs = 1,
        Glow = 2,
        Adjust = 4,
        SoftClip = 8,
        ShapeClip = 16,
        Mask = 32,
        Untextured = 64
    };
    struct Sampling {
        bool isOneChannel = false;
        std::array<bool, 2> isPowerOfTwo{}; ///< its width, its height
        /// Has smaller copies, however many: the driver then has a level to choose for each pixel.
        bool hasCopies = false;
        /// Of a texture with smaller copies: drawn from one of them alone, rather than choosing for each pixel. Which
        /// one it is makes no state of its own.
        bool isOneLevel = false;
        bool repeats = false;

        friend auto operator<=>(const Sampling&, const Sampling&) = default;
    };
    unsigned program = 0; ///< its `Feature`s
    std::optional<Sampling> picture, shape;
    bool blends = true;
    bool writesColour = true;
    enum class Stencil { Off, Writes, Inside, Outside } stencil = Stencil::Off;
    bool intoPicture = false;

    friend auto operator<=>(const DriverState&, const DriverState&) = default;
    /// In a few words, for a log.
    std::string Describe() const;
};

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

    /// A box that a call paints with opaque pixels, whatever lies under them, such as a dialog's panel: nothing that
    /// the calls before it draw there is seen.
    struct Cover {
        std::size_t view = 0;
        std::size_t call = 0;
        PixelRect box;
    };
    /// Of the views' calls from `firstCall` of `firstView` on, the last that covers at least an eighth of the frame
    /// with a picture's opaque middle. Fills the pictures that it looks at.
    std::optional<Cover> FindCover(std::span<const Batches> views, std::size_t firstView = 0,
                                   std::size_t firstCall = 0);

    void Fill(Color color);
    /// Draws the calls from `firstCall` on, and the background only from the first. Those before it are covered by what
    /// comes later: what they show is kept as though they had been drawn. Those before `coveredUntil` but masks are
    /// drawn only around `covered`.
    void Draw(const Batches& batches, std::size_t firstCall = 0, std::size_t coveredUntil = 0, PixelRect covered = {});
    /// Readies a texture for later frames, and keeps it. Call it once a frame, after drawing, until it answers true.
    bool Preload(const Texture& texture);
    /// After a frame's drawing: makes the textures of pictures decoded for a coming frame (`GpuTextures::MakeAhead`).
    void MakeAhead();

    /// The drawing area of the current frame.
    Bitmap ReadBack();
    /// Sends what the frame has drawn on to be rasterised, for a frame that is drawn but not shown.
    void Flush();

    /// What the frame begun last has handed over so far beside drawing, and how long that took.
    const DrawingWork& Work() const;
    /// Every state drawn in so far, in the order of their first draws.
    std::span<const DriverState> StatesDrawn() const;
    /// Has the driver build its code for the state now, rather than in the frame that first draws in it, by drawing in
    /// it in the frame begun last, with nothing let through the scissor. False, with nothing drawn, when that frame is
    /// not of the state's target (the window, or a picture).
    bool DrawInState(const DriverState& state);

private:
    struct State;
    std::unique_ptr<State> _state;
};

/// The largest area of `shape`'s proportions in the middle of a window, in whole pixels.
Rect Letterbox(int width, int height, Vec2 shape);

} // namespace Platform

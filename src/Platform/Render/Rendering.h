#pragma once

#include "Platform/Render/Batches.h"

#include <cstddef>
#include <optional>

namespace Platform {

class Camera;
class Gpu;

/// A host's way of giving the run a graphics card, which it may start only when asked.
class GraphicsSource {
public:
    virtual Gpu& Graphics() = 0;

protected:
    ~GraphicsSource() = default;
};

struct FrameStats {
    std::size_t drawCalls = 0;
    std::size_t triangles = 0;
};

namespace Rendering {

/// `source` must outlive the run. Without one, the run works as usual and draws nothing.
void Attach(GraphicsSource& source);

/// What all cameras see, in the order of drawing. Nothing may change between this and `Draw`.
std::vector<Batches> ListScreen();
/// Draws into the frame that `gpu` has begun.
FrameStats Draw(const std::vector<Batches>& views, Gpu& gpu);
/// Both of the above.
FrameStats DrawScreen(Gpu& gpu);

/// For a screen that comes in over a few frames, such as a level whose boards are dealt some frames after its screen:
/// the frames drawn from now on are drawn as usual, so that their sprites are placed and filled, but the window goes
/// on showing the picture before, until `ShowPicture` or for at most `frames` drawn frames.
void HoldPicture(int frames);
void ShowPicture();
bool IsPictureHeld();
/// For hosts, once a frame that they have drawn: whether to keep it from the window. It counts the frames of a hold.
bool TakeHeldFrame();

/// What one camera sees, at its pixel size; none without a graphics source.
std::optional<Bitmap> DrawPicture(const Camera& camera);

} // namespace Rendering

} // namespace Platform

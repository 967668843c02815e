/*
 * Holds textures whose pixels change while the program runs, and lends render targets. A replaced
 * frame or a newly shown source raises the texture's serial, which is how a change is noticed from
 * outside. Returned targets go into one pool for the run. The end of each frame brings them closer
 * to being dropped, and a request takes a fitting one from there before it makes a new one.
 */
#include "Platform/Render/LiveTextures.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/Object.h"
#include "Platform/Core/PerRun.h"

#include <algorithm>
#include <vector>

namespace Platform {

namespace {

/// The lending of render targets, with those that wait to be lent again.
class TargetPool : public Object {
public:
    TargetPool() {
        Engine::On(Phase::EndOfFrame).Connect(this, [this] { Age(); });
    }

    struct Waiting {
        std::shared_ptr<RenderTarget> target;
        int framesLeft = RenderTargets::KeptFrames;
    };
    std::vector<Waiting> waiting;

private:
    void Age() {
        for (Waiting& entry : waiting)
            --entry.framesLeft;
        // A target returned with 30 frames left goes at the 30th end of frame after that, unless
        // it is lent again first.
        std::erase_if(waiting, [](const Waiting& entry) { return entry.framesLeft <= 0; });
    }
};

PerRun<TargetPool> pool;

/// `source` stretched over `width` x `height`, each pixel taken from the nearest.
Bitmap Stretched(const Bitmap& source, int width, int height) {
    if (source.Width() == width && source.Height() == height)
        return source;
    Bitmap result(width, height);
    // Without this, the loop would read pixels that an empty source does not have.
    if (source.Width() == 0 || source.Height() == 0)
        return result;
    for (int y = 0; y < height; ++y) {
        // The division rounds down, so the row stays below the source's height: 4 rows stretched
        // over 8 are read as 0, 0, 1, 1, 2, 2, 3, 3.
        const int fromY = y * source.Height() / height;
        for (int x = 0; x < width; ++x)
            result.At(x, y) = source.At(x * source.Width() / width, fromY);
    }
    return result;
}

} // namespace

StreamTexture::StreamTexture(int width, int height)
    : Texture(width, height, Kind::Stream, [this] { return _frame; }), _frame(width, height) {}

Bitmap StreamTexture::Replace(Bitmap pixels) {
    // Checked before anything changes, so a throw leaves both the frame and the serial as they
    // were.
    if (pixels.Width() != Width() || pixels.Height() != Height())
        throw Error("A frame of {} x {} pixels cannot replace one of {} x {}", pixels.Width(), pixels.Height(), Width(),
                    Height());
    // After the swap `pixels` holds the former frame, which goes back to the caller.
    std::swap(_frame, pixels);
    ++_serial;
    return pixels;
}

RenderTarget::RenderTarget(std::string name, int width, int height, int depthBits)
    : Texture(width, height, Kind::Target,
              [this] { return _source ? Stretched(_source->Frame(), Width(), Height()) : Bitmap(Width(), Height()); }),
      _name(std::move(name)), _depthBits(depthBits) {}

void RenderTarget::Show(std::shared_ptr<const StreamTexture> source) {
    _source = std::move(source);
    // Rises even when the same source is shown again. A new frame within the source raises the
    // source's own serial instead.
    ++_serial;
}

std::shared_ptr<RenderTarget> RenderTargets::GetTemporary(int width, int height, int depthBits, std::string name) {
    if (width <= 0 || height <= 0)
        throw Error("A render target of {} x {} pixels cannot be made", width, height);
    auto& waiting = pool->waiting;
    // The name is not compared, since the target is renamed for its borrower. Of several that fit,
    // the one that has waited longest is taken.
    const auto fits = std::ranges::find_if(waiting, [&](const TargetPool::Waiting& entry) {
        const RenderTarget& target = *entry.target;
        return target.Width() == width && target.Height() == height && target.DepthBits() == depthBits;
    });
    if (fits == waiting.end())
        return std::make_shared<RenderTarget>(std::move(name), width, height, depthBits);
    // Moved out first, because erasing the entry would otherwise drop the pool's handle.
    std::shared_ptr<RenderTarget> target = std::move(fits->target);
    waiting.erase(fits);
    target->SetName(std::move(name));
    return target;
}

void RenderTargets::ReleaseTemporary(const std::shared_ptr<RenderTarget>& target) {
    if (!target)
        return;
    // Lets go of the source at once, so that a waiting target does not keep a film's frame in
    // memory and its next borrower finds it clear.
    target->Show(nullptr);
    auto& waiting = pool->waiting;
    // A target returned twice must not wait twice, or two borrowers could be lent the same one.
    if (std::ranges::none_of(waiting, [&](const TargetPool::Waiting& entry) { return entry.target == target; }))
        waiting.push_back({target});
}

std::size_t RenderTargets::WaitingCount() {
    const TargetPool* made = pool.IfMade();
    return made ? made->waiting.size() : 0;
}

} // namespace Platform

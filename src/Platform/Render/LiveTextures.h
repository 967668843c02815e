#pragma once

#include "Platform/Render/Sprite.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Platform {

/// A texture whose pixels are replaced whole, as often as once a frame: the frames of a film. The graphics card keeps
/// it at its own size only, without the smaller copies of a still picture, since making those each frame would cost
/// more than the frame itself. Alpha is not multiplied in: the frames are opaque.
class StreamTexture : public Texture {
public:
    /// Starts transparent. Only ever made through std::make_shared.
    StreamTexture(int width, int height);

    /// `pixels` must be of the texture's size; throws otherwise and keeps the frame it had. Gives back the frame
    /// that it had, so that a decoder can fill the same memory again.
    Bitmap Replace(Bitmap pixels);
    const Bitmap& Frame() const { return _frame; }
    /// Counts the replacements, so that the graphics card uploads each frame once.
    std::uint64_t Serial() const { return _serial; }

private:
    Bitmap _frame;
    std::uint64_t _serial = 1;
};

/// A texture that lives on the graphics card and is drawn into there: a raw image that shows it samples it as it is at
/// that moment. What it shows is another texture, such as a film's, stretched over it and copied again whenever that
/// changes; without one it is clear. It takes no main memory.
class RenderTarget : public Texture {
public:
    /// `depthBits` 0 means no depth buffer, nor a stencil. Only ever made through std::make_shared.
    RenderTarget(std::string name, int width, int height, int depthBits);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int DepthBits() const { return _depthBits; }
    bool HasDepthStencil() const { return _depthBits > 0; }

    /// What it shows from the next drawing on; none clears it.
    void Show(std::shared_ptr<const StreamTexture> source);
    const std::shared_ptr<const StreamTexture>& Source() const { return _source; }
    /// Changes with each Show, so that the card knows when to draw it anew.
    std::uint64_t Serial() const { return _serial; }

private:
    std::string _name;
    int _depthBits = 0;
    std::shared_ptr<const StreamTexture> _source;
    std::uint64_t _serial = 1;
};

/// Render targets lent for a while. A returned one waits a few frames for a borrower of the same size and depth, and
/// then goes, with what the graphics card held for it.
namespace RenderTargets {

/// Frames that a returned target is kept for.
inline constexpr int KeptFrames = 30;

std::shared_ptr<RenderTarget> GetTemporary(int width, int height, int depthBits, std::string name);
/// Clears it and takes it back; none is ignored. The borrower must drop its handle.
void ReleaseTemporary(const std::shared_ptr<RenderTarget>& target);
/// How many returned targets wait for a borrower.
std::size_t WaitingCount();

} // namespace RenderTargets

} // namespace Platform

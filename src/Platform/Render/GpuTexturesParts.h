#pragma once

// What the source files of `GpuTextures` share: the card's texture calls, a picture's copies, and what is decoded
// ahead of its first showing. Not for use outside them.

#include "Platform/Core/PerRun.h"
#include "Platform/Core/WorkAhead.h"
#include "Platform/Render/GpuTextures.h"

#include <atomic>
#include <deque>
#include <unordered_set>

namespace Platform::GpuTexturesParts {

/// Fresh memory is slow to come by, so the first frame makes do with these rows of the glyphs and of the sprite cache.
inline constexpr int FirstRows = 256;

inline double ClockMs() {
    return DrawingWork::ClockMs();
}

/// Replaces the texture by an empty one, and binds that.
void Allocate(unsigned& id, unsigned format, int width, int height, int levels);
/// Into the bound texture, every copy at its own level.
void Upload(const std::vector<Bitmap>& levels, int left, int top);

/// The pixels with alpha multiplied in, and their ever smaller copies, at most `halvings` of them.
std::vector<Bitmap> LevelsOf(Bitmap pixels, std::size_t halvings = Texture::Halvings);
/// At a half or less, the half-size copy of a picture serves, when it has one.
bool HalfServes(const TextureFiles* files, float scale);
std::future<DecodedPicture> DecodePicture(const TextureFiles& files, bool half, std::launch policy);

using TileAhead = WorkAhead::Job<std::vector<Bitmap>>;

/// Tiles decoded ahead of their first showing, by `GpuTextures::DecodeAhead`.
struct DecodedAhead {
    /// Taken a job at a time by the threads ahead that it was posted to; one that nothing waits for any more, or that
    /// a frame has claimed, is passed over.
    struct Batch {
        std::vector<std::weak_ptr<TileAhead>> jobs;
        std::atomic<std::size_t> next = 0;
    };

    std::unordered_map<const AtlasTile*, std::shared_ptr<TileAhead>> tiles;
    /// Of those, the ones of a new screen's worth that are not yet handed to the threads ahead, in the order asked for:
    /// they go a part at a time, as the frames take what was handed over before, so that no more than
    /// `GpuTextures::HandedOverTexelsAtMost` texels are decoded, or being decoded, and wait for their places. A frame
    /// that shows one before then decodes it itself.
    struct Queued {
        const AtlasTile* tile = nullptr;
        std::weak_ptr<TileAhead> levels;
    };
    std::deque<Queued> queued;
    /// Of those, the ones for a screen that will come beside the one shown, such as a dialog: once decoded they are
    /// given their places in the sprite cache before they are shown. Those of a new screen's worth wait for its frame,
    /// which starts the cache over.
    std::unordered_set<const AtlasTile*> toFillAhead;
    /// Of those, the ones for screens that the player may ask for while the present one is idle, and the frame in
    /// which the latest of them were asked for. One that finds no room in the cache waits for it until what the
    /// screen before left there has gone stale, and is then dropped rather than kept; so are those of the call before.
    std::unordered_set<const AtlasTile*> whileIdle;
    std::int64_t whileIdleFrom = 0;
    /// By `GpuTextures::KeepWhileIdle`.
    std::vector<const AtlasTile*> keptWhileIdle;
    /// Of those to fill ahead, the ones of a screen that comes back while another closes, which keep together.
    std::unordered_set<const AtlasTile*> comingBack;
    /// All that screen shows, those that the cache holds included: while some of it waits for a place, none of it is
    /// put out for the rest.
    std::vector<const AtlasTile*> comingBackScreen;
    /// Of those, the ones that a coming frame shows, and that are dropped when they find no room.
    std::unordered_set<const AtlasTile*> intoRoom;
    /// From a call for a new screen's worth until a frame starts the sprite cache over: what the cache holds now will
    /// then be gone, unless that frame shows it.
    bool isNewScreenComing = false;
    /// Of those to fill ahead, the ones of that new screen, which wait for the cache to start over.
    std::unordered_set<const AtlasTile*> nextScreen;
    struct Picture {
        std::weak_ptr<const Texture> texture;
        bool isHalf = false;
        std::future<DecodedPicture> levels;
        std::int64_t askedInFrame = 0;
        /// For a coming frame, by `GpuTextures::DecodeAhead`: the frames before it make its texture.
        bool isMadeAhead = false;
    };
    /// By `GpuTextures::DecodeFirst` and `GpuTextures::DecodeAhead`.
    std::unordered_map<const Texture*, Picture> pictures;
    /// By `GpuTextures::Hurry`: the jobs handed to its threads, and those threads; and the tiles that a form waits
    /// for, which are given their places before the others.
    std::unordered_set<const TileAhead*> hurried;
    std::vector<std::future<void>> hurrying;
    std::unordered_set<const AtlasTile*> placedFirst;
    std::int64_t hurriedInFrame = -1;
    bool hasDrawn = false;
    /// Of the latest drawing.
    float scale = 1;
    /// The latest made, which tells which pictures need no decoding ahead.
    const GpuTextures* graphics = nullptr;
};

extern PerRun<DecodedAhead> ahead;

} // namespace Platform::GpuTexturesParts

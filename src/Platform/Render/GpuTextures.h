#pragma once

#include "Platform/Render/SpriteCache.h"

#include <array>
#include <future>
#include <limits>
#include <optional>
#include <span>
#include <unordered_map>

namespace Platform {

struct AtlasTile;
class RenderTarget;
class StreamTexture;

/// A picture's copies as the card is sent them, and how far they are opaque: worked out on the thread that decodes it,
/// so that the frame that first draws it only sends them.
struct DecodedPicture {
    std::vector<Bitmap> levels;
    /// A single level, opaque in every texel.
    bool isOpaque = false;
    std::optional<std::array<float, 4>> opaqueCore;
};

/// What a frame's handing over to the driver did beside drawing, and how long that took: the textures that it filled
/// and its draw calls. A host that times its frames reads it to say what a long one was spent on.
struct DrawingWork {
    /// A picture of its own given its texture: its file's name, empty for one made at run time.
    struct Picture {
        std::string name;
        int width = 0, height = 0;
        /// The whole, and of it the wait for its decoding.
        double ms = 0;
        double waitMs = 0;
        /// Into a texture that a frame before made for it.
        bool wasMadeAhead = false;
    };
    std::vector<Picture> pictures;
    /// The sprite cache's places given to the frame's own sprites: how many, their texels, how many of them were read
    /// back from where they lay before a start over or a move aside, decoded in the frame (their names) or awaited
    /// from a thread that had begun them, and the time of it all.
    int places = 0;
    std::int64_t placeTexels = 0;
    int readBack = 0, awaited = 0;
    std::vector<std::string> decoded;
    double placesMs = 0;
    bool cacheStartedOver = false;
    bool cacheMovedAside = false;
    /// The sprite cache's texture made anew, for more rows, and so filled again whole.
    bool cacheAllocated = false;
    /// Places filled ahead of the frames that show them.
    int placesAhead = 0;
    std::int64_t aheadTexels = 0;
    double aheadMs = 0;
    /// Textures made ahead for pictures that coming frames show (`GpuTextures::MakeAhead`), and how many such wait for
    /// their frame as this one ends.
    int madeAhead = 0;
    double madeAheadMs = 0;
    int waitingAhead = 0;
    int glyphs = 0;
    double glyphsMs = 0;
    /// Films and render targets filled.
    int streams = 0;
    double streamsMs = 0;
    /// Fills of a texture that the frame had drawn from already: a driver that draws later, as a software rasteriser
    /// does, may finish what the frame has drawn so far before it lets the texture change.
    int lateFills = 0;
    double lateFillsMs = 0;
    /// The draw calls, their fills left out; and the slowest: its time, what it drew from, its triangles, whether
    /// its shader was built for it, and the state that no draw had been in before, which the driver builds code for
    /// at its first draw (`Gpu::DriverState`), in words; empty when it had been drawn in before.
    double callsMs = 0;
    struct Call {
        double ms = 0;
        std::string texture;
        std::size_t triangles = 0;
        bool isNewShader = false;
        std::string newState;
    };
    Call slowestCall;
    /// The calls that drew in a state that no draw had been in before.
    int newStates = 0;

    /// Of the fills.
    double FillMs() const;
    /// In a few words, for a log.
    std::string Describe() const;
    /// A steady clock, in milliseconds.
    static double ClockMs();
};

/// The part of `Gpu` that holds textures: it fills them when they are first drawn or ahead of time, and frees those
/// that have gone or have long been out of sight.
class GpuTextures {
public:
    GpuTextures();
    ~GpuTextures();
    GpuTextures(const GpuTextures&) = delete;

    void BeginFrame();
    /// How many pixels of the target a design pixel takes. At a half or less, the half-size copy of a picture serves.
    void SetScale(float scale);

    /// Binds it, up to date, to the active unit. Only the top rows of the glyphs and of the sprite cache may exist
    /// yet, so the result is what a coordinate counted from the top must be multiplied by.
    float Bind(const Texture& texture);
    /// For a texture that the frame would have drawn but for what covers it: it is kept as though it had been bound.
    void KeepInUse(const Texture& texture);
    /// Known once it has been bound, and told only of backdrops: for less, another shader is not worth compiling.
    bool IsOpaque(const Texture& texture);
    /// Texture coordinates, u and v from their least to their most, a box of a picture in which it and its smaller
    /// copies are opaque, so far in that filtering takes in no clear texel; none for other textures. Fills the
    /// picture if it has not been yet, and binds it to the active unit then.
    using UvBox = std::array<float, 4>;
    std::optional<UvBox> OpaqueCore(const Texture& texture);
    /// Of a bound texture that has smaller copies: how many levels it has, and how many texels of the largest one unit
    /// of a texture coordinate spans, across and down; none for one that has a single level.
    struct Copies {
        int count = 1;
        Vec2 texels;
    };
    std::optional<Copies> CopiesOf(const Texture& texture) const;
    /// How the card holds a texture that has been bound: one channel or four, its size and its number of levels.
    struct Storage {
        bool isOneChannel = false;
        int width = 0, height = 0, levels = 1;
    };
    Storage StorageOf(const Texture& texture) const;

    /// Readies a texture without holding up the frame, and keeps it for as long as it lives. Call it once a frame
    /// until it answers true.
    bool Preload(const Texture& texture);
    /// After a frame's drawing: makes the textures of the pictures that `DecodeAhead` decodes for a coming frame, at
    /// the size that their decoding will have, so that the frame that shows them only copies their pixels in. The
    /// driver takes longer to make a picture's texture than to fill it. One that no frame takes goes with its decoding.
    void MakeAhead();

    /// Before a frame that shows several pictures for the first time: decodes them side by side on other threads, so
    /// that the frame waits for the slowest only, where otherwise each would wait for the one before it.
    void DecodeTogether(std::span<const Texture* const> textures);

    /// A picture made at run time, such as a snapshot read from a file, with what the frame that first draws it would
    /// work out worked out now, on any thread: its smaller copies and how far it is opaque. For a picture never drawn
    /// wider than `widestDrawn` pixels, the copies that are then never sampled are left out: the texture is its half,
    /// say, and the card, sent a quarter as much, samples the same copies as it would of the whole.
    static std::shared_ptr<const Texture> PreparePicture(Bitmap pixels,
                                                         float widestDrawn = std::numeric_limits<float>::infinity());
    /// Pixels a design pixel in the latest frame drawn.
    static float LatestScale();
    /// Of the frame begun last, so far.
    const DrawingWork& Work() const { return _work; }
    DrawingWork& Work() { return _work; }

    /// Starts decoding these pictures at once on other threads, at the size for a window in which a design pixel takes
    /// `scale` pixels: for the first frame, while it is being made. The frame that shows them takes them.
    static void DecodeFirst(std::span<const Texture* const> pictures, float scale);
    /// How many pictures decoded first or ahead wait to be shown.
    static std::size_t PicturesDecodedFirst();

    enum class Ahead { DropOthers, PlaceAhead, KeepOthers, WhileIdle, IntoRoom };
    /// Starts decoding these tiles and pictures on other threads, so that the frame that first shows them only has to
    /// upload them; pictures at the size for the latest frame's window. Tiles that the sprite cache holds are passed
    /// over, unless with `DropOthers` the others come to a new screen's worth, for which the cache will start over:
    /// the first frame that shows nothing that only the screen shown now shows does that, and once it has, the frames
    /// before the new screen's first give those tiles their places and fill them, a few a frame.
    /// A new screen's worth is handed to the threads a part at a time, in the order asked for, as the frames take what
    /// was handed over before, up to `HandedOverTexelsAtMost` texels waiting: decoded at once, all of it would wait in
    /// memory for the start over beside what the screen shown holds.
    /// With `DropOthers`, the tiles that an earlier call decoded and nothing has shown since are dropped. A picture
    /// that no frame shows within 120 frames of the run is dropped too. With `KeepOthers`, tiles that come to less than
    /// a new screen's worth are, once decoded, given their places in the sprite cache and filled by the frames before
    /// the one that shows them, a few a frame, and those that the cache holds count as shown in the frame before.
    /// `PlaceAhead` drops others as `DropOthers` does, and does that for tiles of any worth, such as those of a screen
    /// that comes back while the one shown closes: they take the room that the closing screen no longer shows, and
    /// what finds room then needs no new places in the frame that shows it, which so does not start the cache over;
    /// what finds none waits for that frame.
    /// `WhileIdle` does the same for tiles only, of screens that may be asked for, on one thread: a tile that finds no
    /// room that the frames use waits for it until what the frame of the call showed, and no frame since, has gone
    /// stale, and is then dropped; so are those of the `WhileIdle` call before that have found none yet.
    /// `IntoRoom` is for tiles that a coming frame shows, beside what earlier calls began: decoded on one thread, each
    /// is given its place and filled by the first drawn frame after its decoding, or dropped there when the cache has
    /// no room for it, so that nothing decoded waits for a later frame; those that the cache holds count as shown in
    /// the frame before. A frame that starts the cache over moves what it shows of them with their pixels.
    /// In a run that has not drawn a frame yet it does nothing.
    static void DecodeAhead(std::vector<const AtlasTile*> tiles, std::span<const Texture* const> pictures = {},
                            Ahead mode = Ahead::DropOthers);
    /// How many of those wait to be shown.
    static std::size_t TilesDecodedAhead();
    /// How many of those are still being decoded, or wait for a thread to decode them.
    static std::size_t TilesBeingDecodedAhead();
    /// How many of those wait to be handed to the threads ahead, as a new screen's worth is a part at a time.
    static std::size_t TilesQueuedAhead();
    /// How many of the latest `WhileIdle` call wait for their decoding or their place.
    static std::size_t TilesWaitingWhileIdle();
    /// Of tiles asked for `WhileIdle`, those of the screen that the player most often asks for next: what the sprite
    /// cache holds of them counts as shown in every drawn frame, so that neither the frames' own sprites, while they
    /// find other room, nor places taken ahead for other screens put them out. Until the next call, or one for a new
    /// screen (`DropOthers`, `PlaceAhead`).
    static void KeepWhileIdle(std::vector<const AtlasTile*> tiles);
    /// Whether a frame could show these now without decoding or placing any of them itself: each tile is in the sprite
    /// cache, and each picture's decoding ahead has ended; or it is not being decoded ahead at all, as then nothing
    /// will come of waiting.
    static bool AreInPlace(std::span<const AtlasTile* const> tiles, std::span<const Texture* const> pictures);
    /// For tiles that a form waits for before it is shown (`AreInPlace`): those being decoded ahead that no thread
    /// ahead has begun are decoded on threads of the frames' own priority, on at most `HurriedAtOnce` threads a call,
    /// each once, as on a busy machine the threads ahead may get no core for seconds; and once decoded they are given
    /// their places before the other tiles filled ahead, in room that the latest listed frame did not show and that
    /// `SpriteCache::KeepShown` does not keep, the stalest first, and are kept there until the next drawn frame;
    /// meanwhile the tiles of `KeepWhileIdle` are not kept.
    static void Hurry(std::span<const AtlasTile* const> tiles);
    static constexpr std::size_t HurriedAtOnce = 3;
    /// Of tiles decoded ahead, a frame fills at most this many texels of the sprite cache before they are shown, less
    /// what it fills for the sprites that it shows itself.
    static constexpr std::int64_t TexelsFilledAheadPerFrame = 512 * 1024;
    /// Of a new screen's worth, at most so many texels are decoded, or being decoded, and wait for their places: about
    /// what a level's first frames show, which those after the start over fill in within a few more.
    static constexpr std::int64_t HandedOverTexelsAtMost = 3 * SpriteCache::NewScreenTexels;

private:
    /// Pixels with alpha multiplied in, and their ever smaller copies.
    using Levels = std::vector<Bitmap>;

    struct Held {
        std::weak_ptr<const Texture> source;
        unsigned id = 0;
        /// Of a render target: what draws into it, and its depth and stencil when it has them.
        unsigned framebuffer = 0;
        unsigned depth = 0;
        int rows = 0;
        /// The size of the card's texture, and how many levels it has.
        int width = 0, height = 0, levels = 1;
        bool isHalf = false;
        bool isOpaque = false;
        std::optional<UvBox> opaqueCore;
        bool isKept = false;
        /// Of a picture whose texture was made ahead of its pixels, which are still to come: its width, height and
        /// number of copies.
        std::optional<std::array<int, 3>> emptyStorage;
        std::uint64_t lastUse = 0;
        /// The number of glyphs, or the cache's serial, up to which it is filled.
        std::uint64_t filledTo = 0;
        /// Of a render target: the serial of the stream that it was last filled from.
        std::uint64_t sourceSerial = 0;
        /// Of the sprite cache: the latest frame that filled places ahead of their showing.
        std::uint64_t filledAheadIn = 0;
        /// The latest frame that bound it to draw from it.
        std::uint64_t boundIn = 0;
        /// Distance fields are slow to make, so they are kept for when the texture grows.
        std::vector<std::uint8_t> glyphRows;
        std::future<DecodedPicture> decoding;
    };

    Held& Find(const Texture& texture);
    bool IsFilledOrFilling(const Texture& texture) const;
    bool WantsHalf(const Texture& texture) const;
    /// Takes what `DecodeFirst` began for it, when that is of the size wanted.
    bool TakeDecodedFirst(const Texture& texture, Held& held);
    void StartDecoding(const Texture& texture, Held& held, std::launch policy) const;
    void UpdatePicture(const Texture& texture, Held& held);
    void UpdateStream(const StreamTexture& texture, Held& held);
    void UpdateTarget(const RenderTarget& target, Held& held);
    static void Free(const Held& held);
    void UpdateGlyphs(Held& held);
    void UpdateCache(Held& held);
    /// Fills the places that the frame's sprites have been given, largest first.
    /// `holdsPixels` when the texture still holds what the places before a start over were filled with.
    void FillPlaces(Held& held, std::vector<const SpriteCache::Place*> empty, bool holdsPixels);
    /// Gives a few sprites whose decoding ahead has ended their places in the cache, and fills them, before a frame
    /// shows them; so the frames before do the uploading, a little each, up to `room` texels.
    void FillAhead(Held& held, std::int64_t room);

    std::unordered_map<const Texture*, Held> _held;
    /// Textures made by `MakeAhead`, until a frame takes them.
    struct MadeAhead {
        std::weak_ptr<const Texture> source;
        unsigned id = 0;
        std::array<int, 3> size{};
    };
    std::unordered_map<const Texture*, MadeAhead> _madeAhead;
    DrawingWork _work;
    /// Counts every fill, to tell which binding filled something.
    std::uint64_t _fills = 0;
    std::uint64_t _frame = 0;
    float _scale = 1;
};

} // namespace Platform

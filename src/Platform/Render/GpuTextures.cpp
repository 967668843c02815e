#include "Platform/Render/GpuTextures.h"

#include "Platform/Core/Error.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/WorkAhead.h"
#include "Platform/Render/LiveTextures.h"
#include "Platform/Render/SpriteCache.h"
#include "Platform/Text/GlyphAtlas.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <deque>
#include <thread>
#include <unordered_set>

namespace Platform {

namespace {

/// A picture that has not been drawn for this many frames is freed.
constexpr std::uint64_t IdleFrames = 600;
/// A picture decoded ahead that no frame has shown for this many frames of the run, drawn or not, is dropped.
constexpr std::int64_t UnclaimedFrames = 120;
/// Fresh memory is slow to come by, so the first frame makes do with these rows of the glyphs and of the sprite cache.
constexpr int FirstRows = 256;
constexpr unsigned MostDecoders = 6;

double ClockMs() {
    return DrawingWork::ClockMs();
}

void MultiplyAlphaIn(Bitmap& bitmap) {
    for (Rgba& pixel : bitmap.Pixels()) {
        const auto scaled = [&](std::uint8_t channel) { return std::uint8_t((channel * pixel.a + 127) / 255); };
        if (pixel.a == 0)
            pixel = {0, 0, 0, 0};
        else if (pixel.a != 255)
            pixel = {scaled(pixel.r), scaled(pixel.g), scaled(pixel.b), pixel.a};
    }
}

Rgba Mean(Rgba a, Rgba b, Rgba c, Rgba d) {
    // Two channels at a time, each with a byte of room for the sum.
    constexpr std::uint32_t Alternate = 0x00ff00ff;
    const auto mean = [&](int shift) {
        const auto part = [&](Rgba pixel) { return std::bit_cast<std::uint32_t>(pixel) >> shift & Alternate; };
        return ((part(a) + part(b) + part(c) + part(d) + 0x00020002) >> 2 & Alternate) << shift;
    };
    return std::bit_cast<Rgba>(mean(0) | mean(8));
}

Bitmap Halved(const Bitmap& source) {
    Bitmap half(source.Width() / 2, source.Height() / 2);
    Rgba* target = half.Pixels().data();
    for (int y = 0; y < half.Height(); ++y) {
        const Rgba* upper = &source.Pixels()[2 * y * source.Width()];
        const Rgba* lower = upper + source.Width();
        for (int x = 0; x < half.Width(); ++x)
            *target++ = Mean(upper[2 * x], upper[2 * x + 1], lower[2 * x], lower[2 * x + 1]);
    }
    return half;
}

std::size_t DecoderCount() {
    static const std::size_t count = std::clamp(std::thread::hardware_concurrency(), 1u, MostDecoders);
    return count;
}

std::vector<Bitmap> LevelsOf(Bitmap pixels, std::size_t halvings = Texture::Halvings) {
    MultiplyAlphaIn(pixels);
    std::vector<Bitmap> levels;
    levels.push_back(std::move(pixels));
    while (levels.size() <= halvings && std::min(levels.back().Width(), levels.back().Height()) > 1)
        levels.push_back(Halved(levels.back()));
    return levels;
}

/// Texels, left and top inclusive, right and bottom not: the rows and columns through the middle texel as far as they
/// are opaque, less as much on every side as leaves no clear texel inside, as a rounded corner needs.
std::optional<std::array<int, 4>> OpaqueBoxOf(const Bitmap& pixels) {
    const int width = pixels.Width(), height = pixels.Height(), middleX = width / 2, middleY = height / 2;
    const auto opaque = [&](int x, int y) { return pixels.At(x, y).a == 255; };
    if (width == 0 || height == 0 || !opaque(middleX, middleY))
        return std::nullopt;
    int left = middleX, right = middleX + 1, top = middleY, bottom = middleY + 1;
    while (left > 0 && opaque(left - 1, middleY))
        --left;
    while (right < width && opaque(right, middleY))
        ++right;
    while (top > 0 && opaque(middleX, top - 1))
        --top;
    while (bottom < height && opaque(middleX, bottom))
        ++bottom;
    // Each row's opaque run through the middle column, within those bounds.
    std::vector<std::pair<int, int>> runs;
    for (int y = top; y < bottom; ++y) {
        int from = middleX, to = middleX + 1;
        while (from > left && opaque(from - 1, y))
            --from;
        while (to < right && opaque(to, y))
            ++to;
        runs.emplace_back(from, to);
    }
    const auto isOpaque = [&](int inset) {
        for (int y = top + inset; y < bottom - inset; ++y) {
            const auto [from, to] = runs[y - top];
            if (from > left + inset || to < right - inset)
                return false;
        }
        return true;
    };
    // A smaller inset leaves more of the rows, each of which must span less: the least that works is found by halving.
    int tooSmall = -1, enough = std::max({middleX - left, right - 1 - middleX, middleY - top, bottom - 1 - middleY});
    while (enough - tooSmall > 1) {
        const int inset = (tooSmall + enough) / 2;
        (isOpaque(inset) ? enough : tooSmall) = inset;
    }
    if (left + enough >= right - enough || top + enough >= bottom - enough)
        return std::nullopt;
    return std::array{left + enough, top + enough, right - enough, bottom - enough};
}

/// Where every level of a picture is opaque, with a texel of room inside each level's box for its filtering.
std::optional<GpuTextures::UvBox> OpaqueCoreOf(const std::vector<Bitmap>& levels) {
    GpuTextures::UvBox core{0, 0, 1, 1};
    for (const Bitmap& level : levels) {
        const auto box = OpaqueBoxOf(level);
        if (!box)
            return std::nullopt;
        const float width = float(level.Width()), height = float(level.Height());
        const auto [left, top, right, bottom] = *box;
        // Rows are stored top first, and v counts from the bottom.
        core = {std::max(core[0], (left + 1) / width), std::max(core[1], 1 - (bottom - 1) / height),
                std::min(core[2], (right - 1) / width), std::min(core[3], 1 - (top + 1) / height)};
    }
    if (core[0] >= core[2] || core[1] >= core[3])
        return std::nullopt;
    return core;
}

bool IsWhollyOpaque(const std::vector<Bitmap>& levels) {
    return levels.size() == 1 &&
           std::ranges::all_of(levels.front().Pixels(), [](Rgba pixel) { return pixel.a == 255; });
}

DecodedPicture Analysed(std::vector<Bitmap> levels) {
    const bool isOpaque = IsWhollyOpaque(levels);
    std::optional<GpuTextures::UvBox> core = OpaqueCoreOf(levels);
    return {std::move(levels), isOpaque, core};
}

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
    /// Of those, the ones for a screen that will come beside the one shown, such as a dialog: once decoded they are
    /// given their places in the sprite cache before they are shown. Those of a new screen's worth wait for its frame,
    /// which starts the cache over.
    std::unordered_set<const AtlasTile*> toFillAhead;
    /// Of those, the ones for screens that the player may ask for while the present one is idle. One that finds no
    /// room in the cache is dropped rather than kept, and so are those of the call before.
    std::unordered_set<const AtlasTile*> whileIdle;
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
    bool hasDrawn = false;
    /// Of the latest drawing.
    float scale = 1;
    /// The latest made, which tells which pictures need no decoding ahead.
    const GpuTextures* graphics = nullptr;
};

PerRun<DecodedAhead> ahead;

std::shared_ptr<TileAhead> TakeDecodedAhead(const AtlasTile* tile) {
    std::shared_ptr<TileAhead> levels;
    if (DecodedAhead* store = ahead.IfMade()) {
        if (const auto found = store->tiles.find(tile); found != store->tiles.end()) {
            levels = std::move(found->second);
            store->tiles.erase(found);
            store->comingBack.erase(tile);
        }
    }
    return levels;
}

/// Whether a copy decoded ahead waits for it, ready to be taken.
bool IsDecodedAhead(const AtlasTile* tile) {
    const DecodedAhead* store = ahead.IfMade();
    if (!store)
        return false;
    const auto found = store->tiles.find(tile);
    return found != store->tiles.end() && found->second->IsReady();
}

/// At a half or less, the half-size copy of a picture serves, when it has one.
bool HalfServes(const TextureFiles* files, float scale) {
    return scale <= 0.5f && files && !files->half.empty();
}

/// The file to decode for a picture, and how many halvings to add.
std::pair<std::filesystem::path, std::size_t> SourceOf(const TextureFiles& files, bool half) {
    // With a half of its own a picture is never drawn much smaller than it is, and sampling a single level is quicker.
    return {half ? files.half : files.whole, files.half.empty() ? Texture::Halvings : 0};
}

std::future<DecodedPicture> DecodePicture(const TextureFiles& files, bool half, std::launch policy) {
    return std::async(policy, [source = SourceOf(files, half)] {
        return Analysed(LevelsOf(Bitmap::LoadPng(source.first), source.second));
    });
}

/// A faulty picture is reported and drawn clear: the rest of the screen is still worth showing.
template <class Decoding>
std::vector<Bitmap> Await(Decoding& decoding, int width, int height) {
    try {
        if constexpr (requires { decoding.Take(); })
            return decoding.Take();
        else
            return decoding.get();
    } catch (const Error& error) {
        ReportFault(error.what());
        return LevelsOf(Bitmap(width, height));
    }
}

DecodedPicture Await(std::future<DecodedPicture>& decoding) {
    try {
        return decoding.get();
    } catch (const Error& error) {
        ReportFault(error.what());
        return {LevelsOf(Bitmap(1, 1))};
    }
}

/// Replaces the texture by an empty one, and binds that.
void Allocate(GLuint& id, GLenum format, int width, int height, int levels) {
    glDeleteTextures(1, &id);
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels == 1 ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        glTexParameteri(GL_TEXTURE_2D, axis, GL_CLAMP_TO_EDGE);
    glTexStorage2D(GL_TEXTURE_2D, levels, format, width, height);
}

/// The pixels of a place in the sprite cache's texture, every copy of them.
std::vector<Bitmap> ReadBack(GLuint texture, const SpriteCache::Place& place) {
    GLint reading = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
    GLuint from = 0;
    glGenFramebuffers(1, &from);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    std::vector<Bitmap> levels;
    for (int level = 0; level <= Texture::Halvings; ++level) {
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
        Bitmap& pixels = levels.emplace_back(place.tile->width >> level, place.tile->height >> level);
        glReadPixels(place.left >> level, place.top >> level, pixels.Width(), pixels.Height(), GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels.Pixels().data());
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(reading));
    glDeleteFramebuffers(1, &from);
    return levels;
}

void Upload(const std::vector<Bitmap>& levels, int left, int top) {
    for (int level = 0; const Bitmap& pixels : levels) {
        glTexSubImage2D(GL_TEXTURE_2D, level, left >> level, top >> level, pixels.Width(), pixels.Height(), GL_RGBA,
                        GL_UNSIGNED_BYTE, pixels.Pixels().data());
        ++level;
    }
}

} // namespace

double DrawingWork::FillMs() const {
    double ms = placesMs + aheadMs + madeAheadMs + glyphsMs + streamsMs;
    for (const Picture& picture : pictures)
        ms += picture.ms;
    return ms;
}

double DrawingWork::ClockMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string DrawingWork::Describe() const {
    std::vector<std::string> parts;
    const auto megaTexels = [](std::int64_t texels) { return double(texels) / (1 << 20); };
    if (cacheAllocated)
        parts.emplace_back("the sprite cache's texture made anew");
    if (places > 0) {
        std::string decodedHere = decoded.empty() ? "none" : fmt::format("{}", fmt::join(decoded, ", "));
        parts.push_back(fmt::format("{} places of the sprite cache{} ({:.2f} M texels: {} read back, {} awaited from "
                                    "threads ahead, decoded in the frame {}) in {:.1f} ms",
                                    places, cacheStartedOver ? " started over" : "", megaTexels(placeTexels), readBack,
                                    awaited, decodedHere, placesMs));
    }
    if (placesAhead > 0)
        parts.push_back(fmt::format("{} places ahead ({:.2f} M texels) in {:.1f} ms", placesAhead,
                                    megaTexels(aheadTexels), aheadMs));
    for (const Picture& picture : pictures)
        parts.push_back(fmt::format("the picture {} ({} x {}{}) in {:.1f} ms, {:.1f} of them waiting for its decoding",
                                    picture.name.empty() ? "made at run time" : picture.name, picture.width,
                                    picture.height, picture.wasMadeAhead ? ", its texture made ahead" : "", picture.ms,
                                    picture.waitMs));
    if (madeAhead > 0)
        parts.push_back(fmt::format("{} textures made ahead in {:.1f} ms", madeAhead, madeAheadMs));
    if (glyphs > 0)
        parts.push_back(fmt::format("{} glyphs in {:.1f} ms", glyphs, glyphsMs));
    if (streams > 0)
        parts.push_back(fmt::format("{} live textures in {:.1f} ms", streams, streamsMs));
    if (lateFills > 0)
        parts.push_back(
            fmt::format("{} fills of textures drawn from before in the frame, in {:.1f} ms", lateFills, lateFillsMs));
    parts.push_back(fmt::format("draw calls {:.1f} ms, the slowest {:.1f} ms ({}, {} triangles{})", callsMs,
                                slowestCall.ms, slowestCall.texture, slowestCall.triangles,
                                slowestCall.isNewShader ? ", its shader built" : ""));
    return fmt::format("{}", fmt::join(parts, "; "));
}

/// Frees what the card holds for it.
void GpuTextures::Free(const Held& held) {
    glDeleteTextures(1, &held.id);
    glDeleteFramebuffers(1, &held.framebuffer);
    glDeleteRenderbuffers(1, &held.depth);
}

GpuTextures::~GpuTextures() {
    if (DecodedAhead* store = ahead.IfMade(); store && store->graphics == this)
        store->graphics = nullptr;
    for (const auto& [source, held] : _held)
        Free(held);
    for (const auto& [source, made] : _madeAhead)
        glDeleteTextures(1, &made.id);
}

GpuTextures::GpuTextures() {
    ahead->graphics = this;
}

bool GpuTextures::IsFilledOrFilling(const Texture& texture) const {
    const auto found = _held.find(&texture);
    return found != _held.end() && !found->second.source.expired() &&
           (found->second.id || found->second.decoding.valid());
}

void GpuTextures::BeginFrame() {
    ++_frame;
    _work = {};
    DecodedAhead& store = *ahead;
    store.hasDrawn = true;
    std::erase_if(store.pictures, [&](const auto& entry) {
        return entry.second.texture.expired() || entry.second.askedInFrame + UnclaimedFrames < Time::Frame();
    });
    // A texture made ahead goes with the decoding that it was made for.
    std::erase_if(_madeAhead, [&](const auto& entry) {
        const bool goes = entry.second.source.expired() || !store.pictures.contains(entry.first);
        if (goes)
            glDeleteTextures(1, &entry.second.id);
        return goes;
    });
    std::erase_if(_held, [&](const auto& entry) {
        const auto& [texture, held] = entry;
        const bool isIdle = !held.isKept && held.lastUse + IdleFrames < _frame;
        const bool goes = held.source.expired() || (isIdle && texture->Content() == Texture::Kind::Picture);
        if (goes)
            Free(held);
        return goes;
    });
}

GpuTextures::Held& GpuTextures::Find(const Texture& texture) {
    Held& held = _held[&texture];
    if (held.source.expired()) {
        // Either never seen, or a new texture at the address of one that has gone.
        Free(held);
        held = {texture.weak_from_this()};
    }
    held.lastUse = _frame;
    return held;
}

float GpuTextures::Bind(const Texture& texture) {
    Held& held = Find(texture);
    glBindTexture(GL_TEXTURE_2D, held.id);
    const std::uint64_t fillsBefore = _fills;
    const double start = ClockMs();
    if (texture.Content() == Texture::Kind::Glyphs)
        UpdateGlyphs(held);
    else if (texture.Content() == Texture::Kind::Atlas) // draw lists put the cache in the place of every atlas
        UpdateCache(held);
    else if (texture.Content() == Texture::Kind::Stream)
        UpdateStream(static_cast<const StreamTexture&>(texture), held);
    else if (texture.Content() == Texture::Kind::Target)
        UpdateTarget(static_cast<const RenderTarget&>(texture), held);
    else
        UpdatePicture(texture, held);
    if (_fills != fillsBefore) {
        const double ms = ClockMs() - start;
        if (texture.Content() == Texture::Kind::Glyphs)
            _work.glyphsMs += ms;
        else if (texture.Content() == Texture::Kind::Stream || texture.Content() == Texture::Kind::Target)
            _work.streamsMs += ms;
        if (held.boundIn == _frame) {
            ++_work.lateFills;
            _work.lateFillsMs += ms;
        }
    }
    held.boundIn = _frame;
    return float(texture.Height()) / held.rows;
}

void GpuTextures::KeepInUse(const Texture& texture) {
    if (const auto found = _held.find(&texture); found != _held.end())
        found->second.lastUse = _frame;
}

std::optional<GpuTextures::Copies> GpuTextures::CopiesOf(const Texture& texture) const {
    const auto found = _held.find(&texture);
    if (found == _held.end() || found->second.levels < 2 || found->second.rows == 0)
        return std::nullopt;
    // The shader stretches a coordinate counted from the top over the rows that exist.
    const Held& held = found->second;
    return Copies{held.levels, Vec2(held.width, float(held.height) * float(texture.Height()) / float(held.rows))};
}

bool GpuTextures::IsOpaque(const Texture& texture) {
    return Find(texture).isOpaque;
}

std::optional<GpuTextures::UvBox> GpuTextures::OpaqueCore(const Texture& texture) {
    if (texture.Content() != Texture::Kind::Picture)
        return std::nullopt;
    Held& held = Find(texture);
    UpdatePicture(texture, held);
    return held.opaqueCore;
}

bool GpuTextures::Preload(const Texture& texture) {
    Held& held = Find(texture);
    held.isKept = true;
    if (TextureFiles::Of(texture) && (!held.id || held.emptyStorage)) {
        if (!held.decoding.valid())
            StartDecoding(texture, held, std::launch::async);
        if (held.decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return false;
    }
    Bind(texture);
    return true;
}

void GpuTextures::DecodeTogether(std::span<const Texture* const> textures) {
    std::vector<std::pair<const Texture*, Held*>> waiting;
    for (const Texture* texture : textures) {
        if (!texture || texture->Content() != Texture::Kind::Picture || !TextureFiles::Of(*texture))
            continue;
        Held& held = Find(*texture);
        if (!held.decoding.valid() && (!held.id || (held.isHalf && !WantsHalf(*texture))) &&
            !TakeDecodedFirst(*texture, held) &&
            std::ranges::find(waiting, &held, &std::pair<const Texture*, Held*>::second) == waiting.end())
            waiting.emplace_back(texture, &held);
    }
    if (waiting.size() < 2)
        return;
    for (const auto& [texture, held] : waiting)
        StartDecoding(*texture, *held, std::launch::async);
}

void GpuTextures::DecodeFirst(std::span<const Texture* const> pictures, float scale) {
    DecodedAhead& store = *ahead;
    for (const Texture* texture : pictures) {
        const TextureFiles* files = TextureFiles::Of(*texture);
        if (!files || store.pictures.contains(texture))
            continue;
        const bool half = HalfServes(files, scale);
        store.pictures[texture] = {texture->weak_from_this(), half, DecodePicture(*files, half, std::launch::async),
                                   Time::Frame()};
    }
}

std::size_t GpuTextures::PicturesDecodedFirst() {
    const DecodedAhead* store = ahead.IfMade();
    return store ? store->pictures.size() : 0;
}

bool GpuTextures::TakeDecodedFirst(const Texture& texture, Held& held) {
    DecodedAhead* store = ahead.IfMade();
    if (!store)
        return false;
    const auto found = store->pictures.find(&texture);
    if (found == store->pictures.end())
        return false;
    DecodedAhead::Picture picture = std::move(found->second);
    store->pictures.erase(found);
    if (picture.texture.expired() || picture.isHalf != WantsHalf(texture))
        return false;
    held.isHalf = picture.isHalf;
    held.decoding = std::move(picture.levels);
    if (const auto made = _madeAhead.find(&texture); made != _madeAhead.end() && !made->second.source.expired()) {
        glDeleteTextures(1, &held.id);
        held.id = made->second.id;
        held.emptyStorage = made->second.size;
        _madeAhead.erase(made);
    }
    return true;
}

void GpuTextures::MakeAhead() {
    DecodedAhead* store = ahead.IfMade();
    if (!store)
        return;
    const double start = ClockMs();
    const int madeBefore = _work.madeAhead;
    for (const auto& [address, picture] : store->pictures) {
        const TexturePtr texture = picture.texture.lock();
        if (!texture || !picture.isMadeAhead || _madeAhead.contains(address) || IsFilledOrFilling(*texture))
            continue;
        const TextureFiles* files = TextureFiles::Of(*texture);
        // As `SourceOf` and `LevelsOf` make them; should the decoding come out otherwise, the texture is made again.
        const int width = picture.isHalf ? texture->Width() / 2 : texture->Width();
        const int height = picture.isHalf ? texture->Height() / 2 : texture->Height();
        const std::size_t halvings = files->half.empty() ? Texture::Halvings : 0;
        int levels = 1;
        while (std::size_t(levels) <= halvings && std::min(width >> (levels - 1), height >> (levels - 1)) > 1)
            ++levels;
        if (width < 1 || height < 1)
            continue;
        MadeAhead& made = _madeAhead[address];
        made = {picture.texture, 0, {width, height, levels}};
        Allocate(made.id, GL_RGBA8, width, height, levels);
        ++_work.madeAhead;
    }
    if (_work.madeAhead != madeBefore)
        _work.madeAheadMs += ClockMs() - start;
    _work.waitingAhead = int(_madeAhead.size());
}

void GpuTextures::DecodeAhead(std::vector<const AtlasTile*> tiles, std::span<const Texture* const> pictures,
                              Ahead mode) {
    DecodedAhead& store = *ahead;
    if (!store.hasDrawn)
        return;
    for (const Texture* texture : mode == Ahead::WhileIdle ? std::span<const Texture* const>() : pictures) {
        if (texture->Content() != Texture::Kind::Picture || store.pictures.contains(texture) ||
            (store.graphics && store.graphics->IsFilledOrFilling(*texture)))
            continue;
        if (const TextureFiles* files = TextureFiles::Of(*texture)) {
            const bool half = HalfServes(files, store.scale);
            store.pictures[texture] = {texture->weak_from_this(), half, DecodePicture(*files, half, std::launch::async),
                                       Time::Frame(), true};
        }
    }
    std::ranges::sort(tiles);
    tiles.erase(std::ranges::unique(tiles).begin(), tiles.end());
    // What the cache holds needs no decoding, unless a new screen's worth comes beside it: the frame that shows that
    // starts the cache over, and would read it back from the texture. A dialog's template names more than its first
    // frame shows, which seldom starts the cache over: what home filled in for it stays, and nothing takes the cores
    // from the frames of its opening to decode that again.
    const auto isHeld = [](const AtlasTile* tile) { return SpriteCache::Current().Holds(*tile); };
    std::int64_t newTexels = 0;
    for (const AtlasTile* tile : tiles)
        newTexels += isHeld(tile) ? 0 : std::int64_t(tile->width) * tile->height;
    const bool isNewScreen = newTexels >= SpriteCache::NewScreenTexels;
    const bool dropsOthers = mode == Ahead::DropOthers || mode == Ahead::PlaceAhead;
    if (dropsOthers)
        store.isNewScreenComing = mode == Ahead::DropOthers && isNewScreen;
    // Nor, beside a new screen that is on its way, for a dialog asked for meanwhile, such as home's main screen on
    // the way back from a level: what its template shares with the level would be gone from the cache before it shows.
    const bool keepsHeld = mode == Ahead::DropOthers
                               ? isNewScreen
                               : (mode == Ahead::KeepOthers || mode == Ahead::IntoRoom) && store.isNewScreenComing;
    // What a coming dialog shows of what the cache holds stays, so that the places taken for the rest of it before it
    // is shown do not put that out.
    if ((mode == Ahead::KeepOthers && !isNewScreen && !keepsHeld) || mode == Ahead::PlaceAhead ||
        mode == Ahead::IntoRoom) {
        for (const AtlasTile* tile : tiles)
            SpriteCache::Current().Retain(*tile);
    }
    if (dropsOthers)
        store.comingBackScreen = mode == Ahead::PlaceAhead ? tiles : std::vector<const AtlasTile*>();
    if (!keepsHeld)
        std::erase_if(tiles, isHeld);
    if (dropsOthers) {
        store.toFillAhead.clear();
        store.whileIdle.clear();
        store.comingBack.clear();
        store.intoRoom.clear();
        store.nextScreen.clear();
        if (mode == Ahead::PlaceAhead) {
            store.toFillAhead.insert(tiles.begin(), tiles.end());
            store.comingBack.insert(tiles.begin(), tiles.end());
        }
        // A new screen's worth, held tiles too, is filled in ahead once the cache has started over for it, which the
        // first frame that no longer shows the screen that closes does.
        std::vector<const AtlasTile*> leaving;
        if (store.isNewScreenComing) {
            const std::unordered_set<const AtlasTile*> coming(tiles.begin(), tiles.end());
            std::ranges::copy_if(SpriteCache::Current().ShownLast(), std::back_inserter(leaving),
                                 [&](const AtlasTile* tile) { return !coming.contains(tile); });
        }
        if (!leaving.empty()) {
            store.toFillAhead.insert(tiles.begin(), tiles.end());
            store.nextScreen.insert(tiles.begin(), tiles.end());
        }
        SpriteCache::Current().StartOverOnceLeft(std::move(leaving));
    } else if (mode == Ahead::IntoRoom) {
        // What an earlier call began goes on as that call asked.
        std::erase_if(tiles, [&](const AtlasTile* tile) { return store.tiles.contains(tile); });
        store.intoRoom.insert(tiles.begin(), tiles.end());
    } else if (mode == Ahead::WhileIdle) {
        for (const AtlasTile* tile : std::exchange(store.whileIdle, {})) {
            if (!store.toFillAhead.contains(tile) && !store.intoRoom.contains(tile))
                store.tiles.erase(tile);
        }
        std::erase_if(tiles, [&](const AtlasTile* tile) { return store.tiles.contains(tile); });
        store.whileIdle.insert(tiles.begin(), tiles.end());
    } else if (!isNewScreen) {
        store.toFillAhead.insert(tiles.begin(), tiles.end());
    }
    // The largest first, as in a frame.
    std::ranges::sort(tiles, std::greater(), [](const AtlasTile* tile) { return tile->width * tile->height; });

    std::unordered_map<const AtlasTile*, std::shared_ptr<TileAhead>> kept;
    if (!dropsOthers)
        kept = std::move(store.tiles);
    const auto batch = std::make_shared<DecodedAhead::Batch>();
    for (const AtlasTile* tile : tiles) {
        if (kept.contains(tile))
            continue;
        if (const auto known = store.tiles.find(tile); known != store.tiles.end()) {
            kept.insert(store.tiles.extract(known));
            continue;
        }
        auto& job = kept[tile] = std::make_shared<TileAhead>([tile] { return LevelsOf(tile->Decode()); });
        batch->jobs.push_back(job);
    }
    // What no call wants any more is passed over by the threads ahead, which have not begun it.
    store.tiles = std::move(kept);

    // What nothing shows yet is decoded by one thread: beside the frames' own work, and a tile at a time in memory.
    const std::size_t decoders = std::min<std::size_t>(
        mode == Ahead::WhileIdle || mode == Ahead::IntoRoom ? 1 : WorkAhead::Threads(), batch->jobs.size());
    for (std::size_t i = 0; i < decoders; ++i) {
        WorkAhead::Post([batch] {
            for (std::size_t job; (job = batch->next++) < batch->jobs.size();) {
                if (const std::shared_ptr<TileAhead> levels = batch->jobs[job].lock())
                    levels->Run();
            }
        });
    }
}

std::size_t GpuTextures::TilesWaitingWhileIdle() {
    DecodedAhead* store = ahead.IfMade();
    if (!store)
        return 0;
    // A frame that has shown one took it.
    std::erase_if(store->whileIdle, [&](const AtlasTile* tile) { return !store->tiles.contains(tile); });
    return store->whileIdle.size();
}

std::size_t GpuTextures::TilesDecodedAhead() {
    const DecodedAhead* store = ahead.IfMade();
    return store ? store->tiles.size() : 0;
}

std::size_t GpuTextures::TilesBeingDecodedAhead() {
    const DecodedAhead* store = ahead.IfMade();
    return store ? std::size_t(
                       std::ranges::count_if(store->tiles, [](const auto& entry) { return !entry.second->IsReady(); }))
                 : 0;
}

float GpuTextures::LatestScale() {
    return ahead->scale;
}

void GpuTextures::SetScale(float scale) {
    _scale = scale;
    ahead->scale = scale;
}

bool GpuTextures::WantsHalf(const Texture& texture) const {
    return HalfServes(TextureFiles::Of(texture), _scale);
}

void GpuTextures::StartDecoding(const Texture& texture, Held& held, std::launch policy) const {
    held.isHalf = WantsHalf(texture);
    held.decoding = DecodePicture(*TextureFiles::Of(texture), held.isHalf, policy);
}

TexturePtr GpuTextures::PreparePicture(Bitmap pixels, float widestDrawn) {
    // Drawn at less than 0.44 of its size a picture is sampled from its half or a smaller copy; this leaves a margin.
    constexpr float HalfServesBelow = 0.4f;
    Texture::Copies copies{LevelsOf(pixels)};
    for (float drawn = widestDrawn / float(pixels.Width()); drawn <= HalfServesBelow && copies.levels.size() > 1;
         drawn *= 2) {
        copies.levels.erase(copies.levels.begin());
        pixels = Halved(pixels);
    }
    copies.opaqueCore = OpaqueCoreOf(copies.levels);
    return Texture::FromBitmap(std::move(pixels), std::move(copies));
}

void GpuTextures::UpdatePicture(const Texture& texture, Held& held) {
    if (held.id && !held.emptyStorage && (!held.isHalf || WantsHalf(texture)))
        return;
    ++_fills;
    const double start = ClockMs();
    std::optional<Texture::Copies> copies = texture.TakeCopies();
    if (!copies && TextureFiles::Of(texture) && !held.decoding.valid() && !TakeDecodedFirst(texture, held))
        StartDecoding(texture, held, std::launch::deferred);
    const bool isOpaque = copies && IsWhollyOpaque(copies->levels);
    const DecodedPicture decoded = copies ? DecodedPicture{std::move(copies->levels), isOpaque, copies->opaqueCore}
                                   : held.decoding.valid() ? Await(held.decoding)
                                                           : Analysed(LevelsOf(texture.Pixels()));
    const double waitMs = ClockMs() - start;
    const Levels& levels = decoded.levels;
    const std::array size{levels.front().Width(), levels.front().Height(), int(levels.size())};
    const bool wasMadeAhead = std::exchange(held.emptyStorage, std::nullopt) == size;
    if (wasMadeAhead)
        glBindTexture(GL_TEXTURE_2D, held.id);
    else
        Allocate(held.id, GL_RGBA8, size[0], size[1], size[2]);
    Upload(levels, 0, 0);
    held.rows = texture.Height();
    held.width = size[0];
    held.height = size[1];
    held.levels = size[2];
    held.isOpaque = decoded.isOpaque;
    held.opaqueCore = decoded.opaqueCore;
    const TextureFiles* files = TextureFiles::Of(texture);
    _work.pictures.push_back({files ? (held.isHalf ? files->half : files->whole).stem().string() : std::string(),
                              held.width, held.height, ClockMs() - start, waitMs, wasMadeAhead});
}

void GpuTextures::UpdateStream(const StreamTexture& texture, Held& held) {
    if (held.filledTo == texture.Serial())
        return;
    ++_fills;
    ++_work.streams;
    if (!held.id) {
        // One level only: a film is shown at about its size, and smaller copies would cost a halving a frame.
        Allocate(held.id, GL_RGBA8, texture.Width(), texture.Height(), 1);
        held.rows = texture.Height();
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.Width(), texture.Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                    texture.Frame().Pixels().data());
    held.filledTo = texture.Serial();
}

void GpuTextures::UpdateTarget(const RenderTarget& target, Held& held) {
    const StreamTexture* source = target.Source().get();
    const std::uint64_t sourceSerial = source ? source->Serial() : 0;
    if (held.id && held.filledTo == target.Serial() && held.sourceSerial == sourceSerial)
        return;
    ++_fills;
    ++_work.streams;
    if (!held.id) {
        Allocate(held.id, GL_RGBA8, target.Width(), target.Height(), 1);
        held.rows = target.Height();
        glGenFramebuffers(1, &held.framebuffer);
        if (target.HasDepthStencil()) {
            glGenRenderbuffers(1, &held.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, held.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, target.Width(), target.Height());
        }
    }

    if (source && source->Width() == target.Width() && source->Height() == target.Height()) {
        // Of the same size, the frame goes straight into the target: the card then holds one copy of it, and no
        // drawing is needed to fill it.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, target.Width(), target.Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                        source->Frame().Pixels().data());
        held.filledTo = target.Serial();
        held.sourceSerial = sourceSerial;
        return;
    }

    // The frame being drawn goes on in its own framebuffer afterwards, with the scissor and colour mask that each draw
    // call sets for itself.
    GLint drawing = 0;
    GLint reading = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, held.framebuffer);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, held.id, 0);
    if (held.depth)
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, held.depth);
    if (source) {
        Held& shown = Find(*source);
        glBindTexture(GL_TEXTURE_2D, shown.id);
        UpdateStream(*source, shown);
        GLuint from = 0;
        glGenFramebuffers(1, &from);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, shown.id, 0);
        glBlitFramebuffer(0, 0, source->Width(), source->Height(), 0, 0, target.Width(), target.Height(),
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(reading));
        glDeleteFramebuffers(1, &from);
    } else {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawing));
    glBindTexture(GL_TEXTURE_2D, held.id);
    held.filledTo = target.Serial();
    held.sourceSerial = sourceSerial;
}

void GpuTextures::UpdateGlyphs(Held& held) {
    constexpr int Side = GlyphAtlas::Side;
    for (GlyphAtlas& atlas = GlyphAtlas::Current(); held.filledTo < atlas.Count(); ++held.filledTo) {
        ++_fills;
        ++_work.glyphs;
        const GlyphField field = atlas.Rasterize(held.filledTo);
        if (const int bottom = field.y + field.height; bottom > held.rows) {
            held.rows = std::max<int>(std::bit_ceil(unsigned(bottom)), FirstRows);
            Allocate(held.id, GL_R8, Side, held.rows, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Side, held.glyphRows.size() / Side, GL_RED, GL_UNSIGNED_BYTE,
                            held.glyphRows.data());
        }
        held.glyphRows.resize(std::max<std::size_t>(held.glyphRows.size(), (field.y + field.height) * Side));
        for (int y = 0; y < field.height; ++y)
            std::copy_n(&field.texels[y * field.width], field.width, &held.glyphRows[(field.y + y) * Side + field.x]);
        glTexSubImage2D(GL_TEXTURE_2D, 0, field.x, field.y, field.width, field.height, GL_RED, GL_UNSIGNED_BYTE,
                        field.texels.data());
    }
}

void GpuTextures::UpdateCache(Held& held) {
    const SpriteCache& cache = SpriteCache::Current();
    if (DecodedAhead* store = ahead.IfMade(); store && cache.HasStartedOver())
        store->isNewScreenComing = false;
    const int rows = cache.UsedHeight() > SpriteCache::UsualHeight   ? SpriteCache::Height
                     : cache.UsedHeight() > FirstRows || held.isKept ? SpriteCache::UsualHeight
                                                                     : FirstRows;
    const bool reallocated = rows > held.rows;
    _work.cacheStartedOver = _work.cacheStartedOver || cache.HasStartedOver();
    if (reallocated) {
        ++_fills;
        _work.cacheAllocated = true;
        Allocate(held.id, GL_RGBA8, SpriteCache::Width, rows, Texture::Halvings + 1);
        held.rows = rows;
        held.width = SpriteCache::Width;
        held.height = rows;
        held.levels = Texture::Halvings + 1;
        held.filledTo = 0;
    }

    std::vector<const SpriteCache::Place*> empty;
    std::int64_t filledTexels = 0;
    for (auto place = cache.Places().rbegin(); place != cache.Places().rend() && place->serial > held.filledTo;
         ++place) {
        empty.push_back(&*place);
        filledTexels += std::int64_t(place->tile->width) * place->tile->height;
    }
    if (!empty.empty()) {
        ++_fills;
        _work.places += int(empty.size());
        _work.placeTexels += filledTexels;
        const double start = ClockMs();
        FillPlaces(held, std::move(empty), !reallocated);
        _work.placesMs += ClockMs() - start;
    }
    // A frame that fills its own places, such as the first of a screen, fills that much less ahead.
    if (std::exchange(held.filledAheadIn, _frame) != _frame) {
        const double start = ClockMs();
        FillAhead(held, TexelsFilledAheadPerFrame - filledTexels);
        _work.aheadMs += ClockMs() - start;
    }
}

void GpuTextures::FillPlaces(Held& held, std::vector<const SpriteCache::Place*> empty, bool holdsPixels) {
    // A frame that has started the cache over moves what it shows of the sprites before. Their pixels stay where they
    // lay until a place is filled over them, and are read back from there just before that or when their own turn
    // comes, rather than decoded again; so only a few are held in memory at a time. A copy decoded ahead that is ready
    // serves as well, without reading.
    const SpriteCache& cache = SpriteCache::Current();
    // Where the pixels of a sprite that is moved lie until they are read.
    std::unordered_map<const AtlasTile*, const SpriteCache::Place*> unread;
    for (const SpriteCache::Place* place : holdsPixels ? empty : std::vector<const SpriteCache::Place*>()) {
        const SpriteCache::Place* before = cache.PlaceBeforeStartingOver(*place->tile);
        if (before && before->serial <= held.filledTo && !IsDecodedAhead(place->tile))
            unread.emplace(place->tile, before);
    }
    std::unordered_map<const AtlasTile*, Levels> moved;
    const auto readBack = [&](const AtlasTile* tile, const SpriteCache::Place& before) {
        ++_work.readBack;
        moved.emplace(tile, ReadBack(held.id, before));
        // A copy still being decoded ahead is not waited for.
        TakeDecodedAhead(tile);
    };
    const auto readBackUnder = [&](const SpriteCache::Place& target) {
        std::erase_if(unread, [&](const auto& entry) {
            if (!SpriteCache::Overlap(*entry.second, target))
                return false;
            readBack(entry.first, *entry.second);
            return true;
        });
    };
    held.filledTo = empty.front()->serial;

    // The slowest first and side by side; a few at a time, so that the decoders' memory is used again and again.
    std::ranges::sort(empty, std::greater(), [](auto* place) { return place->tile->width * place->tile->height; });
    // What a thread ahead has not begun the frame decodes itself, rather than wait for a thread that may get no core:
    // the threads ahead take only the time that the frames leave, and on a busy machine that can be none for seconds.
    // What one has begun is awaited beside the rest while that thread runs, and decoded there once it does not.
    const std::size_t decoders = DecoderCount();
    const std::launch beside = empty.size() == 1 ? std::launch::deferred : std::launch::async;
    std::deque<std::future<Levels>> decoding;
    auto next = empty.begin();
    for (const SpriteCache::Place* place : empty) {
        for (; next != empty.end() && decoding.size() < decoders; ++next) {
            const AtlasTile* tile = (*next)->tile;
            if (const auto found = unread.find(tile); found != unread.end()) {
                readBack(tile, *found->second);
                unread.erase(found);
            }
            std::future<Levels> levels;
            if (const auto found = moved.find(tile); found != moved.end()) {
                std::promise<Levels> read;
                read.set_value(std::move(found->second));
                moved.erase(found);
                levels = read.get_future();
            } else if (std::shared_ptr<TileAhead> job = TakeDecodedAhead(tile); job && !job->Claim()) {
                _work.awaited += !job->IsReady();
                levels = std::async(job->IsReady() ? std::launch::deferred : beside, [job] { return job->Take(); });
            } else {
                _work.decoded.push_back((tile->file.parent_path().filename() / tile->file.stem()).string());
                levels = std::async(beside, [tile] { return LevelsOf(tile->Decode()); });
            }
            decoding.push_back(std::move(levels));
        }
        readBackUnder(*place);
        Upload(Await(decoding.front(), place->tile->width, place->tile->height), place->left, place->top);
        decoding.pop_front();
    }
}

void GpuTextures::FillAhead(Held& held, std::int64_t room) {
    DecodedAhead* store = ahead.IfMade();
    if (!store)
        return;
    SpriteCache& cache = SpriteCache::Current();
    // A screen that comes back takes the room that the closing one no longer shows, but not what it has in place.
    if (store->comingBack.empty())
        store->comingBackScreen.clear();
    for (const AtlasTile* tile : store->comingBackScreen)
        cache.Retain(*tile);
    // Once a tile to fill ahead has found no room, the others wait for a later frame; those that find none are
    // dropped, and the next ones are still tried, as are those of a new screen, whose frame takes any that are left.
    bool isCrowded = false;
    // The largest first, as in a frame, so that those of a new screen pack as they would there.
    std::vector<const AtlasTile*> order;
    for (const auto& [tile, levels] : store->tiles)
        order.push_back(tile);
    std::ranges::sort(order, std::greater(), [](const AtlasTile* tile) { return tile->width * tile->height; });
    for (auto next = order.begin(); next != order.end() && room > 0; ++next) {
        const auto entry = store->tiles.find(*next);
        auto& [tile, levels] = *entry;
        const bool isToFill = store->toFillAhead.contains(tile);
        const bool isIdle = store->whileIdle.contains(tile) && !isToFill;
        const bool isIntoRoom = store->intoRoom.contains(tile) && !isToFill;
        const bool isNextScreen = store->nextScreen.contains(tile);
        if ((isNextScreen || isIntoRoom) && cache.WaitsToStartOver())
            continue;
        const auto forget = [&] {
            store->toFillAhead.erase(tile);
            store->whileIdle.erase(tile);
            store->comingBack.erase(tile);
            store->intoRoom.erase(tile);
            store->nextScreen.erase(tile);
            store->tiles.erase(entry);
        };
        // What a frame has filled in meanwhile, or read back when it started the cache over, is there already.
        if (cache.Holds(*tile) && (isIdle || isToFill || isIntoRoom)) {
            forget();
            continue;
        }
        if (!(isIdle || isToFill || isIntoRoom) || (isCrowded && !isIntoRoom && !isNextScreen) || !levels->IsReady()) {
            continue;
        }
        const SpriteCache::Place* place =
            cache.Reserve(*tile, isIdle ? SpriteCache::Keep::TakenAhead : SpriteCache::Keep::Shown,
                          store->comingBack.contains(tile) ? SpriteCache::Room::Lowest : SpriteCache::Room::Stalest);
        if (!place && (isIdle || isIntoRoom)) {
            forget();
            continue;
        }
        if (!place) {
            isCrowded = isCrowded || !isNextScreen;
            continue;
        }
        // Every place before it is filled, the frame's own ones included.
        ++_fills;
        ++_work.placesAhead;
        _work.aheadTexels += std::int64_t(tile->width) * tile->height;
        Upload(Await(*levels, tile->width, tile->height), place->left, place->top);
        held.filledTo = place->serial;
        room -= std::int64_t(tile->width) * tile->height;
        forget();
    }
}

} // namespace Platform

/*
 * Keeps a texture on the card for what is drawn, fills it on demand and times the work. Bind finds
 * or makes the entry, points the active unit at it and hands over to the update for its kind of
 * content; streams, targets and glyphs compare serials or counts there, and upload nothing when up
 * to date. BeginFrame comes first in a frame, as it moves on the count by which idleness and late
 * fills are judged, empties the tally of work and frees what has gone. Entries are keyed by
 * address with a weak pointer beside it, so holding one does not keep its texture alive.
 */
#include "Platform/Render/GpuTextures.h"

#include "Platform/Core/Time.h"
#include "Platform/Render/GpuTexturesParts.h"
#include "Platform/Render/LiveTextures.h"
#include "Platform/Text/GlyphAtlas.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <bit>
#include <chrono>

namespace Platform {

using namespace GpuTexturesParts;

namespace {

/// A picture that has not been drawn for this many frames is freed.
constexpr std::uint64_t IdleFrames = 600;
/// A picture decoded ahead that no frame has shown for this many frames of the run, drawn or not, is dropped.
constexpr std::int64_t UnclaimedFrames = 120;

} // namespace

// Storage made by glTexStorage2D can't be resized, so a change of size takes a new name and loses
// the old pixels; callers fill the texture again. An id of 0 is fine, as GL ignores it when
// deleting. The new texture is left bound, which the uploads that follow rely on.
void GpuTexturesParts::Allocate(unsigned& id, unsigned format, int width, int height, int levels) {
    glDeleteTextures(1, &id);
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // With a single level there is nothing to choose between; with more, the nearest level is
    // picked and filtered within itself, without blending two levels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels == 1 ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        glTexParameteri(GL_TEXTURE_2D, axis, GL_CLAMP_TO_EDGE);
    glTexStorage2D(GL_TEXTURE_2D, levels, format, width, height);
}

// Writes to whichever texture is bound, so the caller binds it first. The place is halved along
// with the copies: left 512 becomes 256 at level 1 and 128 at level 2. The shift drops fractions,
// so 5 becomes 2.
void GpuTexturesParts::Upload(const std::vector<Bitmap>& levels, int left, int top) {
    for (int level = 0; const Bitmap& pixels : levels) {
        glTexSubImage2D(GL_TEXTURE_2D, level, left >> level, top >> level, pixels.Width(), pixels.Height(), GL_RGBA,
                        GL_UNSIGNED_BYTE, pixels.Pixels().data());
        ++level;
    }
}

// Late fills are not added: Bind counts their time in the glyph or stream sums as well, so adding
// them would count it twice.
double DrawingWork::FillMs() const {
    double ms = placesMs + aheadMs + madeAheadMs + glyphsMs + streamsMs;
    for (const Picture& picture : pictures)
        ms += picture.ms;
    return ms;
}

// The starting point is arbitrary, so only the difference of two readings means anything.
double DrawingWork::ClockMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string DrawingWork::Describe() const {
    std::vector<std::string> parts;
    // Counts in units of 1048576 texels, so 512 * 1024 texels read as 0.50 M.
    const auto megaTexels = [](std::int64_t texels) { return double(texels) / (1 << 20); };
    if (cacheAllocated)
        parts.emplace_back("the sprite cache's texture made anew");
    if (places > 0) {
        std::string decodedHere = decoded.empty() ? "none" : fmt::format("{}", fmt::join(decoded, ", "));
        parts.push_back(fmt::format("{} places of the sprite cache{} ({:.2f} M texels: {} read back, {} awaited from "
                                    "threads ahead, decoded in the frame {}) in {:.1f} ms",
                                    places,
                                    cacheStartedOver  ? " started over"
                                    : cacheMovedAside ? ", some moved aside"
                                                      : "",
                                    megaTexels(placeTexels), readBack, awaited, decodedHere, placesMs));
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
    // Added without a condition, so the description is never empty, even for a frame that filled
    // nothing.
    parts.push_back(fmt::format("draw calls {:.1f} ms, {} of them in a state not drawn in before; the slowest {:.1f} "
                                "ms ({}, {} triangles{}{})",
                                callsMs, newStates, slowestCall.ms, slowestCall.texture, slowestCall.triangles,
                                slowestCall.isNewShader ? ", its shader built" : "",
                                slowestCall.newState.empty() ? "" : ", its state new: " + slowestCall.newState));
    return fmt::format("{}", fmt::join(parts, "; "));
}

/// Frees what the card holds for it.
void GpuTextures::Free(const Held& held) {
    // Names that were never made are 0, which GL skips, so this serves plain textures and render
    // targets alike, and a new entry too.
    glDeleteTextures(1, &held.id);
    glDeleteFramebuffers(1, &held.framebuffer);
    glDeleteRenderbuffers(1, &held.depth);
}

GpuTextures::~GpuTextures() {
    // IfMade gives null when there is no store. The pointer is cleared only if it is still this
    // object's, as a newer instance may have put itself there since.
    if (DecodedAhead* store = ahead.IfMade(); store && store->graphics == this)
        store->graphics = nullptr;
    for (const auto& [source, held] : _held)
        Free(held);
    // These have not been handed to an entry of _held, so the loop above does not reach them.
    for (const auto& [source, made] : _madeAhead)
        glDeleteTextures(1, &made.id);
}

GpuTextures::GpuTextures() {
    // Lets the code behind the static functions reach the instance that draws; the one made last
    // takes over.
    ahead->graphics = this;
}

bool GpuTextures::IsFilledOrFilling(const Texture& texture) const {
    // Looks up without adding an entry, unlike Find. An expired source means that the entry
    // belonged to an earlier texture at the same address, so what it holds says nothing of this
    // one.
    const auto found = _held.find(&texture);
    return found != _held.end() && !found->second.source.expired() &&
           (found->second.id || found->second.decoding.valid());
}

void GpuTextures::BeginFrame() {
    ++_frame;
    _work = {};
    DecodedAhead& store = *ahead;
    store.hasDrawn = true;
    // Asked for in frame 100, a picture is still kept in frame 220 and dropped in 221. This has to
    // come before the pass over _madeAhead, which looks for what is left here.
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
        // Last used in frame 10, an entry counts as idle from frame 611 on.
        const bool isIdle = !held.isKept && held.lastUse + IdleFrames < _frame;
        // The order of the tests matters: the key is a bare pointer, which may be read only once
        // the source is known to be alive. Only pictures are freed for idleness; glyphs, streams,
        // targets and the cache stay until their texture goes.
        const bool goes = held.source.expired() || (isIdle && texture->Content() == Texture::Kind::Picture);
        if (goes)
            Free(held);
        return goes;
    });
}

GpuTextures::Held& GpuTextures::Find(const Texture& texture) {
    // Adds an empty entry when there is none; its weak pointer counts as expired, so a new texture
    // takes the same path below as a reused address.
    Held& held = _held[&texture];
    if (held.source.expired()) {
        // Either never seen, or a new texture at the address of one that has gone.
        Free(held);
        // Resets every field, so that ids, serials and glyph rows of the former texture can't pass
        // for this one's.
        held = {texture.weak_from_this()};
    }
    held.lastUse = _frame;
    return held;
}

float GpuTextures::Bind(const Texture& texture) {
    Held& held = Find(texture);
    // The id may still be 0 here. The updates upload to the bound texture, so binding comes first;
    // where one allocates, Allocate binds the new name.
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
    // The time counts only if something was filled, which the change in _fills shows; a binding
    // that found its texture up to date adds nothing.
    if (_fills != fillsBefore) {
        const double ms = ClockMs() - start;
        if (texture.Content() == Texture::Kind::Glyphs)
            _work.glyphsMs += ms;
        else if (texture.Content() == Texture::Kind::Stream || texture.Content() == Texture::Kind::Target)
            _work.streamsMs += ms;
        // boundIn still holds the binding before this one, as it is set only below. Equal to the
        // current frame, it means that the frame may already have drawn from the old content.
        if (held.boundIn == _frame) {
            ++_work.lateFills;
            _work.lateFillsMs += ms;
        }
    }
    held.boundIn = _frame;
    // A texture 2048 high of which 512 rows exist gives 4, so a coordinate of 0.1 from the top
    // becomes 0.4 of the shorter texture, which is row 204.8 in both.
    return float(texture.Height()) / held.rows;
}

void GpuTextures::KeepInUse(const Texture& texture) {
    // A texture without an entry is left alone, as there is nothing on the card to keep.
    if (const auto found = _held.find(&texture); found != _held.end())
        found->second.lastUse = _frame;
}

std::optional<GpuTextures::Copies> GpuTextures::CopiesOf(const Texture& texture) const {
    const auto found = _held.find(&texture);
    // The test for rows also guards the division below.
    if (found == _held.end() || found->second.levels < 2 || found->second.rows == 0)
        return std::nullopt;
    // The shader stretches a coordinate counted from the top over the rows that exist.
    const Held& held = found->second;
    // For a card texture of 1024 x 512 with 512 rows, standing for a height of 2048, one unit
    // spans 1024 texels across and 512 * 2048 / 512 = 2048 down.
    return Copies{held.levels, Vec2(held.width, float(held.height) * float(texture.Height()) / float(held.rows))};
}

GpuTextures::Storage GpuTextures::StorageOf(const Texture& texture) const {
    const auto found = _held.find(&texture);
    if (found == _held.end())
        return {};
    const Held& held = found->second;
    // Streams, targets and glyphs leave the held width and height at 0 here, so their size comes
    // from the texture's width and the rows allocated. Glyphs alone are stored as GL_R8.
    return {texture.Content() == Texture::Kind::Glyphs, held.width > 0 ? held.width : texture.Width(),
            held.height > 0 ? held.height : held.rows, held.levels};
}

bool GpuTextures::IsOpaque(const Texture& texture) {
    // Asking goes through Find, so it counts as a use and puts off the freeing for idleness.
    return Find(texture).isOpaque;
}

float GpuTextures::LatestScale() {
    return ahead->scale;
}

void GpuTextures::SetScale(float scale) {
    _scale = scale;
    // Kept in the store as well, where the static LatestScale can read it without an instance.
    ahead->scale = scale;
}

// The caller must have bound the held texture: Bind does, and so does UpdateTarget for its source.
// A changed serial sends the whole frame again into the same storage.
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
    // Two serials are compared, as a target goes stale either by its own change or by a new frame
    // of its source. Without a source, the second is 0.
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
    // Drawing and reading bindings are saved apart, since they can differ and both are changed
    // below.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
    // The scissor would clip both the blit and the clear, and the colour mask would hold back
    // channels of the clear.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, held.framebuffer);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, held.id, 0);
    if (held.depth)
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, held.depth);
    if (source) {
        // This may add an entry to _held while `held` is in use; references into an unordered_map
        // stay valid when it grows, so `held` still stands.
        Held& shown = Find(*source);
        // UpdateStream is called directly and not through Bind, so the source's texture has to be
        // bound here.
        glBindTexture(GL_TEXTURE_2D, shown.id);
        UpdateStream(*source, shown);
        // A stream has no framebuffer of its own, so one is made just for reading from it and
        // deleted after the copy.
        GLuint from = 0;
        glGenFramebuffers(1, &from);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, shown.id, 0);
        // Stretches the whole source over the whole target, whatever their proportions: 640 x 360
        // into 1280 x 720 doubles both sides.
        glBlitFramebuffer(0, 0, source->Width(), source->Height(), 0, 0, target.Width(), target.Height(),
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(reading));
        glDeleteFramebuffers(1, &from);
    } else {
        // A target without a source becomes fully transparent.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawing));
    // The source's texture may be bound by now, and whoever called Bind expects the target's on
    // the active unit.
    glBindTexture(GL_TEXTURE_2D, held.id);
    held.filledTo = target.Serial();
    held.sourceSerial = sourceSerial;
}

void GpuTextures::UpdateGlyphs(Held& held) {
    constexpr int Side = GlyphAtlas::Side;
    // filledTo is the number of glyphs already sent, so only those added since are made, in order.
    for (GlyphAtlas& atlas = GlyphAtlas::Current(); held.filledTo < atlas.Count(); ++held.filledTo) {
        ++_fills;
        ++_work.glyphs;
        const GlyphField field = atlas.Rasterize(held.filledTo);
        // Rows grow to a power of two, and to no fewer than FirstRows: a glyph ending at row 600
        // asks for 1024. Later glyphs then fit for a while without another new texture.
        if (const int bottom = field.y + field.height; bottom > held.rows) {
            held.rows = std::max<int>(std::bit_ceil(unsigned(bottom)), FirstRows);
            Allocate(held.id, GL_R8, Side, held.rows, 1);
            // The new storage is empty, so the earlier glyphs are sent again from the kept rows.
            // The current one is not among them yet and follows below. For the first glyph there
            // are no rows to send.
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Side, held.glyphRows.size() / Side, GL_RED, GL_UNSIGNED_BYTE,
                            held.glyphRows.data());
        }
        // Only ever grows: a glyph placed higher up than an earlier one must not cut off the rows
        // below it.
        held.glyphRows.resize(std::max<std::size_t>(held.glyphRows.size(), (field.y + field.height) * Side));
        // Copied row by row, as the field is packed to its own width while the kept rows are Side
        // texels wide.
        for (int y = 0; y < field.height; ++y)
            std::copy_n(&field.texels[y * field.width], field.width, &held.glyphRows[(field.y + y) * Side + field.x]);
        glTexSubImage2D(GL_TEXTURE_2D, 0, field.x, field.y, field.width, field.height, GL_RED, GL_UNSIGNED_BYTE,
                        field.texels.data());
    }
}
} // namespace Platform

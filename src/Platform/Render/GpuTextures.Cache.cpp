// The sprite cache's texture: the places that the frames' sprites are given, and those filled ahead of their showing.

#include "Platform/Render/GpuTextures.h"

#include "Platform/Core/Error.h"
#include "Platform/Core/Time.h"
#include "Platform/Render/GpuTexturesParts.h"
#include "Platform/Render/SpriteCache.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <deque>
#include <thread>

namespace Platform {

using namespace GpuTexturesParts;

namespace {

constexpr unsigned MostDecoders = 6;
/// How long a part decoded while the screen is idle waits for room: by then what was shown in the frame that asked for
/// it, and not since, has gone stale.
constexpr std::int64_t IdleRoomWaitFrames = 2 * std::int64_t(SpriteCache::StaleFrames);

std::size_t DecoderCount() {
    static const std::size_t count = std::clamp(std::thread::hardware_concurrency(), 1u, MostDecoders);
    return count;
}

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

} // namespace

void GpuTextures::UpdateCache(Held& held) {
    const SpriteCache& cache = SpriteCache::Current();
    if (DecodedAhead* store = ahead.IfMade(); store && cache.HasStartedOver())
        store->isNewScreenComing = false;
    const int rows = cache.UsedHeight() > SpriteCache::UsualHeight   ? SpriteCache::Height
                     : cache.UsedHeight() > FirstRows || held.isKept ? SpriteCache::UsualHeight
                                                                     : FirstRows;
    const bool reallocated = rows > held.rows;
    _work.cacheStartedOver = _work.cacheStartedOver || cache.HasStartedOver();
    _work.cacheMovedAside = _work.cacheMovedAside || cache.HasMovedAside();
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
    // A frame that has started the cache over moves what it shows of the sprites before, and one that has moved some
    // aside moves those. Their pixels stay where they lay until a place is filled over them, and are read back from
    // there just before that or when their own turn comes, rather than decoded again; so only a few are held in memory
    // at a time. A copy decoded ahead that is ready serves as well, without reading.
    const SpriteCache& cache = SpriteCache::Current();
    // Where the pixels of a sprite that is moved lie until they are read.
    std::unordered_map<const AtlasTile*, const SpriteCache::Place*> unread;
    for (const SpriteCache::Place* place : holdsPixels ? empty : std::vector<const SpriteCache::Place*>()) {
        const SpriteCache::Place* before = cache.PlaceBeforeMoving(*place->tile);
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
    // What a form that is open waits for goes before what another may want when it opens.
    if (store->hurriedInFrame != Time::Frame()) {
        for (const AtlasTile* tile : store->keptWhileIdle)
            cache.KeepShown(*tile);
    }
    // Once a tile to fill ahead has found no room, the others wait for a later frame; those that find none are
    // dropped, and the next ones are still tried, as are those of a new screen, whose frame takes any that are left.
    bool isCrowded = false;
    // The largest first, as in a frame, so that those of a new screen pack as they would there.
    std::vector<const AtlasTile*> order;
    for (const auto& [tile, levels] : store->tiles)
        order.push_back(tile);
    // What a form waits for comes first.
    std::ranges::sort(order, std::greater(), [&](const AtlasTile* tile) {
        return std::pair(store->placedFirst.contains(tile), tile->width * tile->height);
    });
    for (auto next = order.begin(); next != order.end() && room > 0; ++next) {
        const auto entry = store->tiles.find(*next);
        auto& [tile, levels] = *entry;
        const bool isToFill = store->toFillAhead.contains(tile);
        const bool isIdle = store->whileIdle.contains(tile) && !isToFill;
        const bool isIntoRoom = store->intoRoom.contains(tile) && !isToFill;
        const bool isNextScreen = store->nextScreen.contains(tile);
        if ((isNextScreen || isIntoRoom) && cache.WaitsToStartOver())
            continue;
        const bool isWaitedFor = store->placedFirst.contains(tile);
        const auto forget = [&] {
            store->placedFirst.erase(tile);
            store->toFillAhead.erase(tile);
            store->whileIdle.erase(tile);
            store->comingBack.erase(tile);
            store->intoRoom.erase(tile);
            store->nextScreen.erase(tile);
            store->tiles.erase(entry);
        };
        // What a frame has filled in meanwhile, or read back when it started the cache over, is there already.
        if (cache.Holds(*tile) && (isIdle || isToFill || isIntoRoom || isWaitedFor)) {
            forget();
            continue;
        }
        // Every place before it is filled, the frame's own ones included.
        const auto fill = [&](const SpriteCache::Place& place) {
            ++_fills;
            ++_work.placesAhead;
            _work.aheadTexels += std::int64_t(tile->width) * tile->height;
            Upload(Await(*levels, tile->width, tile->height), place.left, place.top);
            held.filledTo = place.serial;
            room -= std::int64_t(tile->width) * tile->height;
            forget();
        };
        if (isWaitedFor && levels->IsReady()) {
            if (const SpriteCache::Place* place =
                    cache.Reserve(*tile, SpriteCache::Keep::Kept, SpriteCache::Room::Unshown)) {
                cache.KeepShown(*tile);
                fill(*place);
            }
            continue;
        }
        if (!(isIdle || isToFill || isIntoRoom) || (isCrowded && !isIntoRoom && !isNextScreen) || !levels->IsReady()) {
            continue;
        }
        const SpriteCache::Place* place =
            cache.Reserve(*tile, isIdle ? SpriteCache::Keep::TakenAhead : SpriteCache::Keep::Shown,
                          store->comingBack.contains(tile) ? SpriteCache::Room::Lowest : SpriteCache::Room::Stalest);
        // The room that the screen before showed goes stale a while after the screen now shown came: the first parts
        // decoded while it is idle, which it shows first, wait for that rather than let the later ones take it.
        const bool waitsForRoom = isIdle && Time::Frame() - store->whileIdleFrom < IdleRoomWaitFrames;
        if (!place && (isIdle || isIntoRoom) && !waitsForRoom) {
            forget();
            continue;
        }
        if (!place && waitsForRoom)
            continue;
        if (!place) {
            isCrowded = isCrowded || !isNextScreen;
            continue;
        }
        fill(*place);
    }
}

} // namespace Platform

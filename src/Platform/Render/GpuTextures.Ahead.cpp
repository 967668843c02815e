// Decoding ahead: pictures and tiles that coming frames show, decoded on other threads before those frames need them.

#include "Platform/Render/GpuTextures.h"

#include "Platform/Core/Time.h"
#include "Platform/Render/GpuTexturesParts.h"

#include <GLES3/gl3.h>

#include <algorithm>

namespace Platform {

using namespace GpuTexturesParts;

PerRun<DecodedAhead> GpuTexturesParts::ahead;

namespace {

std::int64_t Texels(const AtlasTile& tile) {
    return std::int64_t(tile.width) * tile.height;
}

/// Hands these to as many threads ahead, the largest first.
void Post(std::vector<DecodedAhead::Queued> jobs, std::size_t threads) {
    // The largest first, as in a frame.
    std::ranges::sort(jobs, std::greater(), [](const DecodedAhead::Queued& job) { return Texels(*job.tile); });
    const auto batch = std::make_shared<DecodedAhead::Batch>();
    for (DecodedAhead::Queued& job : jobs)
        batch->jobs.push_back(std::move(job.levels));
    for (std::size_t i = 0; i < std::min(threads, batch->jobs.size()); ++i) {
        WorkAhead::Post([batch] {
            for (std::size_t job; (job = batch->next++) < batch->jobs.size();) {
                if (const std::shared_ptr<TileAhead> levels = batch->jobs[job].lock())
                    levels->Run();
            }
        });
    }
}

/// Whether a queued job is still wanted, and has not been taken by a frame that decoded it itself.
bool IsWaiting(const DecodedAhead& store, const DecodedAhead::Queued& job) {
    const auto found = store.tiles.find(job.tile);
    return found != store.tiles.end() && found->second == job.levels.lock();
}

/// Hands the next part of what is queued to the threads ahead, as far as what they were handed before and no frame
/// has taken leaves room for.
void PostQueued(DecodedAhead& store) {
    if (store.queued.empty())
        return;
    std::int64_t handedOver = 0;
    for (const auto& [tile, levels] : store.tiles)
        handedOver += Texels(*tile);
    for (const DecodedAhead::Queued& job : store.queued)
        handedOver -= IsWaiting(store, job) ? Texels(*job.tile) : 0;
    std::vector<DecodedAhead::Queued> part;
    for (; !store.queued.empty() && handedOver < GpuTextures::HandedOverTexelsAtMost; store.queued.pop_front()) {
        if (!IsWaiting(store, store.queued.front()))
            continue;
        handedOver += Texels(*store.queued.front().tile);
        part.push_back(std::move(store.queued.front()));
    }
    Post(std::move(part), WorkAhead::Threads());
}

} // namespace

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
    // The frame has taken what it showed and filled in ahead: as much of a new screen's worth follows.
    PostQueued(*store);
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
    // In the order asked for, in which a new screen's worth is decoded a part at a time.
    std::unordered_set<const AtlasTile*> asked;
    std::erase_if(tiles, [&](const AtlasTile* tile) { return !asked.insert(tile).second; });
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
    if (dropsOthers) {
        store.isNewScreenComing = mode == Ahead::DropOthers && isNewScreen;
        store.keptWhileIdle.clear();
    }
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
        store.placedFirst.clear();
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
        store.whileIdleFrom = Time::Frame();
    } else {
        // What a coming screen shows is no longer one of those that are let go when they find no room.
        for (const AtlasTile* tile : tiles) {
            store.whileIdle.erase(tile);
            store.intoRoom.erase(tile);
        }
        if (!isNewScreen)
            store.toFillAhead.insert(tiles.begin(), tiles.end());
    }
    std::unordered_map<const AtlasTile*, std::shared_ptr<TileAhead>> kept;
    if (!dropsOthers)
        kept = std::move(store.tiles);
    std::vector<DecodedAhead::Queued> jobs;
    for (const AtlasTile* tile : tiles) {
        if (kept.contains(tile))
            continue;
        if (const auto known = store.tiles.find(tile); known != store.tiles.end()) {
            kept.insert(store.tiles.extract(known));
            continue;
        }
        auto& job = kept[tile] = std::make_shared<TileAhead>([tile] { return LevelsOf(tile->Decode()); });
        jobs.push_back({tile, job});
    }
    // What no call wants any more is passed over by the threads ahead, which have not begun it.
    store.tiles = std::move(kept);
    if (dropsOthers)
        store.queued.clear();

    // A new screen's worth waits for the frame that starts the cache over, and the screen shown meanwhile may close
    // slowly: decoded at once, all of it would wait in memory beside everything that screen holds.
    if (mode == Ahead::DropOthers && store.isNewScreenComing) {
        store.queued.insert(store.queued.end(), jobs.begin(), jobs.end());
        return PostQueued(store);
    }
    // What nothing shows yet is decoded by one thread: beside the frames' own work, and a tile at a time in memory.
    Post(std::move(jobs), mode == Ahead::WhileIdle || mode == Ahead::IntoRoom ? 1 : WorkAhead::Threads());
}

bool GpuTextures::AreInPlace(std::span<const AtlasTile* const> tiles, std::span<const Texture* const> pictures) {
    const DecodedAhead* store = ahead.IfMade();
    if (!store)
        return true;
    const bool tilesReady = std::ranges::all_of(tiles, [&](const AtlasTile* tile) {
        return SpriteCache::Current().Holds(*tile) || !store->tiles.contains(tile);
    });
    return tilesReady && std::ranges::all_of(pictures, [&](const Texture* texture) {
               const auto found = store->pictures.find(texture);
               return found == store->pictures.end() || !found->second.levels.valid() ||
                      found->second.levels.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
           });
}

void GpuTextures::Hurry(std::span<const AtlasTile* const> tiles) {
    DecodedAhead* store = ahead.IfMade();
    if (!store)
        return;
    std::erase_if(store->hurrying, [](const std::future<void>& thread) {
        return thread.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    if (store->hurrying.empty())
        store->hurried.clear();
    store->hurriedInFrame = Time::Frame();
    const auto batch = std::make_shared<DecodedAhead::Batch>();
    for (const AtlasTile* tile : tiles) {
        const auto found = store->tiles.find(tile);
        if (found == store->tiles.end())
            continue;
        store->placedFirst.insert(tile);
        if (!found->second->IsReady() && store->hurried.insert(found->second.get()).second)
            batch->jobs.push_back(found->second);
    }
    // A job that a thread ahead has begun meanwhile is left to it: its `Run` here does nothing.
    for (std::size_t i = 0; i < std::min(HurriedAtOnce, batch->jobs.size()); ++i) {
        store->hurrying.push_back(std::async(std::launch::async, [batch] {
            for (std::size_t job; (job = batch->next++) < batch->jobs.size();) {
                if (const std::shared_ptr<TileAhead> levels = batch->jobs[job].lock())
                    levels->Run();
            }
        }));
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

void GpuTextures::KeepWhileIdle(std::vector<const AtlasTile*> tiles) {
    ahead->keptWhileIdle = std::move(tiles);
}

std::size_t GpuTextures::TilesDecodedAhead() {
    const DecodedAhead* store = ahead.IfMade();
    return store ? store->tiles.size() : 0;
}

std::size_t GpuTextures::TilesQueuedAhead() {
    const DecodedAhead* store = ahead.IfMade();
    if (!store)
        return 0;
    return std::size_t(
        std::ranges::count_if(store->queued, [&](const DecodedAhead::Queued& job) { return IsWaiting(*store, job); }));
}

std::size_t GpuTextures::TilesBeingDecodedAhead() {
    const DecodedAhead* store = ahead.IfMade();
    return store ? std::size_t(
                       std::ranges::count_if(store->tiles, [](const auto& entry) { return !entry.second->IsReady(); }))
                 : 0;
}

} // namespace Platform

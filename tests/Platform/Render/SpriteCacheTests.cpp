#include "Platform/Render/SpriteCache.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace Testing {
namespace {

using Platform::AtlasTile;
using Platform::SpriteCache;

constexpr int Cell = SpriteCache::CellSide;
constexpr int Columns = SpriteCache::Width / Cell;
constexpr int Rows = SpriteCache::UsualHeight / Cell;

struct Corner {
    int left = 0, top = 0;
    bool operator==(const Corner&) const = default;
};

/// Where a new sprite of that size belongs, weighed cell by cell: of all the spots, row by row, the first of those
/// whose latest use is the oldest, free room counting as never used.
Corner StalestCorner(const SpriteCache& cache, const AtlasTile& tile) {
    std::vector<std::uint64_t> lastUse(Columns * Rows, 0);
    for (const SpriteCache::Place& place : cache.Places()) {
        for (int row = place.top / Cell; row < (place.top + place.tile->height + Cell - 1) / Cell; ++row) {
            for (int column = place.left / Cell; column < (place.left + place.tile->width + Cell - 1) / Cell; ++column)
                lastUse[row * Columns + column] = place.lastUse;
        }
    }
    const int columns = (tile.width + Cell - 1) / Cell, rows = (tile.height + Cell - 1) / Cell;
    Corner best;
    std::uint64_t bestUse = std::numeric_limits<std::uint64_t>::max();
    for (int top = 0; top + rows <= Rows && bestUse > 0; ++top) {
        for (int left = 0; left + columns <= Columns; ++left) {
            std::uint64_t use = 0;
            for (int row = top; row < top + rows && use < bestUse; ++row) {
                for (int column = left; column < left + columns; ++column)
                    use = std::max(use, lastUse[row * Columns + column]);
            }
            if (use < bestUse) {
                bestUse = use;
                best = {left * Cell, top * Cell};
            }
        }
    }
    return best;
}

// Frames that each show a dozen of many sprites of many sizes: each one that comes in takes the spot that a plain
// weighing of every cell finds, in the free room of a cache that has started over as in one that is full.
TEST(SpriteCacheTest, ASpriteTakesTheFirstOfTheStalestSpots) {
    std::mt19937 random(7);
    std::vector<AtlasTile> tiles(90);
    for (AtlasTile& tile : tiles) {
        tile.width = std::uniform_int_distribution(8, 720)(random);
        tile.height = std::uniform_int_distribution(8, 720)(random);
    }
    SpriteCache cache;
    int placed = 0, putOut = 0;
    for (int frame = 0; frame < 60; ++frame) {
        cache.BeginFrame();
        for (int i = 0; i < 12; ++i) {
            const AtlasTile& tile = tiles[std::uniform_int_distribution<std::size_t>(0, tiles.size() - 1)(random)];
            const bool isNew = !cache.Holds(tile);
            const std::size_t heldBefore = cache.Places().size();
            const Corner wanted = isNew ? StalestCorner(cache, tile) : Corner();
            const SpriteCache::Place& place = cache.Use(tile);
            if (!isNew)
                continue;
            ++placed;
            putOut += cache.Places().size() <= heldBefore;
            EXPECT_EQ((Corner{place.left, place.top}), wanted) << "frame " << frame << ", sprite " << i;
        }
        if (frame % 20 == 19)
            cache.StartOverIfCrowded();
    }
    EXPECT_GT(putOut, 0) << "the cache never had to make room";
    EXPECT_GT(placed - putOut, 0);
}

TEST(SpriteCacheTest, APlaceTakenAheadPutsOutOnlyWhatNoComingFrameKeeps) {
    // One sprite fills the usual rows, and a while after it was last shown another is placed ahead for a coming frame.
    const AtlasTile whole{"whole.png", 0, 0, SpriteCache::Width, SpriteCache::UsualHeight};
    const AtlasTile small{"small.png", 0, 0, 64, 64};
    for (const bool kept : {false, true}) {
        SpriteCache cache;
        cache.BeginFrame();
        cache.Use(whole);
        for (int frame = 0; frame < 100; ++frame)
            cache.BeginFrame();
        EXPECT_FALSE(cache.Retain(small)) << "it has no place";
        if (kept)
            EXPECT_TRUE(cache.Retain(whole));
        EXPECT_EQ(cache.Reserve(small) != nullptr, !kept) << "kept " << kept;
        EXPECT_EQ(cache.Holds(whole), kept);
        EXPECT_TRUE(cache.ShownLast().empty()) << "keeping is no showing";
    }
}

// A place taken ahead that no frame has shown yet goes only for want of other room: neither a frame's own sprite nor
// another place taken ahead puts it out while what was shown before, and not in this frame, leaves room.
TEST(SpriteCacheTest, APlaceTakenAheadAndNotShownYetGoesOnlyForWantOfOtherRoom) {
    // Each fills half the usual rows; the one taken ahead is the staler.
    const AtlasTile ahead{"ahead.png", 0, 0, SpriteCache::Width, SpriteCache::UsualHeight / 2};
    const AtlasTile shown{"shown.png", 0, 0, SpriteCache::Width, SpriteCache::UsualHeight / 2};
    const AtlasTile next{"next.png", 0, 0, 64, 64};
    enum class Next { ShownAlone, ShownBesideTheOther, TakenAhead };
    for (const Next way : {Next::ShownAlone, Next::ShownBesideTheOther, Next::TakenAhead}) {
        SpriteCache cache;
        cache.BeginFrame();
        ASSERT_NE(cache.Reserve(ahead), nullptr);
        cache.Use(shown);
        for (int frame = 0; frame < (way == Next::TakenAhead ? 100 : 1); ++frame)
            cache.BeginFrame();
        if (way == Next::TakenAhead) {
            EXPECT_NE(cache.Reserve(next), nullptr);
        } else {
            if (way == Next::ShownBesideTheOther)
                cache.Use(shown);
            cache.Use(next);
        }
        EXPECT_EQ(cache.Holds(ahead), way != Next::ShownBesideTheOther) << int(way);
        EXPECT_EQ(cache.Holds(shown), way == Next::ShownBesideTheOther) << int(way);
        EXPECT_LE(cache.UsedHeight(), SpriteCache::UsualHeight) << int(way);
    }
}

// A new screen that comes once the one shown has closed: the cache starts over in the first frame that shows nothing
// that only the closing screen shows, and in no other; an empty list, a start over or the next call end the wait.
TEST(SpriteCacheTest, ItStartsOverInTheFirstFrameThatNoLongerShowsTheScreenThatCloses) {
    const AtlasTile home{"home.png", 0, 0, 64, 64};
    const AtlasTile shared{"shared.png", 0, 0, 64, 64};
    const auto frame = [](SpriteCache& cache, std::initializer_list<const AtlasTile*> shown) {
        cache.BeginFrame();
        for (const AtlasTile* tile : shown)
            cache.Use(*tile);
        return cache.StartOverIfCrowded();
    };
    SpriteCache cache;
    frame(cache, {&home, &shared});
    cache.StartOverOnceLeft({&home});
    EXPECT_FALSE(frame(cache, {&home, &shared}));
    EXPECT_FALSE(frame(cache, {&home}));
    EXPECT_TRUE(frame(cache, {&shared}));
    ASSERT_NE(cache.PlaceBeforeMoving(shared), nullptr);
    EXPECT_FALSE(cache.Holds(home));
    frame(cache, {&home});
    EXPECT_FALSE(frame(cache, {&shared})) << "once is enough";

    for (const bool called : {false, true}) {
        cache.StartOverOnceLeft({&home});
        if (called)
            cache.StartOverOnceLeft({});
        frame(cache, {&home});
        EXPECT_EQ(frame(cache, {}), !called) << "called again " << called;
    }
}

// A frame whose sprites are strewn over the usual rows, with room between them that the frame does not show but no
// gap as large as the next of its own: a few of those shown move aside, each with where it lay to be read back from,
// and the cache does not start over; unless the frame shows more than the rows hold.
TEST(SpriteCacheTest, ASpriteThatFindsNoGapMovesAFewOfTheFramesAsideRatherThanStartOver) {
    constexpr int Side = 2 * Cell, Across = Columns / 2, Down = Rows / 2;
    std::vector<AtlasTile> small(Across * Down, AtlasTile{.width = Side, .height = Side});
    const AtlasTile large{.width = 10 * Cell, .height = 10 * Cell};
    for (const bool showsAll : {false, true}) {
        SpriteCache cache;
        cache.BeginFrame();
        for (const AtlasTile& tile : small)
            cache.Use(tile);
        ASSERT_FALSE(cache.StartOverIfCrowded());
        // Every fourth across and down: gaps of 6 cells, and most of the rows stale.
        std::vector<std::pair<const AtlasTile*, SpriteCache::Place>> shown;
        for (int i = 0; i < int(small.size()); ++i) {
            if (showsAll || (i % Across % 4 == 0 && i / Across % 4 == 0))
                shown.emplace_back(&small[i], cache.Use(small[i]));
        }
        cache.BeginFrame();
        for (const auto& [tile, place] : shown)
            cache.Use(*tile);
        const SpriteCache::Place placed = cache.Use(large);
        EXPECT_TRUE(cache.StartOverIfCrowded()) << "the frame is listed again";
        EXPECT_EQ(cache.HasStartedOver(), showsAll);
        EXPECT_EQ(cache.HasMovedAside(), !showsAll);
        if (showsAll)
            continue;
        EXPECT_LE(cache.UsedHeight(), SpriteCache::UsualHeight);
        int moved = 0;
        for (const auto& [tile, before] : shown) {
            ASSERT_TRUE(cache.Holds(*tile));
            const SpriteCache::Place& now = cache.Use(*tile);
            EXPECT_FALSE(SpriteCache::Overlap(now, placed));
            const SpriteCache::Place* lay = cache.PlaceBeforeMoving(*tile);
            if (now.left == before.left && now.top == before.top) {
                EXPECT_EQ(lay, nullptr);
                continue;
            }
            ++moved;
            ASSERT_NE(lay, nullptr);
            EXPECT_EQ((Corner{lay->left, lay->top}), (Corner{before.left, before.top}));
            EXPECT_EQ(lay->serial, before.serial) << "its pixels are still there";
            for (const auto& [other, unused] : shown)
                EXPECT_TRUE(other == tile || !SpriteCache::Overlap(now, cache.Use(*other)));
        }
        EXPECT_GE(moved, 1);
        EXPECT_LE(moved, 4) << "the large one goes where it moves the fewest";
        cache.BeginFrame();
        EXPECT_EQ(cache.PlaceBeforeMoving(*shown.front().first), nullptr) << "in the next frame";
    }
}

// Places share texels when they share a cell: the room that each takes is its cells, not its texels.
TEST(SpriteCacheTest, PlacesOverlapWhenTheyShareACell) {
    const AtlasTile wide{.width = Cell + 1, .height = 10};
    const AtlasTile small{.width = 8, .height = 8};
    struct Case {
        int left, top;
        bool overlaps;
    };
    // The wide one takes two cells of one row.
    for (const auto [left, top, overlaps] :
         {Case{0, 0, true}, Case{Cell, 0, true}, Case{2 * Cell, 0, false}, Case{Cell, Cell, false}}) {
        const SpriteCache::Place a{&wide, 0, 0};
        const SpriteCache::Place b{&small, left, top};
        EXPECT_EQ(SpriteCache::Overlap(a, b), overlaps) << left << ", " << top;
        EXPECT_EQ(SpriteCache::Overlap(b, a), overlaps) << left << ", " << top;
    }
}

} // namespace
} // namespace Testing

#pragma once

#include "Platform/Render/TextureFiles.h"

#include <array>
#include <list>
#include <optional>
#include <unordered_map>

namespace Platform {

/// The one texture from which all atlas sprites are drawn. A sprite gets a place in it when it is first listed for
/// drawing, and loses it when the room is needed and it has been out of sight the longest; one placed ahead for a
/// coming frame, and not shown yet, loses it only when no other room is left. So only what is shown is
/// ever decoded, the memory does not grow with the art, and sprites of different atlases share a draw call.
///
/// This class only keeps the places; the graphics side fills them.
class SpriteCache {
public:
    /// Not a power of two, at which the rows of a sprite would compete for the same few lines of a processor's cache.
    static constexpr int Width = 4064;
    static constexpr int UsualHeight = 2048;
    /// The rows below UsualHeight are opened only when a single frame needs them.
    static constexpr int Height = 4096;
    /// Room is given out in squares of this many texels.
    static constexpr int CellSide = 32;
    /// A frame that brings in this many texels of sprites, an eighth of the usual rows, may be a new screen.
    static constexpr std::int64_t NewScreenTexels = std::int64_t(Width) * UsualHeight / 8;
    /// A place taken ahead puts out only sprites that no frame has shown for this many frames (but see `Room`).
    static constexpr std::uint64_t StaleFrames = 60;

    struct Place {
        const AtlasTile* tile = nullptr;
        int left = 0, top = 0;
        /// Rises with each placement.
        std::uint64_t serial = 0;
        std::uint64_t lastUse = 0;
        /// False while a place taken ahead waits for the frame that first shows it.
        bool isShown = true;
        /// The latest frame up to which `KeepShown` keeps it.
        std::uint64_t keptUntil = 0;
    };

    /// Who may be put out by a place taken ahead.
    enum class Keep {
        /// Only what is shown.
        Shown,
        /// Also what other places taken ahead wait for, and what `KeepShown` keeps: a coming screen's sprites are not
        /// put out for another's.
        TakenAhead,
        /// Also what `KeepShown` keeps, but not other places taken ahead.
        Kept
    };

    /// Turns texture coordinates of one atlas page into those of the cache. Good for the current frame only.
    class Mapping {
    public:
        Mapping(SpriteCache& cache, const Platform::Texture& page);

        Vec2 operator()(Vec2 uv) {
            if (!(uv.x >= _tile.min.x && uv.x < _tile.max.x && uv.y > _tile.min.y && uv.y <= _tile.max.y))
                EnterTile(uv);
            return {uv.x * _scale.x + _offset.x, uv.y * _scale.y + _offset.y};
        }

        /// The tiles that it has mapped into, each once.
        std::vector<const AtlasTile*> EnteredTiles() const;

    private:
        /// A tile entered before. Within a frame a tile that has been used keeps its place.
        struct Entered {
            std::uint16_t index = 0;
            Rect tile;
            Vec2 offset;
        };
        /// Meshes that alternate between a few sprites, such as a picture's cells, go back to these without a lookup.
        static constexpr std::size_t KeptTiles = 16;

        void EnterTile(Vec2 uv);

        SpriteCache& _cache;
        const Platform::Texture& _page;
        const TextureFiles* _files = nullptr;
        Vec2 _scale;
        Vec2 _offset;
        Rect _tile;
        std::array<Entered, KeptTiles> _entered;
        std::size_t _enteredCount = 0;
        /// Those entered after the kept ones.
        std::vector<std::uint16_t> _enteredLater;
    };

    SpriteCache();

    static SpriteCache& Current();

    /// What was placed or used before this may give up its place from now on.
    void BeginFrame();
    /// Call it when the frame is listed; when it answers true, the frame must be listed once more. If the listing took
    /// more than the usual rows, the cause may be small sprites strewn between the gaps: the cache then empties itself.
    /// So it does when the frame has brought in a new screen's worth of sprites and shows little that the cache held
    /// before, which then are packed together rather than strewn in the gaps of what went before, to crowd the next
    /// frames. It answers true too when the frame has moved some of its sprites aside (`HasMovedAside`).
    bool StartOverIfCrowded();

    /// Whether it has a place, and so has been or is about to be filled.
    bool Holds(const AtlasTile& tile) const { return _placeOf.contains(&tile); }
    /// In a frame that has started the cache over or moved the tile aside: where it lay before, whose pixels stay there
    /// until the frame's own are filled in. Null in other frames, and for a tile that had no place.
    const Place* PlaceBeforeMoving(const AtlasTile& tile) const;
    /// Whether two places share a cell, and so texels in some copy.
    static bool Overlap(const Place& a, const Place& b);
    /// Whether the current frame has started the cache over.
    bool HasStartedOver() const { return _hasStartedOver; }
    /// Whether the current frame has moved sprites that it shows to other places, to make room in the usual rows for
    /// one of its own that found none there: a few of them read back cost less than the start over that opening the
    /// rows below would bring, which moves all that the frame shows. What it listed before is then out of date.
    bool HasMovedAside() const { return _hasMovedAside; }

    /// Throws when the sprites of the current frame leave no room.
    const Place& Use(const AtlasTile& tile);

    /// Where a place taken ahead goes.
    enum class Room {
        /// Where it puts out what has been out of sight the longest.
        Stalest,
        /// As low as it finds room: a screen that comes back while another is shown so keeps together below what that
        /// one packed from the top, which leaves the room that it held whole for the frames after, as a start over
        /// would. The one shown is closing, so what the latest listed frame did not show may go, but for what counts
        /// as shown in the frame before: keep what the coming screen has in place so with `Retain` in each frame.
        Lowest,
        /// Where it puts out what has been out of sight the longest among what the latest listed frame did not show:
        /// for a sprite that a form waits for before it is shown.
        Unshown
    };

    /// A place for a sprite that a coming frame will show, taken after the current frame is listed, so that its pixels
    /// can be filled before then. It puts out only what no frame has shown for a while (see `Room`), and with
    /// `Room::Stalest` or `Room::Unshown` other places taken ahead only when that leaves no such room, and those that
    /// `keep` lets go (`Keep::Shown` all, `Keep::Kept` all but what `KeepShown` keeps); it never opens the rows below
    /// the usual ones, and counts as last shown in the frame before. Null when there is no such room, or when the
    /// sprite has a place already.
    const Place* Reserve(const AtlasTile& tile, Keep keep = Keep::Shown, Room room = Room::Stalest);
    /// For a sprite that a coming frame will show and that has a place: it counts as last shown in the frame before, so
    /// that places taken ahead for the same frame do not put it out. False when it has no place.
    bool Retain(const AtlasTile& tile);
    /// For a sprite that the screen shown may bring up at any moment, such as the first view of a dialog that its
    /// button opens: it is retained, and up to the next frame the frames' own sprites put it out only for want of other
    /// room, after places taken ahead that wait to be shown, and other places taken ahead not at all. False when it has
    /// no place.
    bool KeepShown(const AtlasTile& tile);

    /// For a new screen that comes once the one shown has closed, such as a level entered from home: the first frame
    /// listed from now on that shows none of `leaving` (what only the screen that closes shows) starts the cache over,
    /// as a new screen's frame would, so that the frames before that screen's first can give its sprites their places
    /// in the fresh cache and fill them. Any start over, and the next call, end the wait; so does an empty list.
    void StartOverOnceLeft(std::vector<const AtlasTile*> leaving) { _leaving = std::move(leaving); }
    /// Until then.
    bool WaitsToStartOver() const { return !_leaving.empty(); }

    /// The tiles that the latest listed frame showed.
    std::vector<const AtlasTile*> ShownLast() const;

    const TexturePtr& Texture() const { return _texture; }
    /// By serial.
    const std::list<Place>& Places() const { return _places; }
    /// Every place lies within this many rows from the top.
    int UsedHeight() const { return _usedHeight; }

private:
    struct Spot {
        int column = 0, row = 0;
        /// The latest use of anything that lies there.
        std::uint64_t lastUse = 0;
    };

    /// For a sprite of the frame's own: the stalest spot, where a place taken ahead and not shown yet, and then one
    /// kept, goes only for want of other room. Its `lastUse` is the current frame's when there is no room but what the
    /// frame shows.
    Spot SpotForFrame(int columns, int rows) const;
    /// For one that finds no spot: a spot in the open rows that holds only the frame's own sprites that can go to room
    /// that it does not show, of those the one that holds the fewest of their cells, with those moved there. None
    /// when there is no such spot, as when the frame shows more than the open rows hold.
    std::optional<Spot> MoveAside(int columns, int rows);
    /// The first spot, row by row, whose cells hold nothing; the one that `StalestSpot` would find among those.
    std::optional<Spot> FreeSpot(int columns, int rows) const;
    Spot StalestSpot(int columns, int rows, Keep keep = Keep::Shown) const;
    /// The lowest spot, row by row from the bottom, that holds nothing used since `usedBefore`.
    std::optional<Spot> LowestSpot(int columns, int rows, std::uint64_t usedBefore, Keep keep) const;
    /// For each cell, the latest use of what lies in the spot that starts there; what must stay counts as used now.
    std::vector<std::uint64_t> SpotUses(int columns, int rows, Keep keep) const;
    /// Gives the tile that spot, putting out what lies there.
    const Place& Settle(const AtlasTile& tile, Spot spot, std::uint64_t lastUse);
    void Mark(const Place& place, const Place* owner);

    TexturePtr _texture;
    std::list<Place> _places;
    std::unordered_map<const AtlasTile*, std::list<Place>::iterator> _placeOf;
    /// Of the current frame, when it has started over or moved sprites aside: where each lay at the frame's start.
    std::unordered_map<const AtlasTile*, Place> _placeBefore;
    /// Who holds each cell of the open rows.
    std::vector<const Place*> _cells;
    std::uint64_t _frame = 1;
    std::uint64_t _serial = 0;
    int _usedHeight = 0;
    bool _hasJustGrown = false;
    bool _hasStartedOver = false;
    bool _hasMovedAside = false;
    /// Until the frame is listed once; the listing again after a start over, or after moving aside, must not move what
    /// it has listed.
    bool _mayMoveAside = true;
    /// In the current frame: texels of the sprites given a place, whether that put out others, and texels of those
    /// that had one before.
    std::int64_t _placedTexels = 0;
    bool _hasPutOut = false;
    std::int64_t _keptTexels = 0;
    std::vector<const AtlasTile*> _leaving;
};

} // namespace Platform

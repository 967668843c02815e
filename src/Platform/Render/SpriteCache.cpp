#include "Platform/Render/SpriteCache.h"

#include "Platform/Core/Error.h"
#include "Platform/Core/PerRun.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>

namespace Platform {

namespace {

constexpr int Cell = SpriteCache::CellSide;
constexpr int Columns = SpriteCache::Width / Cell;
/// For a screen that comes back while another closes, a place taken ahead puts out those sprites that the latest listed
/// frame did not show and that count as shown in no frame since the one before: the screen that closes shows them no
/// more.
constexpr std::uint64_t ClosingStaleFrames = 1;
static_assert(Cell % AtlasTile::Block == 0);

int CellsFor(int texels) {
    return (texels + Cell - 1) / Cell;
}

/// Makes each value the greatest of the `count` that start with it, `stride` apart.
void SpreadMaximum(std::vector<std::uint64_t>& values, int count, int stride) {
    for (int covered = 1; covered < count;) {
        const int more = std::min(covered, count - covered);
        for (std::size_t i = 0, other = more * stride; other < values.size(); ++i, ++other)
            values[i] = std::max(values[i], values[other]);
        covered += more;
    }
}

} // namespace

SpriteCache::Mapping::Mapping(SpriteCache& cache, const Platform::Texture& page)
    : _cache(cache), _page(page), _scale(float(page.Width()) / Width, float(page.Height()) / Height) {}

void SpriteCache::Mapping::EnterTile(Vec2 uv) {
    const Vec2 size(_page.Width(), _page.Height());
    const auto blockAt = [](float texel, float side) {
        return texel > 0 ? int(std::min(texel, side - 1)) / AtlasTile::Block : 0;
    };
    if (!_files)
        _files = TextureFiles::Of(_page);
    const int block =
        blockAt((1 - uv.y) * size.y, size.y) * (_page.Width() / AtlasTile::Block) + blockAt(uv.x * size.x, size.x);
    const std::uint16_t index = _files->tileOfBlock[block];
    for (const Entered& entered : std::span(_entered).first(_enteredCount)) {
        if (entered.index == index) {
            _tile = entered.tile;
            _offset = entered.offset;
            return;
        }
    }

    const AtlasTile& tile = _files->tiles[index];
    const Place& place = _cache.Use(tile);
    const Vec2 corner(tile.left, size.y - tile.top - tile.height);
    _tile = {corner / size, (corner + Vec2(tile.width, tile.height)) / size};
    _offset = (Vec2(place.left, Height - place.top - tile.height) - corner) / Vec2(Width, Height);
    if (_enteredCount < KeptTiles)
        _entered[_enteredCount++] = {index, _tile, _offset};
    else if (std::ranges::find(_enteredLater, index) == _enteredLater.end())
        _enteredLater.push_back(index);
}

std::vector<const AtlasTile*> SpriteCache::Mapping::EnteredTiles() const {
    std::vector<const AtlasTile*> tiles;
    for (const Entered& entered : std::span(_entered).first(_enteredCount))
        tiles.push_back(&_files->tiles[entered.index]);
    for (const std::uint16_t index : _enteredLater)
        tiles.push_back(&_files->tiles[index]);
    return tiles;
}

SpriteCache::SpriteCache()
    : _texture(std::make_shared<Platform::Texture>(Width, Height, Texture::Kind::Atlas, [] { return Bitmap(); })),
      _cells(Columns * CellsFor(UsualHeight)) {}

SpriteCache& SpriteCache::Current() {
    static PerRun<SpriteCache> cache;
    return *cache;
}

void SpriteCache::BeginFrame() {
    ++_frame;
    _hasJustGrown = _hasStartedOver = _hasMovedAside = false;
    _mayMoveAside = true;
    _placeBefore.clear();
    _placedTexels = _keptTexels = 0;
    _hasPutOut = false;
}

bool SpriteCache::StartOverIfCrowded() {
    _mayMoveAside = false;
    // A screen that brings in an eighth of the usual rows and shows less of what came before is a new one.
    const bool isNewScreen = _hasPutOut && _placedTexels >= NewScreenTexels && _keptTexels < _placedTexels;
    const bool hasLeft = !_leaving.empty() && std::ranges::none_of(_leaving, [&](const AtlasTile* tile) {
        const auto known = _placeOf.find(tile);
        return known != _placeOf.end() && known->second->lastUse == _frame;
    });
    if (!_hasJustGrown && !isNewScreen && !hasLeft)
        return _hasMovedAside;
    _leaving.clear();
    _placedTexels = _keptTexels = 0;
    _hasPutOut = false;
    _hasStartedOver = true;
    _cells.assign(Columns * CellsFor(UsualHeight), nullptr);
    // What was moved aside in this frame keeps the place where its pixels lie.
    for (const Place& place : _places)
        _placeBefore.emplace(place.tile, place);
    _placeOf.clear();
    _places.clear();
    _usedHeight = 0;
    return true;
}

const SpriteCache::Place& SpriteCache::Use(const AtlasTile& tile) {
    const std::int64_t texels = std::int64_t(tile.width) * tile.height;
    if (const auto known = _placeOf.find(&tile); known != _placeOf.end()) {
        if (std::exchange(known->second->lastUse, _frame) != _frame)
            _keptTexels += texels;
        known->second->isShown = true;
        return *known->second;
    }

    const int columns = CellsFor(tile.width);
    const int rows = CellsFor(tile.height);
    Spot spot = SpotForFrame(columns, rows);
    if (const std::size_t allCells = Columns * CellsFor(Height); spot.lastUse >= _frame && _cells.size() < allCells) {
        // The room that the frame does not show may be strewn in gaps between what it does: moving a few of those
        // sprites costs less than the start over that the rows below would bring.
        if (const std::optional<Spot> made = _mayMoveAside ? MoveAside(columns, rows) : std::nullopt) {
            spot = *made;
        } else {
            _cells.resize(allCells);
            _hasJustGrown = true;
            spot = StalestSpot(columns, rows);
        }
    }
    if (spot.lastUse >= _frame)
        throw Error("One frame shows more sprites than the cache holds; {} is left out", tile.file.string());

    _placedTexels += texels;
    return Settle(tile, spot, _frame);
}

SpriteCache::Spot SpriteCache::SpotForFrame(int columns, int rows) const {
    // What was placed ahead for a coming frame, and not shown yet, or is kept for one, goes only when nothing else can:
    // this frame may be the one that shows it, further down its list. What is kept goes last.
    Spot spot = StalestSpot(columns, rows, Keep::TakenAhead);
    for (const Keep kept : {Keep::Kept, Keep::Shown}) {
        if (spot.lastUse >= _frame)
            spot = StalestSpot(columns, rows, kept);
    }
    return spot;
}

std::optional<SpriteCache::Spot> SpriteCache::MoveAside(int columns, int rows) {
    // The spots of the fewest shown cells that are weighed; of those, the one whose sprites to move take the fewest
    // cells, and so are read back the soonest, is tried first.
    constexpr std::size_t MostTries = 32;
    const int openRows = int(_cells.size()) / Columns;
    if (columns > Columns || rows > openRows)
        return std::nullopt;
    const auto isShown = [&](const Place* holder) { return holder && holder->lastUse >= _frame; };
    // The shown cells above and to the left of each corner of a cell.
    std::vector<int> before((openRows + 1) * (Columns + 1));
    const auto corner = [&](int row, int column) -> int& { return before[row * (Columns + 1) + column]; };
    for (int row = 0; row < openRows; ++row) {
        for (int column = 0; column < Columns; ++column)
            corner(row + 1, column + 1) = corner(row, column + 1) + corner(row + 1, column) - corner(row, column) +
                                          isShown(_cells[row * Columns + column]);
    }
    struct Candidate {
        int shownCells, row, column;
        auto operator<=>(const Candidate&) const = default;
    };
    std::vector<Candidate> candidates;
    for (int row = 0; row + rows <= openRows; ++row) {
        for (int column = 0; column + columns <= Columns; ++column) {
            candidates.push_back({corner(row + rows, column + columns) - corner(row, column + columns) -
                                      corner(row + rows, column) + corner(row, column),
                                  row, column});
        }
    }
    const std::size_t tries = std::min(MostTries, candidates.size());
    std::ranges::partial_sort(candidates, candidates.begin() + std::ptrdiff_t(tries));

    // Stands for room that a trial has given out.
    static const Place Taken{.lastUse = std::numeric_limits<std::uint64_t>::max()};
    const auto take = [&](int column, int row, int across, int down) {
        for (int r = row; r < row + down; ++r)
            std::fill_n(&_cells[r * Columns + column], across, &Taken);
    };
    const auto cellsOf = [](const Place* place) {
        return CellsFor(place->tile->width) * CellsFor(place->tile->height);
    };
    struct Move {
        const Candidate* candidate = nullptr;
        std::vector<const Place*> moving;
        int cells = 0;
    };
    std::vector<Move> moves;
    for (const Candidate& candidate : std::span(candidates).first(tries)) {
        Move& move = moves.emplace_back(Move{&candidate});
        for (int row = candidate.row; row < candidate.row + rows; ++row) {
            for (const Place* holder : std::span(_cells).subspan(row * Columns + candidate.column, columns)) {
                if (isShown(holder) && std::ranges::find(move.moving, holder) == move.moving.end()) {
                    move.moving.push_back(holder);
                    move.cells += cellsOf(holder);
                }
            }
        }
        // The largest first, as a frame places them.
        std::ranges::sort(move.moving, std::greater(), cellsOf);
    }
    std::ranges::stable_sort(moves, {}, &Move::cells);

    const std::vector<const Place*> cells = _cells;
    for (const auto& [candidate, moving, movedCells] : moves) {
        take(candidate->column, candidate->row, columns, rows);
        std::vector<Spot> spots;
        for (const Place* place : moving) {
            const Spot spot = SpotForFrame(CellsFor(place->tile->width), CellsFor(place->tile->height));
            if (spot.lastUse >= _frame)
                break;
            spots.push_back(spot);
            take(spot.column, spot.row, CellsFor(place->tile->width), CellsFor(place->tile->height));
        }
        _cells = cells;
        if (spots.size() < moving.size())
            continue;

        // Their pixels stay where they lie until they are read back.
        std::vector<std::pair<const AtlasTile*, std::uint64_t>> moved;
        for (const Place* place : moving) {
            _placeBefore.emplace(place->tile, *place);
            moved.emplace_back(place->tile, place->keptUntil);
            Mark(*place, nullptr);
            _places.erase(_placeOf.extract(place->tile).mapped());
        }
        for (std::size_t i = 0; const auto& [tile, keptUntil] : moved) {
            Settle(*tile, spots[i++], _frame);
            _placeOf[tile]->keptUntil = keptUntil;
        }
        _hasMovedAside = true;
        return Spot{candidate->column, candidate->row, 0};
    }
    return std::nullopt;
}

const SpriteCache::Place& SpriteCache::Settle(const AtlasTile& tile, Spot spot, std::uint64_t lastUse) {
    for (int row = spot.row; row < spot.row + CellsFor(tile.height); ++row) {
        for (const Place* holder : std::span(_cells).subspan(row * Columns + spot.column, CellsFor(tile.width))) {
            if (holder) {
                _hasPutOut = true;
                Mark(*holder, nullptr);
                _places.erase(_placeOf.extract(holder->tile).mapped());
            }
        }
    }
    const Place& place = _places.emplace_back(Place{&tile, spot.column * Cell, spot.row * Cell, ++_serial, lastUse});
    _placeOf[&tile] = std::prev(_places.end());
    Mark(place, &place);
    _usedHeight = std::max(_usedHeight, place.top + tile.height);
    return place;
}

const SpriteCache::Place* SpriteCache::Reserve(const AtlasTile& tile, Keep keep, Room room) {
    if (_placeOf.contains(&tile))
        return nullptr;
    const int columns = CellsFor(tile.width);
    const int rows = CellsFor(tile.height);
    const std::uint64_t stale = room == Room::Lowest ? ClosingStaleFrames : room == Room::Unshown ? 0 : StaleFrames;
    const std::uint64_t usedBefore = _frame > stale ? _frame - stale : 0;
    const auto stalest = [&](Keep kept) -> std::optional<Spot> {
        const Spot found = StalestSpot(columns, rows, kept);
        return found.lastUse == 0 || found.lastUse < usedBefore ? std::optional(found) : std::nullopt;
    };
    std::optional<Spot> spot;
    if (room == Room::Lowest)
        spot = LowestSpot(columns, rows, usedBefore, keep);
    else if (spot = stalest(Keep::TakenAhead); !spot && keep != Keep::TakenAhead)
        // Another coming screen's places go only for want of other stale room.
        spot = stalest(keep);
    if (!spot)
        return nullptr;
    const Place& place = Settle(tile, *spot, std::max<std::uint64_t>(_frame - 1, 1));
    _placeOf[&tile]->isShown = false;
    return &place;
}

bool SpriteCache::Retain(const AtlasTile& tile) {
    const auto known = _placeOf.find(&tile);
    if (known == _placeOf.end())
        return false;
    known->second->lastUse = std::max(known->second->lastUse, std::max<std::uint64_t>(_frame - 1, 1));
    return true;
}

bool SpriteCache::KeepShown(const AtlasTile& tile) {
    if (!Retain(tile))
        return false;
    _placeOf[&tile]->keptUntil = _frame + 1;
    return true;
}

const SpriteCache::Place* SpriteCache::PlaceBeforeMoving(const AtlasTile& tile) const {
    const auto found = _placeBefore.find(&tile);
    return found == _placeBefore.end() ? nullptr : &found->second;
}

bool SpriteCache::Overlap(const Place& a, const Place& b) {
    const auto across = [](int start, int texels, int otherStart, int otherTexels) {
        return start < otherStart + CellsFor(otherTexels) * Cell && otherStart < start + CellsFor(texels) * Cell;
    };
    return across(a.left, a.tile->width, b.left, b.tile->width) && across(a.top, a.tile->height, b.top, b.tile->height);
}

std::vector<const AtlasTile*> SpriteCache::ShownLast() const {
    std::vector<const AtlasTile*> tiles;
    for (const Place& place : _places) {
        if (place.lastUse == _frame)
            tiles.push_back(place.tile);
    }
    return tiles;
}

std::optional<SpriteCache::Spot> SpriteCache::FreeSpot(int columns, int rows) const {
    const int openRows = int(_cells.size()) / Columns;
    if (columns > Columns || rows > openRows)
        return std::nullopt;
    // Row by row: for each column, how many rows up to this one have `columns` free cells from it on. The first row
    // at which some column has `rows` of them ends the first free spot in the order of the search below.
    std::array<int, Columns> freeRows{};
    for (int row = 0; row < openRows; ++row) {
        const Place* const* cells = &_cells[std::size_t(row) * Columns];
        for (int column = Columns - 1, freeCells = 0; column >= 0; --column) {
            freeCells = cells[column] ? 0 : freeCells + 1;
            freeRows[column] = freeCells >= columns ? freeRows[column] + 1 : 0;
        }
        for (int column = 0; row + 1 >= rows && column + columns <= Columns; ++column) {
            if (freeRows[column] >= rows)
                return Spot{column, row + 1 - rows, 0};
        }
    }
    return std::nullopt;
}

std::vector<std::uint64_t> SpriteCache::SpotUses(int columns, int rows, Keep keep) const {
    std::vector<std::uint64_t> lastUses(_cells.size());
    // What must stay counts as used in this frame.
    std::ranges::transform(_cells, lastUses.begin(), [&](const Place* holder) {
        if (!holder)
            return std::uint64_t(0);
        const bool isKept = holder->keptUntil >= _frame;
        const bool mustStay = keep == Keep::Kept ? isKept : keep == Keep::TakenAhead && (isKept || !holder->isShown);
        return mustStay ? _frame : holder->lastUse;
    });
    SpreadMaximum(lastUses, columns, 1);
    SpreadMaximum(lastUses, rows, Columns);
    return lastUses;
}

std::optional<SpriteCache::Spot> SpriteCache::LowestSpot(int columns, int rows, std::uint64_t usedBefore,
                                                         Keep keep) const {
    const int openRows = int(_cells.size()) / Columns;
    if (columns > Columns || rows > openRows)
        return std::nullopt;
    const std::vector<std::uint64_t> lastUses = SpotUses(columns, rows, keep);
    for (int row = openRows - rows; row >= 0; --row) {
        for (int column = 0; column + columns <= Columns; ++column) {
            if (const std::uint64_t lastUse = lastUses[row * Columns + column]; lastUse == 0 || lastUse < usedBefore)
                return Spot{column, row, lastUse};
        }
    }
    return std::nullopt;
}

SpriteCache::Spot SpriteCache::StalestSpot(int columns, int rows, Keep keep) const {
    // Nothing is staler than free room, and a cache that has started over has plenty: finding it needs no weighing.
    if (const std::optional<Spot> free = FreeSpot(columns, rows))
        return *free;
    const std::vector<std::uint64_t> lastUses = SpotUses(columns, rows, keep);

    Spot best{.lastUse = std::numeric_limits<std::uint64_t>::max()};
    for (int row = 0; row + rows <= int(_cells.size()) / Columns && best.lastUse > 0; ++row) {
        for (int column = 0; column + columns <= Columns; ++column) {
            if (lastUses[row * Columns + column] < best.lastUse)
                best = {column, row, lastUses[row * Columns + column]};
        }
    }
    return best;
}

void SpriteCache::Mark(const Place& place, const Place* owner) {
    for (int row = 0; row < CellsFor(place.tile->height); ++row)
        std::fill_n(&_cells[(place.top / Cell + row) * Columns + place.left / Cell], CellsFor(place.tile->width),
                    owner);
}

} // namespace Platform

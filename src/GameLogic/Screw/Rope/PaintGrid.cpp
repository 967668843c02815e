/*
 * Draws a stitched picture as one mesh and animates its newest stitches. `Reveal` writes a cell's
 * new colour at once and keeps the old content in a fresh stitch, which `Update` ages for 0.3
 * seconds. The mesh holds a quad for each cell, showing what lies beneath the fresh stitches, and
 * then those stitches. `OnPopulateMesh` builds it whole, while `OnUpdateMesh` rewrites just the
 * noted cells, which works because a cell's quad keeps its place. `Embroidery` holds the cells and
 * can also turn them into a bitmap.
 */
#include "GameLogic/Screw/Rope/PaintGrid.h"

#include "Platform/Core/Time.h"
#include "Platform/Render/Mesh.h"

#include <map>

namespace GameLogic {
namespace {

constexpr int Columns = PsdExportData::Columns;
constexpr int Rows = PsdExportData::Rows;

/// A fresh stitch fades in and swells for this long, and shrinks back for as long again.
constexpr float SwellTime = 0.15f;
constexpr float SwellScale = 1.8f;

/// What `Mesh::AddSprite` adds for a cell.
constexpr int QuadCorners = 4;
constexpr int QuadIndices = 6;
// 2700 cells / 8 gives 337 noted changes; the next one asks for a whole build instead.
constexpr std::size_t MaxSettledChanges = Columns * Rows / 8;
// 10800 vertices and 16200 indices. What lies beyond them in the mesh belongs to fresh stitches.
constexpr std::size_t SettledVertices = QuadCorners * Columns * Rows, SettledIndices = QuadIndices * Columns * Rows;

std::string CellSprite(ColorIndex stitch) {
    return fmt::format("atlas_screw_rope_cell/{}", static_cast<int>(stitch));
}

/// The sprites of the cells, each looked up once. They share one texture.
class CellSprites {
public:
    // The map keeps the sprite alive, so the reference holds for as long as this object does.
    const Sprite& operator[](ColorIndex stitch) {
        SpritePtr& sprite = _sprites[stitch];
        if (!sprite)
            sprite = Sprites::Get(CellSprite(stitch));
        return *sprite;
    }

private:
    std::map<ColorIndex, SpritePtr> _sprites;
};

/// Each pixel of the result is the mean of those that it covers.
Bitmap Shrunk(const Bitmap& source, int size) {
    Bitmap result(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Color sum = Color::Clear();
            float count = 0;
            // Starts at the first source row that touches result row `y` and stops before the
            // first one past it. Shrinking 5 rows to 2 averages rows 0 to 2 and then 2 to 4, the
            // middle one counting in both. At least one row is covered even when the result is
            // larger than the source, so `count` is not 0 for a source that has pixels.
            for (int v = y * source.Height() / size; v * size < (y + 1) * source.Height(); ++v) {
                for (int u = x * source.Width() / size; u * size < (x + 1) * source.Width(); ++u, ++count)
                    sum = sum + source.At(u, v).ToColor();
            }
            result.At(x, y) = sum * (1 / count);
        }
    }
    return result;
}

Rgba Multiplied(Rgba a, Rgba b) {
    // Adding 127 rounds to the nearest value, and a factor of 255 leaves the other number
    // unchanged.
    const auto times = [](int x, int y) { return static_cast<std::uint8_t>((x * y + 127) / 255); };
    return {times(a.r, b.r), times(a.g, b.g), times(a.b, b.b), times(a.a, b.a)};
}

} // namespace

Embroidery Embroidery::Of(const PsdExportData& picture, bool withSteps) {
    Embroidery result;
    for (const SampleExportData& entry : picture.textures) {
        if (!withSteps && !entry.IsSpecialTexture())
            continue;
        // Entries apply in the order of the list, not by step number, so where two share a cell
        // the later one shows. The whole of `samples` is used, whatever `sampleCount` says.
        for (const PixelSample& sample : entry.samples) {
            result.At(sample.gridX, sample.gridY) = entry.specialKey == PaintSpecialKey::InitBackground
                                                        ? Cell{ColorIndex::Unknown, sample.color}
                                                        : Cell{entry.color, {}};
        }
    }
    return result;
}

std::size_t Embroidery::IndexOf(int column, int row) {
    // Without the check, column 60 of row 0 would quietly be read as column 0 of row 1.
    if (column < 0 || column >= Columns || row < 0 || row >= Rows)
        throw Error("The picture has no cell at column {}, row {}", column, row);
    return row * Columns + column;
}

Bitmap Embroidery::ToBitmap(int cellPixels) const {
    Bitmap result(Columns * cellPixels, Rows * cellPixels);
    CellSprites sprites;
    std::map<ColorIndex, Bitmap> tiles;
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            const Cell& cell = At(column, row);
            // Shrinking is the costly part, so it is done once for each kind of stitch; the tint
            // differs by cell and goes onto a copy.
            if (!tiles.contains(cell.stitch))
                tiles[cell.stitch] = Shrunk(sprites[cell.stitch].Pixels(), cellPixels);
            Bitmap tile = tiles[cell.stitch];
            for (Rgba& pixel : tile.Pixels())
                pixel = Multiplied(pixel, cell.tint);
            // The bitmap counts its rows from the top and the picture from the bottom: with cells
            // of 4 pixels, row 0 is pasted at y = 176.
            result.Paste(tile, column * cellPixels, (Rows - 1 - row) * cellPixels);
        }
    }
    return result;
}

std::vector<std::string> PaintGrid::AllCellSprites() {
    std::vector<std::string> sprites;
    for (const auto& [stitch, name] : EnumEntries(ColorIndex{}))
        sprites.push_back(CellSprite(stitch));
    return sprites;
}

void PaintGrid::Show(Embroidery cells) {
    _cells = std::move(cells);
    // Fresh stitches of the former picture would otherwise go on swelling over the new one and
    // bring back its old cells beneath them.
    _fresh.clear();
    _allSettledChanged = true;
    _settledChanges.clear();
    SetVerticesDirty();
}

void PaintGrid::Reveal(const PixelSample& sample, ColorIndex color) {
    Embroidery::Cell& cell = _cells.At(sample.gridX, sample.gridY);
    // `_cells` holds the new colour from now on, and `before` what the settled quad goes on
    // showing until the stitch has aged. `At` has already thrown if the cell is outside the grid,
    // so nothing is half done.
    _fresh.push_back({sample.gridX, sample.gridY, std::exchange(cell, {color, {}})});
    // Matters when a cell is stitched again while still fresh: the quad beneath must then change
    // to the colour of the earlier stitch.
    NoteSettledChange(sample.gridX, sample.gridY);
    SetVerticesDirty();
}

Vec2 PaintGrid::CellPosition(const PixelSample& sample) const {
    return GetNode().LocalToWorld(CellRect(sample.gridX, sample.gridY).Center());
}

const Texture* PaintGrid::MainTexture() const {
    if (!_bareCloth)
        _bareCloth = Sprites::Get(CellSprite(ColorIndex::Unknown));
    return _bareCloth->texture.get();
}

void PaintGrid::OnPopulateMesh(Mesh& mesh) {
    CellSprites sprites;
    Embroidery settled = _cells;
    // Goes from oldest to newest, so for a cell stitched twice the content before the second one
    // stays. `OnUpdateMesh` must choose the same.
    for (const FreshStitch& stitch : _fresh)
        settled.At(stitch.column, stitch.row) = stitch.before;
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            const Embroidery::Cell& cell = settled.At(column, row);
            mesh.AddSprite(sprites[cell.stitch], CellRect(column, row), cell.tint);
        }
    }
    // Every settled quad is now up to date for this rectangle, so the notes of changes start
    // afresh.
    _settledRect = GetNode().LocalRect();
    _allSettledChanged = false;
    _settledChanges.clear();
    _listing.KeepVertices(SettledVertices);
    _listing.Forget();
    AddFreshStitches(mesh);
}

bool PaintGrid::OnUpdateMesh(Mesh& mesh) {
    // A new rectangle moves every quad, and a mesh that is too small was not built yet; neither
    // can be mended cell by cell. The notes are kept, and `OnPopulateMesh` clears them.
    if (_allSettledChanged || !(GetNode().LocalRect() == _settledRect) || mesh.vertices.size() < SettledVertices ||
        mesh.indices.size() < SettledIndices)
        return false;
    // Cuts off the fresh stitches of the last frame, which are added anew at the end.
    mesh.vertices.resize(SettledVertices);
    mesh.indices.resize(SettledIndices);

    CellSprites sprites;
    Mesh quad;
    for (const auto& [column, row] : _settledChanges) {
        const Embroidery::Cell* cell = &_cells.At(column, row);
        for (const FreshStitch& stitch : _fresh) {
            if (stitch.column == column && stitch.row == row)
                cell = &stitch.before;
        }
        quad.Clear();
        quad.AddSprite(sprites[cell->stitch], CellRect(column, row), cell->tint);
        // Must match the order in which `OnPopulateMesh` adds the cells: column 2 of row 1 is quad
        // 62, so its corners start at vertex 248. The indices stay as they are, since the quad
        // does not move within the mesh.
        const std::size_t first = QuadCorners * (row * Columns + column);
        std::ranges::copy(quad.vertices, mesh.vertices.begin() + first);
        _listing.Rewritten(first, QuadCorners);
    }
    _settledChanges.clear();
    AddFreshStitches(mesh);
    return true;
}

void PaintGrid::Draw(DrawList& list, const Affine2& toWorld, DrawStyle style) {
    const Mesh& mesh = CurrentMesh();
    if (mesh.IsEmpty())
        return;
    style.texture = MainTexture();
    list.Submit(mesh, toWorld, style, _listing);
}

/// Last, so that they swell over their neighbours. Beneath them a cell shows what it held before the last of them.
void PaintGrid::AddFreshStitches(Mesh& mesh) const {
    CellSprites sprites;
    for (const FreshStitch& stitch : _fresh) {
        const Rect rect = CellRect(stitch.column, stitch.row);
        // Runs from -1 through 0 to 1, and its square makes the swelling symmetric: the scale is 1
        // at age 0, 1.6 at 0.075, 1.8 at 0.15 and 1 again at 0.3, the size of the settled quad
        // that takes over.
        const float fromPeak = stitch.age / SwellTime - 1;
        const float scale = Lerp(SwellScale, 1.0f, fromPeak * fromPeak);
        mesh.AddSprite(sprites[_cells.At(stitch.column, stitch.row).stitch],
                       Rect::FromCenter(rect.Center(), rect.Size() * scale),
                       Platform::Color::White().WithAlpha(Clamp01(stitch.age / SwellTime)));
    }
}

void PaintGrid::NoteSettledChange(int column, int row) {
    // Past some point a whole build is cheaper, and a grid that is not drawn keeps no long list.
    if (_settledChanges.size() >= MaxSettledChanges)
        _allSettledChanged = true;
    else
        _settledChanges.emplace_back(column, row);
}

void PaintGrid::Update() {
    if (_fresh.empty())
        return;
    for (FreshStitch& stitch : _fresh) {
        stitch.age += Time::Delta();
        // From here on the quad beneath has to show the stitch itself. The test is the same as the
        // one that erases below, so no stitch goes without its cell being noted.
        if (stitch.age >= 2 * SwellTime)
            NoteSettledChange(stitch.column, stitch.row);
    }
    std::erase_if(_fresh, [](const FreshStitch& stitch) { return stitch.age >= 2 * SwellTime; });
    SetVerticesDirty();
}

Rect PaintGrid::CellRect(int column, int row) const {
    const Rect whole = GetNode().LocalRect();
    // Each edge is computed from the whole rectangle, so the right edge of one cell equals the
    // left edge of the next and no seam opens.
    const Vec2 size = whole.Size() / Vec2(Columns, Rows);
    return {whole.min + size * Vec2(column, row), whole.min + size * Vec2(column + 1, row + 1)};
}

REGISTER_COMPONENT(PaintGrid);

} // namespace GameLogic

#pragma once

#include "GameLogic/Screw/PsdExportData.h"
#include "Platform/Render/Mesh.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Ui/Graphic.h"

namespace GameLogic {

/// What each cell of a picture shows. A new one is blank.
class Embroidery {
public:
    struct Cell {
        /// `Unknown` is bare cloth.
        ColorIndex stitch = ColorIndex::Unknown;
        Rgba tint;
    };

    /// The picture before its first step, and after its last.
    static Embroidery AtStart(const PsdExportData& picture) { return Of(picture, false); }
    static Embroidery Finished(const PsdExportData& picture) { return Of(picture, true); }

    /// Row 0 is at the bottom. Both throw outside the grid.
    const Cell& At(int column, int row) const { return _cells[IndexOf(column, row)]; }
    Cell& At(int column, int row) { return _cells[IndexOf(column, row)]; }

    /// The picture as a `PaintGrid` shows it, each cell so many pixels wide.
    Bitmap ToBitmap(int cellPixels) const;

private:
    static Embroidery Of(const PsdExportData& picture, bool withSteps);
    static std::size_t IndexOf(int column, int row);

    std::vector<Cell> _cells{PsdExportData::Columns * PsdExportData::Rows};
};

/// Draws a picture of 60 x 45 cells over its node's rectangle, as one mesh.
///
///     grid->Show(Embroidery::Finished(*picture));
class PaintGrid : public Graphic {
public:
    /// Replaces the whole picture, at once.
    void Show(Embroidery cells);
    const Embroidery& Cells() const { return _cells; }

    /// Stitches one cell, which swells and fades in.
    void Reveal(const PixelSample& sample, ColorIndex color);

    /// The cell's centre, in the world.
    Vec2 CellPosition(const PixelSample& sample) const;

    const Texture* MainTexture() const override;
    /// Lists again only the quads that changed since the last frame, and the fresh stitches.
    void Draw(DrawList& list, const Affine2& toWorld, DrawStyle style) override;

    /// The sprites of every kind of cell, bare cloth and each wool's stitch, for decoding them ahead.
    static std::vector<std::string> AllCellSprites();

protected:
    void OnPopulateMesh(Mesh& mesh) override;
    /// Rewrites only the quads of the cells that changed beneath the fresh stitches, and those stitches.
    bool OnUpdateMesh(Mesh& mesh) override;

private:
    struct FreshStitch {
        int column = 0;
        int row = 0;
        Embroidery::Cell before;
        float age = 0;
    };

    void Update() override;
    Rect CellRect(int column, int row) const;
    void AddFreshStitches(Mesh& mesh) const;
    void NoteSettledChange(int column, int row);

    Embroidery _cells;
    std::vector<FreshStitch> _fresh;

    /// The mesh holds one quad a cell, row by row, for the rectangle `_settledRect`, and then the fresh stitches.
    Rect _settledRect;
    /// The cells whose quads may be out of date; all of them when `_allSettledChanged`.
    std::vector<std::pair<int, int>> _settledChanges;
    bool _allSettledChanged = true;
    /// The settled quads as the screen's list last took them.
    KeptListing _listing;
    /// Whose texture all cells share, looked up once.
    mutable SpritePtr _bareCloth;
};

} // namespace GameLogic

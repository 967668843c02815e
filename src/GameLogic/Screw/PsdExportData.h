#pragma once

#include "GameLogic/Screw/ScrewConstant.h"

#include <memory>
#include <string>
#include <vector>

namespace GameLogic {

enum class PaintSpecialKey {
    Null,           ///< a real step, painted by an order of its colour
    InitBackground, ///< there from the start, each cell in its own colour
    InitPaint,      ///< there from the start, stitched in the entry's colour
};

/// One cell of the picture. Row 0 is at the bottom.
struct PixelSample {
    int gridX = 0;
    int gridY = 0;
    /// Only `InitBackground` entries use it.
    Color color = Color::Clear();
};

/// One entry of a picture.
struct SampleExportData {
    std::string textureName;
    /// The cells that painting reveals; `samples` holds at least so many.
    int sampleCount = 0;
    PaintSpecialKey specialKey = PaintSpecialKey::Null;
    ColorIndex color = ColorIndex::Unknown;
    int step = 0;
    /// In the order of painting.
    std::vector<PixelSample> samples;

    bool IsSpecialTexture() const { return specialKey != PaintSpecialKey::Null; }
};

struct PsdExportData;
using PaintDataPtr = std::shared_ptr<const PsdExportData>;

/// The picture of a level.
struct PsdExportData {
    static constexpr int Columns = 60;
    static constexpr int Rows = 45;

    std::vector<SampleExportData> textures;

    /// The number of real steps; painting them all wins the level.
    int GetRealPaintCount() const;

    /// Throws, naming `source`, when the text is no picture or a sample lies outside the grid.
    static PsdExportData Parse(std::string_view json, std::string_view source);

    /// Reads the JSON asset of that name, once. Throws when it is missing, and as `Parse` does.
    static PaintDataPtr Load(std::string_view paintName);
    /// For a `Load` that will come soon, such as that of the level that home's Play starts: reads and parses the
    /// picture on a thread that works ahead, in place of what an earlier call read and no `Load` has taken. A picture
    /// in use is left alone, and a missing one is left for `Load` to report.
    static void LoadAhead(std::string_view paintName);
};

} // namespace GameLogic

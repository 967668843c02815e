/*
 * Translates between colour index, screw colour and board colour through one table, whose rows
 * join the three with the board's opacity. A lookup scans the column of its key and ends at a
 * fallback row, so it yields a value for any input.
 */
#include "GameLogic/Screw/ScrewConstant.h"

namespace GameLogic::ScrewConstant {
namespace {

struct ColorRow {
    ColorIndex index;
    ScrewColor screw;
    BoardColor board;
    float boardAlpha;
};

constexpr ColorRow ColorTable[] = {
    {ColorIndex::Unknown, ScrewColor::Unknown, BoardColor::Unknown, 0.7f},
    {ColorIndex::Orange, ScrewColor::Orange, BoardColor::Orange, 0.7f},
    {ColorIndex::Purple, ScrewColor::Purple, BoardColor::Purple, 0.65f},
    {ColorIndex::Pink, ScrewColor::Pink, BoardColor::Pink, 0.7f},
    {ColorIndex::Red, ScrewColor::Red, BoardColor::Red, 0.65f},
    {ColorIndex::Yellow, ScrewColor::Yellow, BoardColor::Yellow, 0.7f},
    {ColorIndex::Navyblue, ScrewColor::Navyblue, BoardColor::Navyblue, 0.7f},
    {ColorIndex::Blue, ScrewColor::Blue, BoardColor::Blue, 0.7f},
    {ColorIndex::Green, ScrewColor::Green, BoardColor::Green, 0.7f},
    {ColorIndex::Cyan, ScrewColor::Cyan, BoardColor::Cyan, 0.7f},
    {ColorIndex::Brown, ScrewColor::Brown, BoardColor::Brown, 0.65f},
};
// Serves keys that no row has: DeepRed gives white here, and turning that white back gives the
// index Unknown, not DeepRed. BoardColor::Unknown has a row of its own, so its alpha is 0.7, not
// the 0.65 of this one.
constexpr ColorRow Fallback{ColorIndex::Unknown, ScrewColor::Unknown, BoardColor::Unknown, 0.65f};

// The member pointer names the column to search and is the projection for `find`. The returned
// reference stays valid because both the table and the fallback have static storage.
template <class Key>
const ColorRow& RowOf(Key ColorRow::*column, Key key) {
    const auto found = std::ranges::find(ColorTable, key, column);
    return found == std::end(ColorTable) ? Fallback : *found;
}

} // namespace

float GetBoardAlpha(BoardColor color) {
    return RowOf(&ColorRow::board, color).boardAlpha;
}

ScrewColor GetColorFromIndex(ColorIndex index) {
    return RowOf(&ColorRow::index, index).screw;
}

BoardColor GetBoardColorFromIndex(ColorIndex index) {
    return RowOf(&ColorRow::index, index).board;
}

ColorIndex GetColorIndexFromColor(ScrewColor color) {
    return RowOf(&ColorRow::screw, color).index;
}

ColorIndex GetColorIndexFromColor(BoardColor color) {
    return RowOf(&ColorRow::board, color).index;
}

ScrewColor GetScrewColorFromString(std::string_view color) {
    for (const ColorRow& row : ColorTable) {
        if (EnumName(row.screw) == color)
            return row.screw;
    }
    // The number is the colour value, not an index: "16742400" is 0xFF7800, Orange. "DeepRed" is
    // neither a name in the table nor a number, so it gives Blue.
    const std::optional<int> number = ParseNumber<int>(color);
    return number ? static_cast<ScrewColor>(*number) : ScrewColor::Blue;
}

} // namespace GameLogic::ScrewConstant

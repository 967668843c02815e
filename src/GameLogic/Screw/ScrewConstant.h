#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Core/EnumNames.h"
#include "Platform/Core/Math.h"

#include <string_view>

namespace GameLogic {

/// The colour that a screw, its rope, an order and a paint step share. Pictures store the number, and sprites are
/// named by it.
enum class ColorIndex {
    Unknown,
    Orange,
    Purple,
    Pink,
    Red,
    Yellow,
    Navyblue,
    Blue,
    Green,
    Cyan,
    Brown,
    DeepOrange,
    DeepRed,
    DeepYellow,
    DeepBlue,
    DeepCyan,
    DeepPink,
    DeepPurple,
    DeepGreen,
    DeepBrown,
    DeepNavyBlue,
};
ENUM_NAMES(ColorIndex, Unknown, Orange, Purple, Pink, Red, Yellow, Navyblue, Blue, Green, Cyan, Brown, DeepOrange,
           DeepRed, DeepYellow, DeepBlue, DeepCyan, DeepPink, DeepPurple, DeepGreen, DeepBrown, DeepNavyBlue);

/// Each value is the colour itself, as 0xRRGGBB.
enum class ScrewColor {
    Unknown = 0xFFFFFF,
    Orange = 0xFF7800,
    Red = 0xCE3934,
    Yellow = 0xFFEB32,
    Blue = 0x2FB4FF,
    Cyan = 0xB0CEF7,
    Pink = 0xFF00A8,
    Purple = 0xA200FF,
    Green = 0x57F61F,
    Brown = 0x480B18,
    Navyblue = 0x0042FF,
};
ENUM_NAMES(ScrewColor, Unknown, Orange, Red, Yellow, Blue, Cyan, Pink, Purple, Green, Brown, Navyblue);

/// Each value is the colour itself, as 0xRRGGBB.
enum class BoardColor {
    Unknown = 0xFFFFFF,
    Orange = 0xE8995A,
    Red = 0xDD4E50,
    Yellow = 0xF9EB6D,
    Blue = 0x7BC5F0,
    Cyan = 0x8EFBF2,
    Pink = 0xEB68BF,
    Purple = 0x934EED,
    Green = 0x8BFA6D,
    Brown = 0x754045,
    Navyblue = 0x5E6BEF,
};
ENUM_NAMES(BoardColor, Unknown, Orange, Red, Yellow, Blue, Cyan, Pink, Purple, Green, Brown, Navyblue);

namespace ScrewConstant {

using GameLogic::BoardColor;
using GameLogic::ColorIndex;
using GameLogic::ScrewColor;

/// What a board flashes to when it is in the way of a tapped screw, and the seconds of each half of the flash.
constexpr Color BOARD_WARNING_COLOR{0.97f, 0.23f, 0.27f, 0.65f};
constexpr Color EDGE_WARNING_COLOR{0.97f, 0.23f, 0.27f, 0.9f};
constexpr float WARNING_DURATION = 0.2f;

/// The look of a layer that is not in play yet, and the seconds in which it fades into play.
constexpr Color BOARD_PREVIEW_COLOR{0, 0, 0, 0.01f};
constexpr Color EDGE_PREVIEW_COLOR = Color::Rgb(0xBDE3FA, 0.5f);
constexpr float RECOVER_DURATION = 0.5f;

/// Taps and the cover test know boards and screws by these words in their colliders' node names, in any letter case.
constexpr std::string_view KEY_BOARD = "Board";
constexpr std::string_view KEY_SCREW = "Screw";

/// The boards on node layer L draw at this order + 10 L, their edges at one more and their screws at two more.
constexpr int SCREW_BASE_LAYER_MASK = 1000;

/// The ropes that fill one order.
constexpr int SCREW_COUNT_PER_SET = 3;

/// So many layers in a row have boards of different colours.
constexpr int MIN_UNIQUE_BOARD_COLOR = 5;

/// A level's top layer lies on node layer 15, the next on 14, and so on.
constexpr int MAX_SCEW_LAYER_COUNT = 15;

constexpr float FORCE_WHEN_LAST_SCREW = 1;
constexpr bool DYNAMIC_LAYER_MASK = false;

constexpr Color HexToColor(int hexValue) {
    return Color::Rgb(static_cast<unsigned>(hexValue));
}

/// 0.65 for a value that is no board colour.
float GetBoardAlpha(BoardColor color);

/// White for the deep colours, which have no counterpart.
ScrewColor GetColorFromIndex(ColorIndex index);
BoardColor GetBoardColorFromIndex(ColorIndex index);

/// `Unknown` for a value that has no index.
ColorIndex GetColorIndexFromColor(ScrewColor color);
ColorIndex GetColorIndexFromColor(BoardColor color);

/// An exact name or a decimal number; `Blue` for anything else.
ScrewColor GetScrewColorFromString(std::string_view color);

} // namespace ScrewConstant
} // namespace GameLogic

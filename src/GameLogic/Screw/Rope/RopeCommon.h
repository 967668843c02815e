#pragma once

#include "GameLogic/Screw/PsdExportData.h"
#include "Platform/Core/Object.h"

#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace Platform {
class Node;
class Texture;
struct Sprite;
} // namespace Platform

/// The vocabulary of the goal layer: orders, rows, ropes and the picture. Times are seconds, lengths design pixels.
namespace GameLogic::RopeCommon {

using GameLogic::PaintSpecialKey;
using GameLogic::PixelSample;
using GameLogic::PsdExportData;
using GameLogic::SampleExportData;

constexpr bool GM_OpenColorDefault = false;

constexpr std::string_view ScrewHideAnimName = "disappear";
constexpr std::string_view ScrewRotateAnimName = "rotate";
constexpr std::string_view ScrewAnimName1 = "Forward";
constexpr std::string_view ScrewAnimName2 = "Reverse";

// Sorting offsets: an order's balls, the HUD's tool mask, and what stands above that mask.
constexpr int AddLayerForOrder = 100;
constexpr int AddLayerForUIMask = 200;
constexpr int AddLayerForUITop = 210;

constexpr float CacheRopeScale = 0.6f;

/// The winding of a rope into a ball.
constexpr float ScrewAnimTime = 0.28f;
constexpr float RopeFireTime = 0.2f;
constexpr float RopeHideTime = 0.1f;

/// A place rises to meet its rope.
constexpr float RopeSlotUpTime = 0.2f;
constexpr float SlotUpDist = 30;

// The three steps in which a full order merges its balls; painting starts after them.
constexpr float OrderRopeUpTime = 0.15f;
constexpr float OrderRopeCombineTime = 0.09f;
constexpr float OrderRopeScaleTime = 0.15f;
constexpr float OrderMergeTime = OrderRopeUpTime + OrderRopeCombineTime + OrderRopeScaleTime;

constexpr float TempOrderToOrderTime = 0.6f;
constexpr float CacheOrderToOrderTimeSingle = 0.3f;
constexpr float CacheOrderToOrderTime = 0.5f;
constexpr float OrderScaleTime = 0.22f;
constexpr float OrderEnterTime = 0.2f;
constexpr float OrderDelayTime = 0.03f;

enum class OrderState {
    Anim, ///< ropes are arriving, or it is full
    Ready,
    Dead,   ///< leaving for good
    Moving, ///< sliding out or in; takes no rope
};

/// Of a slot of the holding row or the cache row.
enum class TempRopeState {
    Active, ///< a rope rests here
    Hide,   ///< empty
    Anim,   ///< its rope is arriving or leaving
};
using CacheRopeState = TempRopeState;

enum class ScrewEffectType { AddSlot, FinishOrder, OrderPainting, ToolRefresh };

/// Each value is the tool's goods id.
enum class LevelToolType { None = 0, Coil = 100101, Clear = 100201, Hammer = 100301, Refresh = 100701 };
ENUM_NAMES(LevelToolType, None, Coil, Clear, Hammer, Refresh);

/// The ids of the intro levels.
enum class SpecialLevel { level1 = 90001, level2, level3 };

/// How an attempt ended; analytics records the name.
enum class LevelState { success, fail, exit, refresh };
ENUM_NAMES(LevelState, success, fail, exit, refresh);

// How a picture's entry was sampled from a drawing. Authoring records; play does not use them.

enum class SampleMode { TopToBottom, BottomToTop, LeftToRight, RightToLeft };
using SerializableColor = Color;

struct TextureData {
    std::shared_ptr<const Texture> texture;
    SampleMode sampleMode = SampleMode::TopToBottom;
    bool splitRegion = false;
};

/// Loads the picture of a `TbScrewLevel` row into `data` and calls `action`. On failure it logs why, leaves `data`
/// alone and answers false.
bool LoadLevelConfig(PaintDataPtr& data, int level, const std::function<void()>& action = {});
/// Starts reading that picture for a `LoadLevelConfig` soon to come (`PsdExportData::LoadAhead`).
void LoadLevelConfigAhead(int level);

/// How long painting so many cells takes, within the settings "MinRopeAnimTime" and "MaxRopeAnimTime".
float PaintTime(int cellCount);

/// Where `ScreenshotManager` keeps a level's finished picture.
std::filesystem::path GetSnapshotPath_C(int level);
/// Starts reading the snapshot of `level` from its file on a thread that works ahead, for a `GetPaintSnapshot` of the
/// same level a second or so later, such as the win panel's; one that asks for another level forgets it.
void ReadPaintSnapshotAhead(int level);
/// The same for several levels, read in this order, such as the pictures that a gallery page will show; the copies
/// that the graphics card is sent are made there too, for a picture drawn at most `widestDrawn` pixels wide
/// (`GpuTextures::PreparePicture`). What an earlier call asked for and these do not name is forgotten.
void ReadPaintSnapshotsAhead(std::span<const int> levels, float widestDrawn = std::numeric_limits<float>::infinity());
/// Both give null for a file that is missing or unreadable.
std::shared_ptr<const Texture> GetPaintSnapshot(int level);
/// A snapshot for that width: the one read ahead, waited for while it is still being read, or else read here.
std::shared_ptr<const Texture> TakePaintSnapshot(int level, float widestDrawn);
std::shared_ptr<const Texture> LoadTextureByIO(const std::filesystem::path& path);

/// Blanks the `PaintGrid` on the node, if there is one.
void ClearPaint(Ref<Node> root);

/// The world rectangle that has the first two nodes as opposite corners.
Rect GetScrewRect(const std::vector<Ref<Node>>& transList);

/// The ball of wool of a colour, as orders and rows show it.
std::shared_ptr<const Sprite> BallSprite(ColorIndex color);
/// The wool of a rope of that colour on its way to an order.
std::shared_ptr<const Sprite> RopeSprite(ColorIndex color);

/// A point of the curve from `p0` to `p2` that bends towards `p1` (a quadratic one, whatever the name says).
Vec2 CalculateCubicBezierPoint(float t, Vec2 p0, Vec2 p1, Vec2 p2);
/// `segmentNum` + 1 points of that curve, from its start to its end.
std::vector<Vec2> GetBeizerList(Vec2 startPoint, Vec2 controlPoint, Vec2 endPoint, int segmentNum = 15);

/// Ten points that zigzag upwards from `origin`, as the end of a rope does while it is wound.
std::vector<Vec2> GetRandomPosByPos(Vec2 origin);

} // namespace GameLogic::RopeCommon

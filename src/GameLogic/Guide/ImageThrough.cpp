/*
 * Decides which taps a guide's cover lets through and works out the middle of a cut-out.
 * `ImageThrough` turns each hole into four screen corners at the time of the tap and tests the
 * point against them, so holes that move are followed. `HighlightMask` gets its box centre from
 * the four extremes, which share one search.
 */
#include "GameLogic/Guide/ImageThrough.h"

#include "GameMain/GameModule.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Renderer.h"

namespace GameLogic {
namespace {

using Quad = std::array<Vec2, 4>;

Quad OnScreen(Quad corners, const Camera& camera) {
    for (Vec2& corner : corners)
        corner = camera.WorldToScreen(corner);
    return corners;
}

// The corners go round the edge in order. `ContainsPoint` joins neighbours, so a crosswise order
// would describe a bow tie instead of a box.
Quad CornersOf(const Rect& box) {
    return {box.max, Vec2(box.min.x, box.max.y), box.min, Vec2(box.max.x, box.min.y)};
}

template <class T>
void AddOnce(std::vector<T>& list, const T& item) {
    if (std::ranges::find(list, item) == list.end())
        list.push_back(item);
}

template <class Better>
HighlightMask::Extreme FindExtreme(std::span<const Vec2> points, int axis, Better better) {
    HighlightMask::Extreme best;
    for (int i = 0; i < std::ssize(points); ++i) {
        // The first point is taken without comparing, since the starting value 0 would beat
        // positive numbers in a search for the least. For x values 5, 3, 3 and `std::less` the
        // result is value 3, index 1.
        if (i == 0 || better(points[i][axis], best.value))
            best = {points[i][axis], i};
    }
    return best;
}

} // namespace

REGISTER_COMPONENT(ImageThrough);
REGISTER_COMPONENT(HighlightMask);

void ImageThrough::Describe(Fields& fields) {
    Image::Describe(fields);
    fields("MaskImages", _maskImages)("MaskSprites", _maskSprites)("CheckCamera", _checkCamera);
}

void ImageThrough::SetMaskImage(Ref<Node> maskImage) {
    AddOnce(_maskImages, maskImage);
}

void ImageThrough::SetMaskSprite(Ref<SpriteRenderer> sprite) {
    AddOnce(_maskSprites, sprite);
}

void ImageThrough::ReSet() {
    _maskImages.clear();
    _maskSprites.clear();
    _checkCamera = {};
}

// True means that the cover takes the tap; false lets it pass to what lies beneath. Without a
// camera the whole cover takes taps.
bool ImageThrough::IsRaycastLocationValid(Vec2 screen) const {
    if (!_checkCamera)
        return true;
    const auto isInside = [&](const Quad& corners) { return ContainsPoint(OnScreen(corners, *_checkCamera), screen); };
    return std::ranges::none_of(_maskImages, [&](auto node) { return node && isInside(node->WorldCorners()); }) &&
           std::ranges::none_of(_maskSprites, [&](auto hole) { return hole && isInside(CornersOf(hole->Bounds())); });
}

bool ImageThrough::ContainsPoint(std::span<const Vec2> polyPoints, Vec2 point) {
    bool inside = false;
    // Each edge runs from a corner to the one before it, and the first corner closes the shape
    // with the last. With no points the loop doesn't run and the answer is false.
    for (std::size_t i = 0, previous = polyPoints.size() - 1; i < polyPoints.size(); previous = i++) {
        const Vec2 a = polyPoints[i];
        const Vec2 b = polyPoints[previous];
        // Counts edges to the right of the point. In a square from (0, 0) to (4, 4), the point (1,
        // 2) has one and is inside, while (-1, 2) has two and is outside. Level edges fail the
        // first test, so the division never sees a zero height.
        if ((point.y >= a.y) != (point.y >= b.y) && point.x < a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
    }
    return inside;
}

void HighlightMask::Describe(Fields& fields) {
    fields("mask", _mask);
}

Vec2 HighlightMask::GetCenterPoint() const {
    return GetCenterPoint(OnScreen(_mask->GetNode().WorldCorners(), *GameModule::UI().UICamera()));
}

HighlightMask::Extreme HighlightMask::GetMinX(std::span<const Vec2> points) {
    return FindExtreme(points, 0, std::less());
}

HighlightMask::Extreme HighlightMask::GetMaxX(std::span<const Vec2> points) {
    return FindExtreme(points, 0, std::greater());
}

HighlightMask::Extreme HighlightMask::GetMinY(std::span<const Vec2> points) {
    return FindExtreme(points, 1, std::less());
}

HighlightMask::Extreme HighlightMask::GetMaxY(std::span<const Vec2> points) {
    return FindExtreme(points, 1, std::greater());
}

Vec2 HighlightMask::GetCenterPoint(std::span<const Vec2> points) {
    return Vec2(GetMinX(points).value + GetMaxX(points).value, GetMinY(points).value + GetMaxY(points).value) / 2.0f;
}

// Sums the signed triangles between the origin and each edge. For (0, 0), (4, 0), (4, 2) the area
// is -4 and the result about (2.67, 0.67); the sign cancels out, so either winding works.
Vec2 HighlightMask::GetCenterOfGravityPoint(std::span<const Vec2> points) {
    float area = 0;
    Vec2 moment(0);
    for (std::size_t i = 0, previous = points.size() - 1; i < points.size(); previous = i++) {
        const float cross = (points[i].x * points[previous].y - points[i].y * points[previous].x) / 2;
        area += cross;
        moment += (points[i] + points[previous]) * cross / 3.0f;
    }
    return area == 0 ? GetCenterPoint(points) : moment / area;
}

} // namespace GameLogic

/*
 * Evaluates Bezier curves by repeated linear interpolation, each degree blending two curves of the
 * degree below. The list functions wrap one of these formulas in a lambda that `Sample` calls at
 * even steps; two of them also log each point through `Logged`.
 */
#include "GameLogic/Anim/BezierHelper.h"

#include "Platform/Core/Log.h"

namespace GameLogic::BezierHelper {
namespace {

std::vector<Vec2> Sample(int segmentNum, const std::function<Vec2(float)>& curve) {
    std::vector<Vec2> points;
    // Counting from 1 leaves out t = 0, and the last step is exactly 1: four segments give 0.25,
    // 0.5, 0.75 and 1. A count of zero or less gives an empty list.
    for (int i = 1; i <= segmentNum; ++i)
        points.push_back(curve(static_cast<float>(i) / static_cast<float>(segmentNum)));
    return points;
}

Vec2 Logged(Vec2 point) {
    Log::Debug("({}, {})", point.x, point.y);
    return point;
}

} // namespace

Vec2 CalculateLineBezierPoint(float t, Vec2 p0, Vec2 p1) {
    return (1 - t) * p0 + t * p1;
}

// With t = 0.5 and the points (0, 0), (1, 2), (2, 0), the inner blends are (0.5, 1) and (1.5, 1),
// and the result is (1, 1).
Vec2 CalculateCubicBezierPoint(float t, Vec2 p0, Vec2 p1, Vec2 p2) {
    return CalculateLineBezierPoint(t, CalculateLineBezierPoint(t, p0, p1), CalculateLineBezierPoint(t, p1, p2));
}

Vec2 CalculateThreePowerBezierPoint(float t, Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3) {
    return CalculateLineBezierPoint(t, CalculateCubicBezierPoint(t, p0, p1, p2),
                                    CalculateCubicBezierPoint(t, p1, p2, p3));
}

std::vector<Vec2> GetLineBeizerList(Vec2 startPoint, Vec2 endPoint, int segmentNum) {
    return Sample(segmentNum, [&](float t) { return Logged(CalculateLineBezierPoint(t, startPoint, endPoint)); });
}

std::vector<Vec2> GetCubicBeizerList(Vec2 startPoint, Vec2 controlPoint, Vec2 endPoint, int segmentNum) {
    return Sample(segmentNum,
                  [&](float t) { return CalculateCubicBezierPoint(t, startPoint, controlPoint, endPoint); });
}

std::vector<Vec2> GetThreePowerBeizerList(Vec2 startPoint, Vec2 controlPoint1, Vec2 controlPoint2, Vec2 endPoint,
                                          int segmentNum) {
    return Sample(segmentNum, [&](float t) {
        return Logged(CalculateThreePowerBezierPoint(t, startPoint, controlPoint1, controlPoint2, endPoint));
    });
}

} // namespace GameLogic::BezierHelper

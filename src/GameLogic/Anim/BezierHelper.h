#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Core/Math.h"

#include <vector>

/// Points of Bezier curves. "Cubic" has one control point and "ThreePower" two. `t` is not clamped.
namespace GameLogic::BezierHelper {

Vec2 CalculateLineBezierPoint(float t, Vec2 p0, Vec2 p1);
Vec2 CalculateCubicBezierPoint(float t, Vec2 p0, Vec2 p1, Vec2 p2);
Vec2 CalculateThreePowerBezierPoint(float t, Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3);

// The ends of `segmentNum` even steps: without the start point, with the end point.

std::vector<Vec2> GetLineBeizerList(Vec2 startPoint, Vec2 endPoint, int segmentNum);
std::vector<Vec2> GetCubicBeizerList(Vec2 startPoint, Vec2 controlPoint, Vec2 endPoint, int segmentNum);
std::vector<Vec2> GetThreePowerBeizerList(Vec2 startPoint, Vec2 controlPoint1, Vec2 controlPoint2, Vec2 endPoint,
                                          int segmentNum);

} // namespace GameLogic::BezierHelper

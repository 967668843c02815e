#pragma once

#include "Platform/Core/Math.h"

#include <span>
#include <vector>

namespace Platform {

/// A closed outline; the last point joins the first.
using Polygon = std::vector<Vec2>;

/// Positive when the outline runs counter-clockwise.
float SignedArea(std::span<const Vec2> outline);

/// Cuts a simple outline (either winding, concave or not) into counter-clockwise convex pieces of at most
/// `maxVertices` points that cover it exactly. Gives nothing for an outline that has no area or crosses itself.
std::vector<Polygon> SplitIntoConvexPieces(std::span<const Vec2> outline, size_t maxVertices);

/// Both take counter-clockwise convex polygons. A point on the edge is inside; polygons that only touch do not overlap.
bool ConvexContains(std::span<const Vec2> polygon, Vec2 point);
bool ConvexOverlap(std::span<const Vec2> first, std::span<const Vec2> second);

} // namespace Platform

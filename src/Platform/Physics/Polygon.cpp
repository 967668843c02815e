/*
 * Splits outlines into convex pieces and tests convex polygons for containment and overlap, all by
 * the sign of Turn. SplitIntoConvexPieces makes the ring counter-clockwise, refuses one that
 * crosses itself, cuts it into triangles ear by ear, then joins neighbouring pieces while the
 * result stays convex. The winding has to be settled first, because the ear and convexity tests
 * read a positive turn as a convex corner.
 */
#include "Platform/Physics/Polygon.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Platform {
namespace {

/// Corners that span less than this (twice an area, in square units) count as straight.
constexpr double StraightCorner = 1e-7;

/// Positive when a, b, c turn left. In doubles, so that the sign holds for nearly straight corners.
double Turn(Vec2 a, Vec2 b, Vec2 c) {
    return (double{b.x} - a.x) * (double{c.y} - a.y) - (double{b.y} - a.y) * (double{c.x} - a.x);
}

Vec2 Before(std::span<const Vec2> ring, size_t index) {
    return ring[(index + ring.size() - 1) % ring.size()];
}

Vec2 After(std::span<const Vec2> ring, size_t index) {
    return ring[(index + 1) % ring.size()];
}

double TurnAt(std::span<const Vec2> ring, size_t index) {
    return Turn(Before(ring, index), ring[index], After(ring, index));
}

// Removing a corner changes the turn at both its neighbours, so the scan starts over after each
// removal. Repeated points span no area and go too. An outline without area ends with fewer than
// three points, which callers must check.
void DropStraightCorners(Polygon& ring) {
    for (size_t i = 0; i < ring.size() && ring.size() >= 3;) {
        if (std::abs(TurnAt(ring, i)) > StraightCorner) {
            ++i;
            continue;
        }
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
        i = 0;
    }
}

bool CrossesItself(const Polygon& ring) {
    for (size_t i = 0; i < ring.size(); ++i) {
        // Starting at i + 2 skips the next edge. The last edge still meets the first, but they
        // share a point, so one turn is 0 and the strict test fails. Mere touching is therefore
        // not a crossing.
        for (size_t j = i + 2; j < ring.size(); ++j) {
            const Vec2 a = ring[i], b = After(ring, i), c = ring[j], d = After(ring, j);
            if (Turn(a, b, c) * Turn(a, b, d) < 0 && Turn(c, d, a) * Turn(c, d, b) < 0)
                return true;
        }
    }
    return false;
}

/// The corner that can be cut off with the shortest cut, which keeps slivers rare.
std::optional<size_t> FindEar(const Polygon& ring) {
    std::optional<size_t> best;
    float shortestCut = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const Vec2 ear[] = {Before(ring, i), ring[i], After(ring, i)};
        const float cut = std::hypot(ear[2].x - ear[0].x, ear[2].y - ear[0].y);
        if (TurnAt(ring, i) <= 0 || (best && cut >= shortestCut))
            continue;
        const auto intrudes = [&](Vec2 point) {
            // Compared by value, since the ring may pass through the same place twice. Any other
            // point on the ear's edge does block it, as ConvexContains counts edges as inside.
            return point != ear[0] && point != ear[1] && point != ear[2] && ConvexContains(ear, point);
        };
        if (std::ranges::none_of(ring, intrudes)) {
            best = i;
            shortestCut = cut;
        }
    }
    return best;
}

/// The union of two pieces, when they share an edge and the union is convex.
std::optional<Polygon> JoinConvex(const Polygon& first, const Polygon& second) {
    for (size_t i = 0; i < first.size(); ++i) {
        for (size_t j = 0; j < second.size(); ++j) {
            // Both pieces run counter-clockwise, so a shared edge runs in opposite directions in
            // them.
            if (first[i] != After(second, j) || After(first, i) != second[j])
                continue;
            // Each piece leaves out the shared corner at which its own edge starts, as the other
            // supplies it: two triangles give 3 + 3 - 2 = 4 points.
            Polygon joined;
            for (size_t k = 1; k < first.size(); ++k)
                joined.push_back(first[(i + k) % first.size()]);
            for (size_t k = 1; k < second.size(); ++k)
                joined.push_back(second[(j + k) % second.size()]);
            // Only the two corners where the pieces meet can have become concave; they lie at 0
            // and first.size() - 1. Straight ones are allowed here.
            if (TurnAt(joined, 0) < 0 || TurnAt(joined, first.size() - 1) < 0)
                return std::nullopt;
            return joined;
        }
    }
    return std::nullopt;
}

// Points on the edge's line count as outside, which is why polygons that only touch do not
// overlap.
bool HasSeparatingEdge(std::span<const Vec2> polygon, std::span<const Vec2> other) {
    for (size_t i = 0; i < polygon.size(); ++i) {
        if (std::ranges::all_of(other, [&](Vec2 point) { return Turn(polygon[i], After(polygon, i), point) <= 0; }))
            return true;
    }
    return false;
}

} // namespace

float SignedArea(std::span<const Vec2> outline) {
    // A fan of triangles from the first point; concave parts cancel out by sign. The unit square
    // gives 1 + 1 = 2, halved to 1. Fewer than three points give 0.
    double doubled = 0;
    for (size_t i = 2; i < outline.size(); ++i)
        doubled += Turn(outline[0], outline[i - 1], outline[i]);
    return static_cast<float>(doubled / 2);
}

std::vector<Polygon> SplitIntoConvexPieces(std::span<const Vec2> outline, size_t maxVertices) {
    Polygon ring(outline.begin(), outline.end());
    if (SignedArea(ring) < 0)
        std::ranges::reverse(ring);
    if (CrossesItself(ring))
        return {};

    std::vector<Polygon> pieces;
    for (DropStraightCorners(ring); ring.size() >= 3; DropStraightCorners(ring)) {
        const std::optional<size_t> ear = FindEar(ring);
        if (!ear)
            return {};
        pieces.push_back({Before(ring, *ear), ring[*ear], After(ring, *ear)});
        // The ring loses one point per piece, so the loop ends.
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(*ear));
    }

    for (size_t i = 0; i < pieces.size(); ++i) {
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            if (pieces[i].size() + pieces[j].size() - 2 > maxVertices)
                continue;
            if (std::optional<Polygon> joined = JoinConvex(pieces[i], pieces[j])) {
                pieces[i] = std::move(*joined);
                pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
                j = i; // The grown piece has new neighbours.
            }
        }
    }
    // Straight corners stay until all joining is done, because JoinConvex needs both ends of a
    // shared edge to match exactly.
    std::ranges::for_each(pieces, DropStraightCorners);
    std::erase_if(pieces, [](const Polygon& piece) { return piece.size() < 3; });
    return pieces;
}

bool ConvexContains(std::span<const Vec2> polygon, Vec2 point) {
    for (size_t i = 0; i < polygon.size(); ++i) {
        if (Turn(polygon[i], After(polygon, i), point) < 0)
            return false;
    }
    return true;
}

bool ConvexOverlap(std::span<const Vec2> first, std::span<const Vec2> second) {
    // Either polygon may own the separating edge, so both are tried.
    return !HasSeparatingEdge(first, second) && !HasSeparatingEdge(second, first);
}

} // namespace Platform

#pragma once

#include "Platform/Core/Math.h"
#include "Platform/Render/Bitmap.h"

#include <cstdint>
#include <vector>

namespace Platform {

struct Sprite;

struct Vertex {
    Vec2 position;
    Vec2 uv;
    Rgba color;
    /// Glyphs only: how far the shape is grown, and how far its edge is blurred, in texels. See AddTextOutline.
    float grow = 0;
    float blur = 0;
};

/// Triangles in the local space of whatever draws them. Both faces are drawn.
struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    bool IsEmpty() const { return indices.empty(); }
    /// Keeps the memory.
    void Clear();

    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    /// Quads store their corners in this order, here and in the functions below.
    void AddQuad(const Vertex& topLeft, const Vertex& topRight, const Vertex& bottomRight, const Vertex& bottomLeft);
    void AddRect(const Rect& rect, Vec2 uvMin, Vec2 uvMax, Rgba color = {});
    /// The sprite stretched over `rect`.
    void AddSprite(const Sprite& sprite, const Rect& rect, Rgba color = {});
    /// The sprite nine-sliced over `rect`. `unitsPerPixel` sizes the border: 1 on a canvas, 1 / PixelsPerUnit in the
    /// world. A border that does not fit is shrunk evenly, so that round corners stay round.
    void AddSliced(const Sprite& sprite, const Rect& rect, Rgba color = {}, float unitsPerPixel = 1,
                   bool fillCenter = true);
    void Append(const Mesh& other);
};

/// The box around a transformed rectangle.
Rect BoundsOf(const Rect& rect, const Affine2& transform);

} // namespace Platform

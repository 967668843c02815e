/*
 * Builds the triangles of rectangles, sprites and nine-sliced sprites. The shapes all end in
 * AddQuad, which counts its indices from the vertices already there, so that many shapes can
 * follow one another in one mesh.
 */
#include "Platform/Render/Mesh.h"

#include "Platform/Render/Sprite.h"

#include <array>

namespace Platform {

void Mesh::Clear() {
    vertices.clear();
    indices.clear();
}

void Mesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.insert(indices.end(), {a, b, c});
}

void Mesh::AddQuad(const Vertex& topLeft, const Vertex& topRight, const Vertex& bottomRight, const Vertex& bottomLeft) {
    // Taken before the corners are added. With 8 vertices present the indices become 8, 9, 10 and
    // 10, 11, 8, two triangles that share the diagonal from top left to bottom right.
    const auto first = static_cast<std::uint32_t>(vertices.size());
    for (const Vertex* corner : {&topLeft, &topRight, &bottomRight, &bottomLeft})
        vertices.push_back(*corner);
    for (const std::uint32_t corner : {0, 1, 2, 2, 3, 0})
        indices.push_back(first + corner);
}

void Mesh::AddRect(const Rect& rect, Vec2 uvMin, Vec2 uvMax, Rgba color) {
    AddQuad({{rect.min.x, rect.max.y}, {uvMin.x, uvMax.y}, color}, {rect.max, uvMax, color},
            {{rect.max.x, rect.min.y}, {uvMax.x, uvMin.y}, color}, {rect.min, uvMin, color});
}

void Mesh::AddSprite(const Sprite& sprite, const Rect& rect, Rgba color) {
    AddRect(rect, sprite.uvMin, sprite.uvMax, color);
}

void Mesh::AddSliced(const Sprite& sprite, const Rect& rect, Rgba color, float unitsPerPixel, bool fillCenter) {
    const SliceBorder& border = sprite.border;
    const float scale = border.ScaleToFit(rect.Size(), unitsPerPixel);
    const Vec2 low(border.left, border.bottom);
    const Vec2 high(border.right, border.top);
    // Along x, a rectangle from 0 to 100 with borders of 20 and 30 at scale 1 is cut at 0, 20, 70
    // and 100.
    const std::array<Vec2, 4> cuts{rect.min, rect.min + low * scale, rect.max - high * scale, rect.max};
    // The border is not scaled here: a shrunk border still shows all of its texels, only smaller.
    const std::array<Vec2, 4> uvs{sprite.uvMin, sprite.UvAt(low / sprite.size),
                                  sprite.UvAt(Vec2(1, 1) - high / sprite.size), sprite.uvMax};

    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // A side without a border makes two cuts coincide, and its empty strip is skipped. A
            // sprite with no border at all thus gives one quad, the centre.
            if (cuts[column + 1].x <= cuts[column].x || cuts[row + 1].y <= cuts[row].y ||
                (!fillCenter && row == 1 && column == 1))
                continue;
            // Neighbours share the very same coordinates, so no seam can open between them.
            const auto corner = [&](int x, int y) {
                return Vertex{{cuts[column + x].x, cuts[row + y].y}, {uvs[column + x].x, uvs[row + y].y}, color};
            };
            AddQuad(corner(0, 1), corner(1, 1), corner(1, 0), corner(0, 0));
        }
    }
}

void Mesh::Append(const Mesh& other) {
    // The other mesh's indices count from its own first vertex, so they are moved up by the
    // vertices that were here before.
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (const std::uint32_t index : other.indices)
        indices.push_back(first + index);
}

Rect BoundsOf(const Rect& rect, const Affine2& transform) {
    // The absolute values make the box hold for turned and mirrored axes alike: 4 x 2 turned by 90
    // degrees gives (0, 4) + (2, 0), a box of 2 x 4.
    const Vec2 size = glm::abs(transform.xAxis * rect.Width()) + glm::abs(transform.yAxis * rect.Height());
    return Rect::FromCenter(transform.Apply(rect.Center()), size);
}

} // namespace Platform

/*
 * Builds the meshes of sprite and texture graphics. A setter that changes the picture marks the
 * mesh dirty, and `OnPopulateMesh` later fills it from the node's rectangle. For an `Image` the
 * whole picture is laid out first, stretched, tiled or nine-sliced, and a fill amount below 1 then
 * cuts parts off it, so filling works alike for each type. The sprite's size also feeds the layout
 * through `Measure`.
 */
#include "Platform/Ui/Image.h"

namespace Platform {
namespace {

/// The part of `mesh` on the side of the line through `point` that `inward` points to.
Mesh Cut(const Mesh& mesh, Vec2 point, Vec2 inward) {
    // Each triangle is clipped on its own and shares no vertices with the others afterwards. A
    // corner exactly on the line counts as outside.
    Mesh kept;
    for (std::size_t triangle = 0; triangle < mesh.indices.size(); triangle += 3) {
        const auto first = static_cast<std::uint32_t>(kept.vertices.size());
        for (std::size_t corner = 0; corner < 3; ++corner) {
            const Vertex& from = mesh.vertices[mesh.indices[triangle + corner]];
            const Vertex& to = mesh.vertices[mesh.indices[triangle + (corner + 1) % 3]];
            const float fromDepth = glm::dot(from.position - point, inward);
            const float toDepth = glm::dot(to.position - point, inward);
            if (fromDepth > 0)
                kept.vertices.push_back(from);
            if ((fromDepth > 0) != (toDepth > 0)) {
                // Just one of the two depths is above 0 here, so the divisor is never 0. Depths of
                // 3 and -1 give t = 0.75.
                const float t = fromDepth / (fromDepth - toDepth);
                kept.vertices.push_back({Lerp(from.position, to.position, t), Lerp(from.uv, to.uv, t), from.color});
            }
        }
        // What is left of a triangle has no corners, three or four, and is convex, so a fan from
        // its first corner covers it.
        for (std::uint32_t last = first + 2; last < kept.vertices.size(); ++last)
            kept.AddTriangle(first, last - 1, last);
    }
    return kept;
}

Mesh Filled(const Mesh& mesh, const Rect& rect, FillMethod method, float amount) {
    switch (method) {
    case FillMethod::FromLeft:
        // Only x counts, as `inward` has no y: at 0.25 of a rectangle from 0 to 200 this keeps x
        // below 50, and `FromRight` keeps x above 150.
        return Cut(mesh, Lerp(rect.min, rect.max, amount), {-1, 0});
    case FillMethod::FromRight:
        return Cut(mesh, Lerp(rect.max, rect.min, amount), {1, 0});
    case FillMethod::FromBottom:
        return Cut(mesh, Lerp(rect.min, rect.max, amount), {0, -1});
    case FillMethod::FromTop:
        return Cut(mesh, Lerp(rect.max, rect.min, amount), {0, 1});
    default:
        break;
    }
    // A wedge wider than a half is not convex, so the two halves are cut apart.
    const float side = method == FillMethod::Clockwise ? 1 : -1;
    // `behindHand` points to the side already swept. Clockwise at 0.25 it is {-1, 0} turned by -90
    // degrees, so {0, 1}, which leaves the upper right quarter. At 0.75 it is {0, -1}, and the
    // lower left quarter joins the whole right half.
    const Vec2 center = rect.Center(), behindHand = Rotated({-side, 0}, -side * amount * 360);
    Mesh firstHalf = Cut(mesh, center, {side, 0});
    if (amount <= 0.5f)
        return Cut(firstHalf, center, behindHand);
    firstHalf.Append(Cut(Cut(mesh, center, {-side, 0}), center, behindHand));
    return firstHalf;
}

void AddTiles(Mesh& mesh, const Sprite& sprite, const Rect& rect, Rgba color) {
    for (float y = rect.min.y; y < rect.max.y; y += sprite.size.y) {
        for (float x = rect.min.x; x < rect.max.x; x += sprite.size.x) {
            // Tiles at the far edges are cut, not squeezed: a sprite 100 wide over 250 gives 100,
            // 100 and 50, the last with half the uv width.
            const Rect tile{{x, y}, glm::min(Vec2(x, y) + sprite.size, rect.max)};
            mesh.AddRect(tile, sprite.uvMin, sprite.UvAt(tile.Size() / sprite.size), color);
        }
    }
}

} // namespace

void Image::SetSprite(SpritePtr sprite) {
    if (sprite == _sprite)
        return;
    // A sprite that comes or goes counts as resized.
    const bool resized = !sprite || !_sprite || sprite->size != _sprite->size;
    _sprite = std::move(sprite);
    SetVerticesDirty();
    if (resized)
        LayoutRebuilder::MarkLayoutForRebuild(GetNode());
}

void Image::SetType(ImageType type) {
    _type = type;
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool on) {
    _preserveAspect = on;
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
    // Compares clamped values, so 1.3 on a full image builds nothing.
    if (std::exchange(_fillAmount, Clamp01(amount)) != Clamp01(amount))
        SetVerticesDirty();
}

void Image::SetNativeSize() {
    if (_sprite)
        GetNode().SetSize(_sprite->size);
}

void Image::Describe(Fields& fields) {
    Graphic::Describe(fields);
    fields("sprite", _sprite)("type", _type)("preserveAspect", _preserveAspect)("borderScale", _borderScale);
    fields("fill", _fill)("fillAmount", _fillAmount);
}

LayoutSize Image::Measure(int axis) {
    // A frame takes whatever size its content asks for.
    const bool isFrame = !_sprite || (_type == ImageType::Sliced && !_sprite->border.IsEmpty());
    return {.preferred = isFrame ? 0 : _sprite->size[axis]};
}

void Image::OnAwake() {
    const Node& node = GetNode();
    // With anchors apart, a zero size delta means that the node fills the space between them, so
    // only equal anchors show that it has no size.
    if (node.SizeDelta() == Vec2(0) && node.AnchorMin() == node.AnchorMax())
        SetNativeSize();
}

void Image::OnPopulateMesh(Mesh& mesh) {
    Rect rect = GetNode().LocalRect();
    if (rect.IsEmpty() || _fillAmount <= 0)
        return;
    if (_sprite && _preserveAspect) {
        // A 50 by 50 sprite in 200 by 100 has the ratios 4 and 2; the smaller one fits it as 100
        // by 100.
        const Vec2 ratio = rect.Size() / _sprite->size;
        rect = Rect::FromCenter(rect.Center(), _sprite->size * std::min(ratio.x, ratio.y));
    }
    if (!_sprite)
        mesh.AddRect(rect, Vec2(0), Vec2(1), VertexColor());
    else if (_type == ImageType::Tiled)
        AddTiles(mesh, *_sprite, rect, VertexColor());
    else if (_type == ImageType::Sliced && !_sprite->border.IsEmpty())
        mesh.AddSliced(*_sprite, rect, VertexColor(), _borderScale);
    else
        mesh.AddSprite(*_sprite, rect, VertexColor());
    if (_fillAmount < 1)
        mesh = Filled(mesh, rect, _fill, _fillAmount);
}

void RawImage::SetTexture(TexturePtr texture) {
    _texture = std::move(texture);
    SetVerticesDirty();
}

void RawImage::SetUvRect(Rect uvRect) {
    _uvRect = uvRect;
    SetVerticesDirty();
}

void RawImage::SetNativeSize() {
    // Counts only the shown part: half the width of a 512 wide texture gives 256.
    if (_texture)
        GetNode().SetSize(Vec2(_texture->Width(), _texture->Height()) * _uvRect.Size());
}

void RawImage::Describe(Fields& fields) {
    Graphic::Describe(fields);
    fields("texture", _texture)("uvMin", _uvRect.min)("uvMax", _uvRect.max);
}

void RawImage::OnPopulateMesh(Mesh& mesh) {
    if (_texture)
        mesh.AddRect(GetNode().LocalRect(), _uvRect.min, _uvRect.max, VertexColor());
}

REGISTER_COMPONENT(Image);
REGISTER_COMPONENT(RawImage);

} // namespace Platform

/*
 * Draws sprites and sprite masks in the world. Draw builds a mesh when it finds none and keeps it
 * for later frames, and setting another sprite or size clears it. Flips, colour, order and
 * material are passed along with each submission, so changing them costs no new mesh.
 */
#include "Platform/Render/Renderer.h"

#include "Platform/Render/Camera.h"

namespace Platform {

REGISTER_COMPONENT(SpriteRenderer);
REGISTER_COMPONENT(SpriteMask);

namespace {

// Places the pivot at the origin: a size of 2 x 1 with the pivot at (0.5, 0) reaches from (-1, 0)
// to (1, 1).
Rect AroundPivot(const Sprite& sprite, Vec2 size) {
    return {-size * sprite.pivot, size * (1.0f - sprite.pivot)};
}

// Turning an axis round while the origin stays mirrors about the pivot, which lies at the origin
// of the mesh.
Affine2 Flipped(const Affine2& transform, bool flipX, bool flipY) {
    return {flipX ? -transform.xAxis : transform.xAxis, flipY ? -transform.yAxis : transform.yAxis, transform.origin};
}

} // namespace

bool Drawable::IsSeenBy(const Camera& camera) const {
    return camera.Sees(GetNode().Layer());
}

void Renderer::SetMaterial(MaterialPtr material) {
    _material = std::move(material);
    // The own copy would otherwise still win over the new material in Style. A reference got from
    // OwnMaterial before this must not be used any more.
    _ownMaterial.reset();
}

Material& Renderer::OwnMaterial() {
    // Copied once, from the default when no material is set. Changes to the copy do not reach
    // other renderers that share the original.
    if (!_ownMaterial)
        _ownMaterial = std::make_shared<Platform::Material>(_material ? *_material : Platform::Material());
    return *_ownMaterial;
}

void Renderer::Describe(Fields& fields) {
    fields("sortingOrder", _sortingOrder)("material", _material)("maskInteraction", _maskInteraction);
}

DrawStyle Renderer::Style(const Texture* texture, Color tint) const {
    return {texture,         _ownMaterial ? _ownMaterial.get() : _material.get(), tint, _sortingOrder, nullptr,
            _maskInteraction};
}

Vec2 SpriteRenderer::Size() const {
    // A set size outlasts a change of sprite; without one the size follows the sprite, and is zero
    // when there is none.
    return _size.value_or(_sprite ? _sprite->size / PixelsPerUnit : Vec2());
}

void SpriteRenderer::SetFlip(bool flipX, bool flipY) {
    _flipX = flipX;
    _flipY = flipY;
}

Rect SpriteRenderer::Bounds() const {
    return BoundsOf(_sprite ? AroundPivot(*_sprite, Size()) : Rect(), Flipped(GetNode().WorldMatrix(), _flipX, _flipY));
}

void SpriteRenderer::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields("sprite", _sprite)("color", _color)("size", _size)("flipX", _flipX)("flipY", _flipY);
}

void SpriteRenderer::Draw(DrawList& list) {
    if (!_sprite)
        return;
    // The tint goes into the style rather than the vertices, which is why SetColor can leave the
    // mesh alone.
    if (_mesh.IsEmpty())
        _mesh.AddSliced(*_sprite, AroundPivot(*_sprite, Size()), {}, 1 / PixelsPerUnit);
    list.Submit(_mesh, Flipped(GetNode().WorldMatrix(), _flipX, _flipY), Style(_sprite->texture.get(), _color));
}

void SpriteRenderer::SetSprite(SpritePtr sprite) {
    _sprite = std::move(sprite);
    _mesh.Clear();
}

void SpriteRenderer::SetSize(Vec2 size) {
    _size = size;
    _mesh.Clear();
}

void SpriteMask::SetSprite(SpritePtr sprite) {
    _sprite = std::move(sprite);
    _mesh.Clear();
}

void SpriteMask::SetRange(int backOrder, int frontOrder) {
    _backOrder = backOrder;
    _frontOrder = frontOrder;
}

bool SpriteMask::ActsAt(Vec2 worldPoint) const {
    // Also keeps the division below from dividing by zero.
    if (!_sprite || _sprite->size.x <= 0 || _sprite->size.y <= 0)
        return false;
    // The point as a fraction of the sprite, from its lower left corner. With the pivot at 0.5, a
    // point half a width to the right of the node gives 0.5 + 0.5 = 1, the right edge.
    const Vec2 local = GetNode().WorldToLocal(worldPoint) * PixelsPerUnit / _sprite->size + _sprite->pivot;
    return _sprite->AlphaAt(local) > 0.5f;
}

void SpriteMask::Describe(Fields& fields) {
    fields("sprite", _sprite)("backOrder", _backOrder)("frontOrder", _frontOrder);
}

void SpriteMask::Draw(DrawList& list) {
    if (!_sprite)
        return;
    // Stretched whole rather than sliced: a mask has the sprite's own size, so its border never
    // needs to keep its shape.
    if (_mesh.IsEmpty())
        _mesh.AddSprite(*_sprite, AroundPivot(*_sprite, _sprite->size / PixelsPerUnit));
    list.SubmitMask(_mesh, GetNode().WorldMatrix(), _sprite->texture.get(), _backOrder, _frontOrder);
}

} // namespace Platform

/*
 * Turns the sprites that a subclass lays out in `Paint` into meshes for a draw list. `Draw` serves
 * nodes outside a canvas and `DrawOnCanvas` those that a canvas draws; both run `Paint` through a
 * painter that fills the renderer's one mesh. The painter moves vertices into the node's design
 * pixels, and the matrix to the world goes along with each submission.
 */
#include "Platform/Animation/EffectRenderer.h"

namespace Platform {

SpritePainter::SpritePainter(DrawList& list, Mesh& scratch, const Affine2& toWorld, const DrawStyle& style)
    : _list(&list), _mesh(&scratch), _toWorld(toWorld), _style(style) {
    _mesh->Clear();
}

void SpritePainter::Add(const Sprite& sprite, const Affine2& place, Vec2 size, Color color, bool additive) {
    // Dropped before the texture check, so an invisible sprite neither splits a batch nor appears
    // in a listing.
    if (color.a <= 0)
        return;
    if (_listing) {
        _listing->push_back({&sprite, place, size, color, additive});
        return;
    }
    // Must come before the style changes, because `Flush` submits the gathered sprites with the
    // texture and blend still held there.
    if (sprite.texture.get() != _style.texture || additive != _additive)
        Flush();
    _style.texture = sprite.texture.get();
    _additive = additive;

    const size_t first = _mesh->vertices.size();
    // A size of 100 by 40 with the pivot (0.5, 0) spans (-50, 0) to (50, 40).
    const Rect rect{-size * sprite.pivot, size * (1.0f - sprite.pivot)};
    if (sprite.border.IsEmpty())
        _mesh->AddSprite(sprite, rect, color);
    else
        _mesh->AddSliced(sprite, rect, color);
    for (Vertex& vertex : std::span(_mesh->vertices).subspan(first))
        vertex.position = place.Apply(vertex.position);
}

void SpritePainter::Flush() {
    if (!_mesh || _mesh->IsEmpty())
        return;
    // A copy, so that going additive leaves the shared material as it is.
    Material material = _style.material ? *_style.material : Material();
    if (_additive)
        material.blend = Blend::Additive;
    DrawStyle style = _style;
    style.material = &material;
    _list->Submit(*_mesh, _toWorld, style);
    _mesh->Clear();
}

bool EffectRenderer::IsUnderCanvas() const {
    return static_cast<bool>(GetComponentInParent<Canvas>());
}

Affine2 EffectRenderer::PixelsToWorld() const {
    return GetNode().WorldMatrix() * Affine2::From({}, 0, Vec2(IsUnderCanvas() ? 1 : 1 / PixelsPerUnit));
}

std::vector<PaintedSprite> EffectRenderer::PaintedSprites() {
    std::vector<PaintedSprite> listing;
    SpritePainter painter(listing);
    Paint(painter);
    return listing;
}

void EffectRenderer::Draw(DrawList& list) {
    if (!IsUnderCanvas())
        PaintWith(list, PixelsToWorld(), Style(nullptr));
}

void EffectRenderer::DrawOnCanvas(DrawList& list, const Affine2& toWorld, DrawStyle style) {
    if (SortingOrder() != 0)
        style.sortingOrder = SortingOrder();
    if (!style.material)
        style.material = Material().get();
    PaintWith(list, toWorld, style);
}

void EffectRenderer::PaintWith(DrawList& list, const Affine2& toWorld, const DrawStyle& style) {
    SpritePainter painter(list, _mesh, toWorld, style);
    Paint(painter);
    // `Add` flushes only when texture or blend changes, so the last batch is still waiting here.
    painter.Flush();
}

} // namespace Platform

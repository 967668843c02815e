#pragma once

#include "Platform/Render/DrawList.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/Component.h"

#include <limits>

namespace Platform {

/// A component that cameras ask for triangles. Enabled drawables on active nodes are asked in hierarchy order, which
/// therefore settles ties in the sorting order. Frames may be stepped without being drawn: nothing but the picture may
/// depend on Draw being called, and Draw must not add, move or destroy nodes.
class Drawable : public Component {
public:
    /// By default, whether the camera's culling mask holds the node's layer.
    virtual bool IsSeenBy(const Camera& camera) const;
    virtual void Draw(DrawList& list) = 0;
};

/// The base of things that are drawn in the world.
class Renderer : public Drawable {
public:
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    Platform::MaskInteraction MaskInteraction() const { return _maskInteraction; }
    void SetMaskInteraction(Platform::MaskInteraction interaction) { _maskInteraction = interaction; }

    MaterialPtr Material() const { return _ownMaterial ? _ownMaterial : _material; }
    void SetMaterial(MaterialPtr material);
    /// This renderer's own copy of its material, made on the first call, to change freely.
    Platform::Material& OwnMaterial();

    /// Fields: sortingOrder, material, maskInteraction.
    void Describe(Fields& fields) override;

protected:
    /// This renderer's order, material and mask interaction, ready for DrawList::Submit.
    DrawStyle Style(const Texture* texture, Color tint = {1, 1, 1, 1}) const;

private:
    int _sortingOrder = 0;
    Platform::MaskInteraction _maskInteraction = Platform::MaskInteraction::None;
    MaterialPtr _material;
    std::shared_ptr<Platform::Material> _ownMaterial;
};

/// A sprite in the world, its pivot on the node, at PixelsPerUnit.
class SpriteRenderer : public Renderer {
public:
    const SpritePtr& Sprite() const { return _sprite; }
    void SetSprite(SpritePtr sprite);

    Platform::Color Color() const { return _color; }
    void SetColor(Platform::Color color) { _color = color; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }

    /// In world units before the node's scale; the sprite's own unless set. A sprite with a border is nine-sliced.
    Vec2 Size() const;
    void SetSize(Vec2 size);

    /// Mirrors about the pivot.
    void SetFlip(bool flipX, bool flipY);
    bool FlipX() const { return _flipX; }
    bool FlipY() const { return _flipY; }

    /// The world rectangle around the sprite.
    Rect Bounds() const;

    /// Fields: sprite, color, size, flipX, flipY, and those of Renderer.
    void Describe(Fields& fields) override;
    void Draw(DrawList& list) override;

private:
    SpritePtr _sprite;
    Platform::Color _color{1, 1, 1, 1};
    std::optional<Vec2> _size;
    bool _flipX = false;
    bool _flipY = false;
    Mesh _mesh;
};

/// Shows or hides renderers that ask for it (see MaskInteraction) where its sprite is more than half opaque.
class SpriteMask : public Drawable {
public:
    const SpritePtr& Sprite() const { return _sprite; }
    void SetSprite(SpritePtr sprite);

    /// The mask acts on sorting orders above `backOrder`, up to and including `frontOrder`; on all unless set.
    void SetRange(int backOrder, int frontOrder);
    int BackOrder() const { return _backOrder; }
    int FrontOrder() const { return _frontOrder; }
    /// It acts at this point of the world: its sprite is more than half opaque there.
    bool ActsAt(Vec2 worldPoint) const;

    /// Fields: sprite, backOrder, frontOrder.
    void Describe(Fields& fields) override;
    void Draw(DrawList& list) override;

private:
    SpritePtr _sprite;
    int _backOrder = std::numeric_limits<int>::min();
    int _frontOrder = std::numeric_limits<int>::max();
    Mesh _mesh;
};

} // namespace Platform

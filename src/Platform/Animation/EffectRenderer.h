#pragma once

#include "Platform/Ui/Canvas.h"

namespace Platform {

/// One sprite as an effect lays it out, as `SpritePainter::Add` takes it.
struct PaintedSprite {
    const Sprite* sprite = nullptr;
    Affine2 place;
    Vec2 size;
    Color color;
    bool additive = false;
};

/// Gathers the sprites of one effect into as few submissions as their textures allow.
class SpritePainter {
public:
    SpritePainter(DrawList& list, Mesh& scratch, const Affine2& toWorld, const DrawStyle& style);
    /// Lists the sprites instead of drawing them.
    explicit SpritePainter(std::vector<PaintedSprite>& listing) : _listing(&listing) {}

    /// The sprite at `size`, its pivot on the origin of `place`; both in design pixels. Later ones cover earlier ones.
    void Add(const Sprite& sprite, const Affine2& place, Vec2 size, Color color, bool additive);
    void Flush();

private:
    DrawList* _list = nullptr;
    Mesh* _mesh = nullptr;
    std::vector<PaintedSprite>* _listing = nullptr;
    Affine2 _toWorld;
    DrawStyle _style;
    bool _additive = false;
};

/// The base of skeletons and particle systems: many sprites, laid out in design pixels. In the world it is drawn like
/// any renderer. Under a canvas the canvas draws it, clipped and faded, and in hierarchy order while its own sorting
/// order is 0.
class EffectRenderer : public Renderer, public ICanvasGuest {
public:
    /// From the design pixels around this node.
    Affine2 PixelsToWorld() const;
    /// What it draws now, back to front, in the design pixels around this node; for checks that judge a look.
    std::vector<PaintedSprite> PaintedSprites();

    void Draw(DrawList& list) override;
    void DrawOnCanvas(DrawList& list, const Affine2& toWorld, DrawStyle style) override;

protected:
    virtual void Paint(SpritePainter& painter) = 0;

private:
    bool IsUnderCanvas() const;
    void PaintWith(DrawList& list, const Affine2& toWorld, const DrawStyle& style);

    Mesh _mesh;
};

} // namespace Platform

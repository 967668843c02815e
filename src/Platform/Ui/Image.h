#pragma once

#include "Platform/Ui/Graphic.h"
#include "Platform/Ui/Layout.h"

namespace Platform {

enum class ImageType {
    Sliced, ///< Nine-sliced if the sprite has a border, else as `Simple`.
    Simple,
    Tiled,
};
ENUM_NAMES(ImageType, Sliced, Simple, Tiled);

/// Which part of an image shows while its fill amount is below 1. The radial ones start at the top.
enum class FillMethod { FromLeft, FromRight, FromBottom, FromTop, Clockwise, CounterClockwise };
ENUM_NAMES(FillMethod, FromLeft, FromRight, FromBottom, FromTop, Clockwise, CounterClockwise);

/// A sprite over the node's rectangle, or plain colour without one. A node that wakes with no size takes the sprite's.
class Image : public Graphic, public ILayoutElement {
public:
    const SpritePtr& Sprite() const { return _sprite; }
    void SetSprite(SpritePtr sprite);

    void SetType(ImageType type);
    /// Fits the sprite inside the rectangle, centred, instead of stretching it.
    void SetPreserveAspect(bool on);

    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);

    /// Gives the node the sprite's size.
    void SetNativeSize();

    /// Fields: sprite, type, preserveAspect, borderScale, fill, fillAmount, and those of `Graphic`.
    void Describe(Fields& fields) override;
    LayoutSize Measure(int axis) override;

protected:
    void OnAwake() override;
    void OnPopulateMesh(Mesh& mesh) override;
    const Texture* MainTexture() const override { return _sprite ? _sprite->texture.get() : nullptr; }

private:
    SpritePtr _sprite;
    ImageType _type = ImageType::Sliced;
    bool _preserveAspect = false;
    float _borderScale = 1;
    FillMethod _fill = FillMethod::FromLeft;
    float _fillAmount = 1;
};

/// A part of a texture over the node's rectangle; nothing without a texture.
class RawImage : public Graphic {
public:
    const TexturePtr& Texture() const { return _texture; }
    void SetTexture(TexturePtr texture);

    Rect UvRect() const { return _uvRect; }
    void SetUvRect(Rect uvRect);

    void SetNativeSize();

    /// Fields: texture, uvMin, uvMax, and those of `Graphic`.
    void Describe(Fields& fields) override;

protected:
    void OnPopulateMesh(Mesh& mesh) override;
    const Platform::Texture* MainTexture() const override { return _texture.get(); }

private:
    TexturePtr _texture;
    Rect _uvRect{Vec2(0), Vec2(1)};
};

} // namespace Platform

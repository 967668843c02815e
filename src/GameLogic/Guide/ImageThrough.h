#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Ui/Image.h"

#include <span>

namespace Platform {
class Camera;
class SpriteRenderer;
} // namespace Platform

namespace GameLogic {

/// A cover that takes every tap but those on its holes. The holes are not drawn, and need a camera to be seen through.
class ImageThrough : public Image {
public:
    // Each adds a hole, once: a node's rectangle, or a sprite's bounds.
    void SetMaskImage(Ref<Node> maskImage);
    void SetMaskSprite(Ref<SpriteRenderer> sprite);
    void SetCheckCamera(Ref<Camera> checkCamera) { _checkCamera = checkCamera; }
    /// Forgets the holes and the camera.
    void ReSet();

    bool IsRaycastLocationValid(Vec2 screen) const override;
    /// By the even-odd rule.
    static bool ContainsPoint(std::span<const Vec2> polyPoints, Vec2 point);

    /// Fields: MaskImages, MaskSprites, CheckCamera, and those of `Image`.
    void Describe(Fields& fields) override;

private:
    std::vector<Ref<Node>> _maskImages;
    std::vector<Ref<SpriteRenderer>> _maskSprites;
    Ref<Camera> _checkCamera;
};

/// Finds the middle of a cut-out.
class HighlightMask : public Component {
public:
    /// The first of equal ones; index -1 when there are no points.
    struct Extreme {
        float value = 0;
        int index = -1;
    };

    /// Of the mask image, in screen pixels.
    Vec2 GetCenterPoint() const;

    static Extreme GetMinX(std::span<const Vec2> points);
    static Extreme GetMaxX(std::span<const Vec2> points);
    static Extreme GetMinY(std::span<const Vec2> points);
    static Extreme GetMaxY(std::span<const Vec2> points);
    /// Of the box around them.
    static Vec2 GetCenterPoint(std::span<const Vec2> points);
    /// Of the closed polygon; for one without area, the middle of its box.
    static Vec2 GetCenterOfGravityPoint(std::span<const Vec2> points);

    /// Field: mask.
    void Describe(Fields& fields) override;

private:
    Ref<Image> _mask;
};

} // namespace GameLogic

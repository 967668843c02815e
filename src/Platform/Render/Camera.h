#pragma once

#include "Platform/Core/Math.h"
#include "Platform/Render/Bitmap.h"
#include "Platform/Scene/Component.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Platform {

/// The screen as the game sees it: design pixels, (0, 0) at the bottom left. It is the smallest screen of the window's
/// shape that holds the design size, and stays the same all run, however the window is resized.
namespace Screen {

inline constexpr Vec2 DesignSize{1080, 1920};

Vec2 Size();
float Width();
float Height();
/// For the host, before anything is laid out. Only the ratio matters.
void SetShape(float width, float height);

} // namespace Screen

/// A set of node layers. In a template: numbers and ranges, as in "0 5 8-22".
struct LayerMask {
    std::uint32_t bits = ~0u;
};

template <>
struct FieldCodec<LayerMask> {
    static void Read(LayerMask& value, std::string_view text, const FieldContext&);
};

/// An orthographic view of the world, centred on its node and turned with it. Each frame the enabled cameras draw in
/// order of depth, each followed by the overlay cameras of its stack. A later camera covers an earlier one whatever the
/// sorting orders.
class Camera : public Component {
public:
    /// The enabled camera on the node named "Main Camera", if any.
    static Ref<Camera> Main();
    /// The enabled cameras, by depth.
    static std::vector<Ref<Camera>> All();

    /// Half the height of the view, in world units. The default shows a phone's sprites at their design size.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }

    /// Bit n is set when nodes on layer n are drawn.
    std::uint32_t CullingMask() const { return _cullingMask.bits; }
    void SetCullingMask(std::uint32_t mask) { _cullingMask.bits = mask; }
    bool Sees(int layer) const { return (_cullingMask.bits >> layer & 1) != 0; }

    int Depth() const { return _depth; }
    void SetDepth(int depth) { _depth = depth; }

    /// What the view is filled with first. None keeps what earlier cameras drew.
    const std::optional<Color>& Background() const { return _background; }
    void SetBackground(std::optional<Color> color) { _background = color; }

    /// An overlay camera draws only as part of another camera's stack, or through Render.
    bool IsOverlay() const { return _overlay; }
    void SetOverlay(bool overlay) { _overlay = overlay; }
    std::vector<Ref<Camera>>& Stack() { return _stack; }

    /// The size of what the camera draws to: the screen's, unless the camera has a target size.
    Vec2 PixelSize() const;
    /// A camera with a target size never draws to the screen, only through Render.
    void SetTargetSize(Vec2 pixels) { _targetSize = pixels; }
    bool DrawsToScreen() const { return _targetSize.x <= 0; }

    /// The width and height of the view in world units.
    Vec2 ViewSize() const;
    /// The world rectangle around the view.
    Rect ViewBounds() const;

    Affine2 WorldToScreenMatrix() const;
    Affine2 ScreenToWorldMatrix() const;
    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 point) const;

    /// Draws the view now, off screen at PixelSize, and reads it back. None in a run without graphics.
    std::optional<Bitmap> Render();

    /// Fields: size, cullingMask, depth, background, overlay, stack, targetSize.
    void Describe(Fields& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _orthographicSize = 9.6f;
    LayerMask _cullingMask;
    int _depth = 0;
    std::optional<Color> _background;
    bool _overlay = false;
    Vec2 _targetSize;
    std::vector<Ref<Camera>> _stack;
};

} // namespace Platform

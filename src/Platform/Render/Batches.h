#pragma once

#include "Platform/Render/Bitmap.h"
#include "Platform/Render/Material.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// What a draw list hands to the graphics card. All places are in the camera's pixels.

namespace Platform {

class Texture;

/// What a thing does where a sprite mask that covers its sorting order lies.
enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };
ENUM_NAMES(MaskInteraction, None, VisibleInsideMask, VisibleOutsideMask);

struct PixelBox {
    float left = 0, bottom = 0, right = 0, top = 0;

    bool Overlaps(const PixelBox& other) const {
        return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
    }
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

/// A clip shape as the shader takes it.
struct ShapeState {
    const Texture* texture = nullptr;
    std::array<float, 6> fromPixels{}; ///< a 3 x 2 matrix, by columns, onto the shape's unit square
    std::array<float, 4> border{};     ///< left, bottom, right and top, as parts of that square
    std::array<float, 4> uvOuter{};    ///< the sprite, bottom left and top right
    std::array<float, 4> uvInner{};    ///< its middle slice
    bool inverted = false;

    friend bool operator==(const ShapeState&, const ShapeState&) = default;
};

/// Everything that cannot change within a draw call.
struct DrawState {
    const Texture* texture = nullptr;
    bool repeat = false;
    Shading shading = Shading::Plain;
    std::array<float, 4> shadingValues{}; ///< saturation, contrast and brightness; or glow reach and strength
    Rgba glowColor;
    std::optional<PixelBox> clip;
    std::array<float, 2> softness{};
    std::optional<ShapeState> shape;
    MaskInteraction maskInteraction = MaskInteraction::None;

    friend bool operator==(const DrawState&, const DrawState&) = default;
};

struct BatchVertex {
    float x, y, u, v;
    Rgba color; ///< alpha multiplied in; additive light has colour but no alpha
    float grow, blur;
};

struct DrawCall {
    enum class Role {
        Paint,
        BeginMask, ///< forgets the masks so far, then adds to the mask
        AddToMask,
    };

    Role role = Role::Paint;
    DrawState state;
    std::size_t firstIndex = 0;
    std::size_t indexCount = 0;
};

struct Batches {
    Vec2 pixelSize;
    std::vector<BatchVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawCall> calls;
    std::optional<Color> background;
};

} // namespace Platform

#pragma once

#include "Platform/Core/Math.h"
#include "Platform/Render/Bitmap.h"
#include "Platform/Scene/Fields.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

/// Design pixels in one world unit.
inline constexpr float PixelsPerUnit = 100.0f;

/// A picture that meshes can sample: u runs from left to right, v from bottom to top. A texture needs no graphics
/// context; its pixels are fetched and sent to the graphics card when it is first drawn.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    enum class Kind {
        Picture, ///< a picture of its own, which can repeat
        Atlas,   ///< many sprites side by side
        Glyphs,  ///< the distance fields of the fonts
        Stream,  ///< replaced whole as often as each frame (StreamTexture)
        Target,  ///< drawn into by the graphics card (RenderTarget)
    };

    /// How many ever smaller copies are kept for drawing a texture small.
    static constexpr int Halvings = 3;

    /// Only ever made through std::make_shared.
    Texture(int width, int height, Kind kind, std::function<Bitmap()> load);

    static std::shared_ptr<const Texture> FromBitmap(Bitmap bitmap);

    /// What the graphics card is sent for a picture: its pixels with their alpha multiplied in, then each smaller copy;
    /// and the box of texture coordinates in which they are all opaque, if any.
    struct Copies {
        std::vector<Bitmap> levels;
        std::optional<std::array<float, 4>> opaqueCore;
    };
    /// A picture made at run time with those copies made ahead, on any thread, so that the frame that first draws it
    /// only sends them (`GpuTextures::PreparePicture`).
    static std::shared_ptr<const Texture> FromBitmap(Bitmap bitmap, Copies copies);
    /// Those copies, once: the first filling takes them, and one after the card has let the texture go makes them anew.
    /// Main thread only.
    std::optional<Copies> TakeCopies() const { return std::exchange(_copies, std::nullopt); }

    int Width() const { return _width; }
    int Height() const { return _height; }
    Kind Content() const { return _kind; }
    /// Fetches the pixels anew, which may mean decoding files.
    Bitmap Pixels() const { return _load(); }

private:
    int _width;
    int _height;
    Kind _kind;
    std::function<Bitmap()> _load;
    mutable std::optional<Copies> _copies;
};

using TexturePtr = std::shared_ptr<const Texture>;

/// The widths of a nine-slice frame, in pixels.
struct SliceBorder {
    float left = 0, top = 0, right = 0, bottom = 0;

    bool IsEmpty() const { return left + top + right + bottom <= 0; }
    /// `unitsPerPixel`, or as much less as makes the border fit into `size`.
    float ScaleToFit(Vec2 size, float unitsPerPixel) const;
};

/// A rectangle of a texture with what is needed to place it. Immutable; share it through SpritePtr.
struct Sprite {
    std::string name; ///< "atlas/name"; empty when made at run time
    TexturePtr texture;
    Vec2 uvMin{0, 0}; ///< bottom left
    Vec2 uvMax{1, 1}; ///< top right
    Vec2 size;        ///< in design pixels
    Vec2 pivot{0.5f, 0.5f};
    SliceBorder border;

    /// A sprite over the whole of a texture, such as a snapshot read from a file.
    static std::shared_ptr<const Sprite> FromTexture(TexturePtr whole);

    /// The name without its atlas.
    std::string_view ShortName() const;
    /// The texture coordinate of a point of the sprite, (0, 0) being its bottom left and (1, 1) its top right corner.
    Vec2 UvAt(Vec2 point) const {
        return {uvMin.x + (uvMax.x - uvMin.x) * point.x, uvMin.y + (uvMax.y - uvMin.y) * point.y};
    }
    /// The sprite's own pixels; decoded on the first call and kept.
    const Bitmap& Pixels() const;
    /// The opacity (0..1) at a point given as for UvAt; 0 outside the sprite. For hit tests.
    float AlphaAt(Vec2 point) const;

private:
    mutable std::optional<Bitmap> _pixels;
};

using SpritePtr = std::shared_ptr<const Sprite>;

/// The sprites of the assets, by "atlas/name". Looking one up decodes nothing and is cheap.
namespace Sprites {

/// Empty when there is no such sprite.
SpritePtr Find(std::string_view name);
SpritePtr Find(std::string_view atlas, std::string_view name);
/// Throws when there is no such sprite.
SpritePtr Get(std::string_view name);
/// All sprites of an atlas, ordered by name; empty when there is no such atlas.
std::vector<SpritePtr> InAtlas(std::string_view atlas);
/// A sprite's picture as a texture of its own, for raw images and scrolling. Throws like Get.
TexturePtr LooseTexture(std::string_view name);

} // namespace Sprites

/// "atlas/name", or the empty text for none.
template <>
struct FieldCodec<SpritePtr> {
    static void Read(SpritePtr& value, std::string_view text, const FieldContext&);
};

/// A sprite's name, for its loose texture.
template <>
struct FieldCodec<TexturePtr> {
    static void Read(TexturePtr& value, std::string_view text, const FieldContext&);
};

} // namespace Platform

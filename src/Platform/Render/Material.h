#pragma once

#include "Platform/Core/Math.h"
#include "Platform/Scene/Fields.h"

#include <memory>
#include <optional>
#include <string_view>

namespace Platform {

enum class Shading {
    Plain,  ///< texture times colour
    Adjust, ///< then saturation, contrast and brightness; grey is saturation 0
    Glow,   ///< a halo in glowColor around whatever is neither black nor clear in the texture
};
ENUM_NAMES(Shading, Plain, Adjust, Glow);

enum class Blend {
    Alpha,
    Additive, ///< batches with Alpha
};
ENUM_NAMES(Blend, Alpha, Additive);

/// How a mesh is shaded. No material means the default one. Equal materials batch, shared or not.
struct Material {
    Shading shading = Shading::Plain;
    Blend blend = Blend::Alpha;

    float saturation = 1;
    float contrast = 1;
    float brightness = 1;

    Color glowColor{1, 1, 1, 1};
    float glowSize = 1.5f; ///< the halo reaches ten texels for each unit
    float glowStrength = 0.5f;

    /// Added to every texture coordinate. Only a loose texture repeats.
    Vec2 textureOffset;
    /// Hides everything outside this world rectangle.
    std::optional<Rect> clipRect;

    void Describe(Fields& fields);

    /// The shared material of the asset Data/Materials/<name>.xml, such as "Additive". Throws when it is missing or
    /// faulty.
    static std::shared_ptr<const Material> Load(std::string_view name);
};

using MaterialPtr = std::shared_ptr<const Material>;

/// A material's name, or the empty text for the default.
template <>
struct FieldCodec<MaterialPtr> {
    static void Read(MaterialPtr& value, std::string_view text, const FieldContext&);
};

} // namespace Platform

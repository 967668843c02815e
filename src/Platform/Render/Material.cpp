/*
 * Lists the fields of a material that an asset can set, and turns a material's name into the
 * shared material loaded from that asset.
 */
#include "Platform/Render/Material.h"

#include "Platform/Resource/Assets.h"

namespace Platform {

// `clipRect` is not among the fields, so it is set in code only.
void Material::Describe(Fields& fields) {
    fields("shading", shading)("blend", blend)("textureOffset", textureOffset);
    fields("saturation", saturation)("contrast", contrast)("brightness", brightness);
    fields("glowColor", glowColor)("glowSize", glowSize)("glowStrength", glowStrength);
}

MaterialPtr Material::Load(std::string_view name) {
    return Assets::Cached<Material>(name, [name] {
        const auto material = std::make_shared<Material>();
        Fields::Of(*material).Read(DataNode::Load(fmt::format("Materials/{}", name)));
        return material;
    });
}

void FieldCodec<MaterialPtr>::Read(MaterialPtr& value, std::string_view text, const FieldContext&) {
    value = text.empty() ? nullptr : Material::Load(text);
}

} // namespace Platform

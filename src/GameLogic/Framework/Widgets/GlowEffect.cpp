/*
 * Makes a halo from a padded copy of the image's bitmap, put on a node of its own and drawn with
 * the glow shading. `GenerateGlowObject` builds the node and its picture and ends in
 * `UpdateEffect`, which gives it the material; `ForceGenerate` clears the old node first. All
 * three go by `_glowObject`: while it is empty there is no halo to update, and while it is set
 * none is built.
 */
#include "GameLogic/Framework/Widgets/GlowEffect.h"

#include "Platform/Ui/Image.h"

namespace GameLogic {
namespace {

constexpr float BorderPixelsPerUnit = 10;

/// The picture in the middle of a black ground, which is what the glow shading takes for nothing.
Bitmap Padded(const Bitmap& picture, int border) {
    // `border` is the room of both sides together: with 50, a picture 100 wide gives 150, and
    // starts at 75 - 50 = 25.
    const int width = picture.Width() + border, height = picture.Height() + border;
    const int left = width / 2 - picture.Width() / 2, bottom = height / 2 - picture.Height() / 2;
    Bitmap padded(width, height);
    padded.Paste(picture, left, border - bottom);
    for (Rgba& pixel : padded.Pixels()) {
        if (pixel.a == 0)
            pixel = Rgba(0, 0, 0);
    }
    return padded;
}

} // namespace

void GlowEffect::GenerateGlowObject() {
    const Ref<Image> source = GetComponent<Image>();
    if (_glowObject || !source || !source->Sprite())
        return;
    const Bitmap& picture = source->Sprite()->Pixels();
    const int border = std::max(static_cast<int>(glowRange * BorderPixelsPerUnit), 0);
    const Vec2 pixels(picture.Width(), picture.Height());

    const Node& node = GetNode();
    _glowObject = Node::Create(node.Name() + "_GlowEffect", node.Parent());
    _glowObject->SetAsFirstSibling();
    _glowObject->SetLayer(node.Layer());
    _glowObject->SetAnchors(node.AnchorMin(), node.AnchorMax());
    // Grows the border by the scale at which the image shows its picture, so that the two line up:
    // 100 pixels shown 200 wide, with a border of 50, give 150 * 200 / 100 = 300.
    _glowObject->SetSize(glm::floor((pixels + Vec2(border)) * node.Size() / pixels));
    _glowObject->SetLocalPosition(node.LocalPosition() + node.LocalRect().Center());

    const Ref<Image> halo = _glowObject->AddComponent<Image>();
    halo->SetSprite(Sprite::FromTexture(Texture::FromBitmap(Padded(picture, border))));
    halo->SetRaycastTarget(false);
    UpdateEffect();
}

void GlowEffect::ForceGenerate() {
    // Must be gone at once, since `GenerateGlowObject` returns early while `_glowObject` is set.
    if (_glowObject)
        _glowObject->DestroyImmediate();
    GenerateGlowObject();
}

void GlowEffect::UpdateEffect() {
    if (!_glowObject)
        return;
    _glowObject->GetComponent<Image>()->SetMaterial(std::make_shared<Material>(Material{
        .shading = Shading::Glow, .glowColor = glowColor, .glowSize = glowSize, .glowStrength = glowStrength}));
    _glowObject->SetLocalScale(1);
}

void GlowEffect::Describe(Fields& fields) {
    fields("glowRange", glowRange)("glowSize", glowSize)("glowStrength", glowStrength)("glowColor", glowColor);
    fields("autoGeneral", autoGeneral);
}

void GlowEffect::OnStart() {
    if (autoGeneral)
        GenerateGlowObject();
}

REGISTER_COMPONENT(GlowEffect);

} // namespace GameLogic

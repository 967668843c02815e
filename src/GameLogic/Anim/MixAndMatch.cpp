/*
 * Dresses a skeleton in loose textures by filling one custom skin with attachments modelled on a
 * template skin. Apply runs the sequence: Wear puts each pair on or takes it off, the virtual
 * hooks run on either side of an optional repack into one atlas, and the skeleton then receives
 * the skin and a reset pose. The custom skin outlives the call, so later calls build on it. The
 * two derived components differ in atlas size, hooks and how much of the pose they reset.
 */
#include "GameLogic/Anim/MixAndMatch.h"

#include "GameBase/NodeExtension.h"
#include "GameLogic/Anim/SkeletonWrappers.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Animation/SkinAtlas.h"
#include "Platform/Core/Log.h"
#include "Platform/Render/Camera.h"

namespace GameLogic {

void MixTexturePair::Describe(Fields& fields) {
    fields("accType", accType)("slot", slot)("key", key)("tex", tex)("size", size);
}

// The flag stops a second Apply from copying the texture again. A new texture has to come in
// through SetTex with `decompressed` false, because assigning `tex` directly leaves the flag of
// the old one.
const TexturePtr& MixTexturePair::GetTexDecompressed() {
    if (tex && !_decompressed)
        SetTex(NodeExtension::Decompress(*tex), true);
    return tex;
}

void MixTexturePair::SetTex(TexturePtr t, bool decompressed) {
    tex = std::move(t);
    _decompressed = decompressed;
}

void MixAndMatch::Describe(Fields& fields) {
    fields("Pairs", Pairs)("repack", repack);
}

void MixAndMatch::Wear(MixTexturePair& pair, const SkeletonData& data) {
    const int slot = data.FindSlot(pair.slot);
    // Tested before the texture is asked for, since a pair without one counts as a request to
    // undress.
    if (!pair.IsValid())
        return _customSkin->RemoveAttachment(slot, pair.key);
    const SpritePtr sprite = Sprite::FromTexture(pair.GetTexDecompressed());
    if (const auto attachment = GenerateAttachmentFromEquipAsset(data, sprite, slot, _templateSkin, pair.key))
        _customSkin->SetAttachment(slot, pair.key, *attachment);
    else
        Log::Error("请检查Idle配置文件：{},{},{}", pair.slot, EnumName(pair.accType), pair.key);
}

void MixAndMatch::Apply() {
    const auto animation = GetComponent<SkeletonAnimation>();
    Skeleton& skeleton = animation->GetSkeleton();
    if (!_customSkin)
        _customSkin = std::make_shared<Skin>("custom skin");
    for (MixTexturePair& pair : Pairs)
        Wear(pair, skeleton.Data());

    if (repack) {
        BeforeRepack(skeleton.Data());
        // The skeleton wears the packed skin, while `_customSkin` remains the one that the next
        // call adds to.
        const RepackedSkin packed = RepackSkin(*_customSkin, "repacked skin", MaxAtlasSize());
        _runtimeAtlas = packed.atlas;
        skeleton.SetSkin(packed.skin);
        AfterRepack();
    } else {
        skeleton.SetSkin(_customSkin);
    }
    // The slots are reset in both branches, which is also what brings the alpha written by
    // BeforeRepack into this skeleton. Only the first branch gives up the current pose of the
    // bones.
    if (ResetsBones())
        skeleton.SetToSetupPose();
    else
        skeleton.SetSlotsToSetupPose();
    animation->Advance(0);
}

void MixAndMatchAnimation::Describe(Fields& fields) {
    MixAndMatch::Describe(fields);
    fields("templateAttachmentsSkin", _templateSkin);
}

void MixAndMatchAnimation::AfterRepack() {
    if (RuntimeAtlas())
        NodeExtension::Save2File(*RuntimeAtlas(), "");
}

void MixAndMatchGraphic::Describe(Fields& fields) {
    MixAndMatch::Describe(fields);
    fields("baseSkinName", _templateSkin);
}

// The pointer leads into `Pairs`, so it must not be kept across a change to that vector.
MixTexturePair* MixAndMatchGraphic::GetPairByKey(std::string_view key) {
    const auto found = std::ranges::find(Pairs, key, &MixTexturePair::key);
    return found == Pairs.end() ? nullptr : &*found;
}

MixTexturePair* MixAndMatchGraphic::GetPairByAccType(AccessoryType t) {
    const auto found = std::ranges::find(Pairs, t, &MixTexturePair::accType);
    return found == Pairs.end() ? nullptr : &*found;
}

int MixAndMatchGraphic::MaxAtlasSize() const {
    return Screen::Height() < 1600 ? 1024 : 2048;
}

// Must run before Apply resets the slots, because it edits the setup pose that they are reset to.
// A valid pair sets the alpha to 1, whatever was authored, and if two pairs name the same slot the
// later one decides.
void MixAndMatchGraphic::BeforeRepack(SkeletonData& data) {
    for (const MixTexturePair& pair : Pairs) {
        if (const int slot = data.FindSlot(pair.slot); slot >= 0)
            data.setup.slots[slot].color.a = pair.IsValid() ? 1 : 0;
    }
}

// Blends the four source texels around each target pixel. Going from 4 to 8 wide, the stride is
// 0.5, so column 3 reads at 1.5 and mixes texels 1 and 2 equally. Fractions of the new size are
// cut off.
TexturePtr MixAndMatchGraphic::ScaleTexture2D(const Texture& source, float newWidth, float newHeight) {
    const Bitmap from = source.Pixels();
    Bitmap to(static_cast<int>(newWidth), static_cast<int>(newHeight));
    const Vec2 last(from.Width() - 1, from.Height() - 1);
    const Vec2 stride = Vec2(from.Width(), from.Height()) / Vec2(to.Width(), to.Height());
    const auto texel = [&](Vec2 at) {
        // Keeps the right and lower neighbours inside the picture: in that example column 7 reads
        // at 3.5, and its neighbour at 4.5 is held at texel 3.
        at = glm::min(at, last);
        return from.At(static_cast<int>(at.x), static_cast<int>(at.y)).ToColor();
    };
    for (int row = 0; row < to.Height(); ++row) {
        for (int column = 0; column < to.Width(); ++column) {
            const Vec2 at = Vec2(column, row) * stride, blend = glm::fract(at);
            const Color upper = Lerp(texel(at), texel(at + Vec2(1, 0)), blend.x);
            const Color lower = Lerp(texel(at + Vec2(0, 1)), texel(at + Vec2(1, 1)), blend.x);
            to.At(column, row) = Lerp(upper, lower, blend.y);
        }
    }
    return Texture::FromBitmap(std::move(to));
}

REGISTER_COMPONENT(MixAndMatchAnimation);
REGISTER_COMPONENT(MixAndMatchGraphic);

} // namespace GameLogic

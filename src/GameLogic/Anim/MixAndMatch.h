#pragma once

#include "GameBase/Namespaces.h"
#include "GameProto/GenConfig/Enums.h"
#include "Platform/Animation/SkeletonData.h"
#include "Platform/Scene/Component.h"

namespace GameLogic {

/// A loose texture for the attachment `key` of a slot. A pair that is not valid takes that attachment away.
struct MixTexturePair {
    AccessoryType accType = AccessoryType::None;
    std::string slot;
    std::string key = "gun";
    TexturePtr tex;
    /// Carried for the owner.
    Vec2 size{0};

    bool IsValid() const { return !slot.empty() && !key.empty() && tex; }
    /// From the first call on, `tex` is a copy whose pixels are in main memory.
    const TexturePtr& GetTexDecompressed();
    void SetTex(TexturePtr t, bool decompressed);
    void Dispose() { tex = nullptr; }

    void Describe(Fields& fields);

private:
    bool _decompressed = false;
};

/// Dresses the skeleton of its node in loose textures, each placed like the attachment of a template skin.
class MixAndMatch : public Component {
public:
    std::vector<MixTexturePair> Pairs;
    /// Whether all the textures are packed into one.
    bool repack = true;

    /// A pair that the template skin has no attachment for is logged and skipped. What an earlier call put on stays
    /// until a pair takes it away.
    void Apply();

    /// Of the last repack.
    const TexturePtr& RuntimeAtlas() const { return _runtimeAtlas; }

    /// Fields: Pairs, repack.
    void Describe(Fields& fields) override;

protected:
    std::string _templateSkin = "base";

private:
    virtual int MaxAtlasSize() const { return 2048; }
    virtual void BeforeRepack(SkeletonData& data) {}
    virtual void AfterRepack() {}
    virtual bool ResetsBones() const { return false; }

    void Wear(MixTexturePair& pair, const SkeletonData& data);

    SkinPtr _customSkin;
    TexturePtr _runtimeAtlas;
};

/// For a skeleton in the scene. Each atlas is also saved, for developers to look at.
class MixAndMatchAnimation : public MixAndMatch {
public:
    /// Fields: templateAttachmentsSkin, and those of the base.
    void Describe(Fields& fields) override;

private:
    void AfterRepack() override;
};

/// For a skeleton under a canvas. A repack hides the slots whose pairs are not valid, in every skeleton of that data.
class MixAndMatchGraphic : public MixAndMatch {
public:
    /// The first that fits, or null.
    MixTexturePair* GetPairByKey(std::string_view key);
    MixTexturePair* GetPairByAccType(AccessoryType t);

    /// A smoothly resized copy.
    static TexturePtr ScaleTexture2D(const Texture& source, float newWidth, float newHeight);

    /// Fields: baseSkinName, and those of the base.
    void Describe(Fields& fields) override;

private:
    int MaxAtlasSize() const override;
    void BeforeRepack(SkeletonData& data) override;
    bool ResetsBones() const override { return true; }
};

} // namespace GameLogic

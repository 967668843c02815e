#pragma once

#include "GameLogic/Dressing/Beauty/BeautyConfig.h"

namespace Platform {
class ParticleSystem;
class Skeleton;
class SkeletonAnimation;
class Skin;
} // namespace Platform

namespace GameLogic {

/// Dresses a hand in the skeleton's own skins: a hand, with a set of nails laid over it.
class NailArtSkeletonManager : public Component {
public:
    /// The nails go into the hand skin of the skeleton's data, and stay there for later uses of that skin until other
    /// nails replace them.
    void UpdateSkin(const std::string& nailSkin, const std::string& handSkin);
    void PlayNailArtAnimation(const std::string& animationName);
    /// Starts the graphic afresh: setup pose, nothing playing, the hand last applied.
    void InitializeGraphic();

    const std::string& NailSkin() const { return _nailSkin; }
    const std::string& HandSkin() const { return _handSkin; }

    /// Field: skeletonGraphic.
    void Describe(Fields& fields) override;

private:
    Ref<Platform::SkeletonAnimation> _skeletonGraphic;
    std::shared_ptr<Platform::Skin> _characterSkin;
    std::string _nailSkin;
    std::string _handSkin;
};

struct NailArtDialogData {
    std::function<void()> ConfirmBlock;
    const BeautyAccessoryConfig* data = nullptr;
};

/// The panel of the character's dressing screen on which nails are chosen: a hand that shows each set, and a confirm
/// that admires them for a while before it reports.
class NailArtDialog : public Component {
public:
    static constexpr auto DefaultNails = "nail9-1";
    static constexpr auto DefaultHand = "Hand";

    NailArtDialogData data;

    void OnInit();
    void RefreshUI();
    void SetRenderVisible(bool visible);
    void ClickCollectionCell(const BeautyAccessoryConfig& config);
    void OnClickConfirm();
    void CloseView();

    /// Fields: Container, SkeletonManager, NailStart, NailEnd, bottomAccRootObj; the method OnClickConfirm.
    void Describe(Fields& fields) override;

private:
    Task<> AutoClose();

    Ref<Node> _container;
    Ref<NailArtSkeletonManager> _skeletonManager;
    Ref<Platform::ParticleSystem> _nailStart;
    Ref<Platform::ParticleSystem> _nailEnd;
    Ref<Node> _bottomAccRootObj;
};

} // namespace GameLogic

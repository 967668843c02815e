/*
 * Shows nail sets on an animated hand and, after a confirm, lets the player admire the choice
 * before reporting it. The owner fills `data` and then calls OnInit, which dresses the hand
 * through NailArtSkeletonManager and plays the opening animation. Clicks on cells only redress the
 * hand. A confirm hides the bottom bar and starts AutoClose, which ends in CloseView, where the
 * callback runs.
 */
#include "GameLogic/Dressing/Beauty/NailArtDialog.h"

#include "GameLogic/Framework/Forms/UGuiForm.h"
#include "Platform/Animation/ParticleSystem.h"
#include "Platform/Animation/Skeleton.h"
#include "Platform/Animation/SkeletonAnimation.h"

namespace GameLogic {
namespace {

// Together with the sparkle's second, the callback comes about 5 seconds after the confirm.
constexpr float AdmireSeconds = 4;
constexpr float SparkleSeconds = 1;

} // namespace

void NailArtSkeletonManager::Describe(Fields& fields) {
    fields("skeletonGraphic", _skeletonGraphic);
}

// The names are stored even when the hand skin does not exist; in that case the skeleton keeps
// what it wears and InitializeGraphic has no skin to put back.
void NailArtSkeletonManager::UpdateSkin(const std::string& nailSkin, const std::string& handSkin) {
    _nailSkin = nailSkin;
    _handSkin = handSkin;
    const SkeletonDataPtr& skeletonData = _skeletonGraphic->Data();
    _characterSkin = skeletonData ? skeletonData->FindSkin(handSkin) : nullptr;
    if (!_characterSkin)
        return;
    // With an empty or unknown nail name nothing is laid over the hand, so it shows whatever nails
    // its skin already holds.
    if (!nailSkin.empty())
        if (const SkinPtr nails = skeletonData->FindSkin("nail/" + nailSkin))
            _characterSkin->AddSkin(*nails);
    Skeleton& skeleton = _skeletonGraphic->GetSkeleton();
    skeleton.SetSkin(_characterSkin);
    // Comes after SetSkin so that the slots take their attachments from the skin as it is now,
    // with the new nails in it.
    skeleton.SetToSetupPose();
}

void NailArtSkeletonManager::InitializeGraphic() {
    _skeletonGraphic->Initialize();
    // The hand chosen stays on, with the nails laid into it.
    if (_characterSkin) {
        Skeleton& skeleton = _skeletonGraphic->GetSkeleton();
        skeleton.SetSkin(_characterSkin);
        skeleton.SetToSetupPose();
    }
}

void NailArtSkeletonManager::PlayNailArtAnimation(const std::string& animationName) {
    _skeletonGraphic->Play(animationName, false);
}

REGISTER_COMPONENT(NailArtSkeletonManager);

void NailArtDialog::Describe(Fields& fields) {
    fields("Container", _container)("SkeletonManager", _skeletonManager)("NailStart", _nailStart);
    fields("NailEnd", _nailEnd)("bottomAccRootObj", _bottomAccRootObj);
    fields.Method("OnClickConfirm", this, &NailArtDialog::OnClickConfirm);
}

void NailArtDialog::OnInit() {
    RefreshUI();
    // Follows RefreshUI because InitializeGraphic leaves nothing playing; an animation started
    // earlier would be lost.
    _skeletonManager->PlayNailArtAnimation("start");
}

void NailArtDialog::RefreshUI() {
    _bottomAccRootObj->SetActive(true);
    const bool hasAccessory = data.data != nullptr;
    // Accessory 1203 gives "1203", which UpdateSkin looks up as "nail/1203". Without an accessory
    // the defaults are worn.
    const std::string nails = hasAccessory ? std::to_string(data.data->AccessoryId) : DefaultNails;
    const std::string hand = hasAccessory ? data.data->HandId : DefaultHand;
    _skeletonManager->UpdateSkin(nails, hand);
    SetRenderVisible(true);
    _skeletonManager->InitializeGraphic();
}

void NailArtDialog::SetRenderVisible(bool visible) {
    GetNode().SetActive(visible);
}

// Leaves `data` alone, so a later RefreshUI returns to the accessory the panel was opened with.
void NailArtDialog::ClickCollectionCell(const BeautyAccessoryConfig& config) {
    _skeletonManager->UpdateSkin(std::to_string(config.AccessoryId), config.HandId);
    _nailStart->Play();
}

void NailArtDialog::OnClickConfirm() {
    // The screen's close ends the admiring, so that a confirm never reaches a closed screen.
    Coroutine::Start(UGuiForm::OpeningOf(*this), AutoClose());
    _nailStart->Stop();
    _nailStart->Clear();
    _bottomAccRootObj->SetActive(false);
    _skeletonManager->PlayNailArtAnimation("animation");
}

Task<> NailArtDialog::AutoClose() {
    co_await Delay(AdmireSeconds);
    _nailEnd->Play();
    co_await Delay(SparkleSeconds);
    CloseView();
}

void NailArtDialog::CloseView() {
    // The callback is optional, and it runs while the panel is still active.
    if (data.ConfirmBlock)
        data.ConfirmBlock();
    SetRenderVisible(false);
    _skeletonManager->PlayNailArtAnimation("animation");
}

REGISTER_COMPONENT(NailArtDialog);

} // namespace GameLogic

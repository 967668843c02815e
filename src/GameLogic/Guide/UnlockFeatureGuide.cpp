/*
 * Looks up the target by the path in the user data, lays the light and the finger over it, and
 * hands the light to the image as its mask. The form closes at once if there is no target or home
 * is not in front. Timer, pulse and jab are tied to this opening.
 */
#include "GameLogic/Guide/UnlockFeatureGuide.h"

#include "GameLogic/Anim/SkeletonWrappers.h"
#include "GameLogic/Camera/CameraHelper.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Guide/ImageThrough.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Manager/SceneTransition.h"
#include "GameProto/GenConfig/TbGameFunc.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Tween/Tweens.h"

namespace GameLogic {

void UnlockFeatureGuide::Describe(Fields& fields) {
    UGuiForm::Describe(fields);
    fields("finger", _finger)("fingerSkeleton", _fingerSkeleton)("imageThrough", _imageThrough);
    fields("area", _area)("delayClose", _delayClose);
    fields.Method("OnClickCover", this, &UnlockFeatureGuide::OnClickCover);
}

void UnlockFeatureGuide::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    const auto* data = DataAs<Data>(userData);
    const Ref<Node> target = data && !data->targetPath.empty() ? Scene::Find(data->targetPath) : nullptr;
    // A tap that came just before it may have put a dialog over home, or left for a level: then there is nothing here
    // to point at.
    if (!target || SceneTransition::Instance().InTransition() || UiMgr::HasFormInFrontOfMainUI(this))
        return Close(true);
    _area->SetPosition(target->Position());
    _finger->SetPosition(target->Position());

    // The hand reaches in from the middle of the screen.
    const DRGameFunc* row = GameFuncMgr::GetData(data->gameFuncType);
    // A missing row counts as not Left. `abs` drops the sign that an earlier opening left: an x
    // scale of -1.2 becomes 1.2 for a Left entry and stays -1.2 for the others.
    const float side = row && row->Position == EGameFuncPos::Left ? 1 : -1;
    _finger->SetLocalScale({side * std::abs(_finger->LocalScale().x), _finger->LocalScale().y});
    _fingerSkeleton->Play(true);

    _imageThrough->SetMaskImage(_area);
    _imageThrough->SetCheckCamera(CameraHelper::GetCamera_2D(GetNode()));
    if (data->gameFuncType != EGameFuncType::FashionPass)
        Timer::After(Opening(), _delayClose, [this] { Close(true); });
}

void UnlockFeatureGuide::OnClickCover() {
    constexpr float Punch = 0.3f, PunchSeconds = 0.4f;
    _pulse.Kill();
    // A second tap within the 0.4 seconds finds the light partly swollen. Without the kill and the
    // reset, the new punch would start from that size and settle there instead of at 1.
    _area->SetLocalScale(1);
    _pulse = Tweens::PunchScale(_area, Punch, PunchSeconds).SetOwner(Opening());
    _beckoning.Play(_finger, GuidePointer::HandReach(), Opening());
}

void UnlockFeatureGuide::OnClose(bool isShutdown, const UserData& userData) {
    UGuiForm::OnClose(isShutdown, userData);
    _beckoning.Stop();
    _imageThrough->ReSet();
    _fingerSkeleton->ClearAnim();
}

REGISTER_COMPONENT(UnlockFeatureGuide);

} // namespace GameLogic

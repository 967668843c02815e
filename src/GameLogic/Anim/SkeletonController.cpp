/*
 * Steers a skeletal fly effect and ends it. Aim converts the target from screen to local space and
 * places the path's end and middle, with a bend function choosing the detour. Removal comes from
 * the skeleton's completion signal or from the timer of StopAfter, whichever is first. Separate
 * components answer the hit event inside the animation and fill in the icon that the effect
 * carries.
 */
#include "GameLogic/Anim/SkeletonController.h"

#include "GameLogic/Camera/CameraHelper.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/GenConfig/TbLevelAdvance.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Ui/Image.h"

namespace GameLogic {
namespace {

/// How far the middle of a path may leave its place.
float Sway(Vec2 start, Vec2 end) {
    // A fifth of the distance, capped at 2: a way of 5 may sway by 1, and one of 10 or more by 2.
    return std::min(0.2f * glm::distance(start, end), 2.0f);
}

Vec2 BendAside(Vec2 start, Vec2 end) {
    const float sway = Sway(start, end);
    return SkeletonController::CalcControlPos(start, end, Random::Cosmetic().Range(-sway, sway));
}

// From (0, 0) to (0, 5) the middle lands at (0, -1), on the far side of the start.
Vec2 BendBack(Vec2 start, Vec2 end) {
    return start + Sway(start, end) * Normalized(start - end);
}

void ShowIcon(Ref<Image> image, const SpritePtr& icon) {
    if (!image)
        return;
    image->GetNode().SetActive(icon != nullptr);
    image->SetSprite(icon);
}

} // namespace

void SkeletonController::Play(Vec2 endScreenPos, bool isUseCurve) {
    Aim(endScreenPos, isUseCurve ? BendAside : nullptr);
}

void SkeletonController::PlayRetreatAnim(Vec2 endScreenPos) {
    Aim(endScreenPos, BendBack);
}

// The end is computed in the space of its parent and then compared with the start's local
// position, so the path nodes need to share one parent space. Without a bend, or without a start
// node, the middle is half of the end's position, measured from that space's origin.
void SkeletonController::Aim(Vec2 endScreenPos, Vec2 (*bend)(Vec2, Vec2)) {
    const Ref<Node> endNode = GetNode().FindDescendant(PathEnd);
    if (!endNode)
        return Log::Error("找不到骨骼!");
    const Vec2 end = CameraHelper::ScreenToLocal_2D(*endNode->Parent(), endScreenPos);
    endNode->SetLocalPosition(end);
    const Ref<Node> start = GetNode().FindDescendant(PathStart);
    if (const Ref<Node> middle = GetNode().FindDescendant(PathMiddle))
        middle->SetLocalPosition(bend && start ? bend(start->LocalPosition(), end) : end * 0.5f);
}

// The extra factor `way.x` makes the perpendicular point up whichever way the path runs: both (4,
// 0) and (-4, 0) give (0, 16) before normalizing. From (0, 0) to (4, 0) with an offset of 1 the
// result is (2, 1).
Vec2 SkeletonController::CalcControlPos(Vec2 startPos, Vec2 endPos, float offset) {
    const Vec2 way = endPos - startPos;
    return (startPos + endPos) * 0.5f + Normalized(Vec2(-way.y, way.x) * way.x) * offset;
}

void SkeletonController::StopAfter(float duration) {
    if (duration <= 0)
        return;
    // A new duration replaces the countdown that is running; otherwise the shorter of the two
    // would win.
    _stop.Cancel();
    _stop = Timer::After(this, duration, [this] { Remove(); });
}

void SkeletonController::SetScale(float s) {
    if (s > 0)
        GetNode().SetLocalScale(s);
}

// Measures the clip that is on track 0 now, so choose the clip first. A clip of 2 seconds
// stretched to 4 gets a pace of 0.5, and the animators below share it to stay in step with the
// skeleton.
void SkeletonController::StretchTo(float seconds) {
    const auto skeleton = GetComponentInChildren<SkeletonAnimation>();
    const TrackEntry* playing = skeleton ? skeleton->State().GetCurrent(0) : nullptr;
    if (!playing || seconds <= 0)
        return;
    const float pace = playing->animation->duration / seconds;
    skeleton->SetTimeScale(pace);
    for (const Ref<Animator>& animator : GetComponentsInChildren<Animator>())
        animator->SetSpeed(pace);
}

void SkeletonController::PlayAnim(const std::string& skin, std::string_view anim, bool loop) {
    const auto skeleton = GetComponentInChildren<SkeletonAnimation>();
    if (!skeleton)
        return;
    if (!skin.empty())
        skeleton->SetInitialSkin(skin);
    if (!anim.empty())
        skeleton->State().SetAnimation(0, anim, loop);
}

// What counts is the skeleton's starting loop setting at this moment, not the `loop` passed to
// PlayAnim later.
void SkeletonController::Init() {
    const auto skeleton = GetComponentInChildren<SkeletonAnimation>();
    if (skeleton && !skeleton->StartingLoop())
        skeleton->State().Complete.Connect(this, [this](const TrackEntry&) { Remove(); });
}

void SkeletonEventHandler::Describe(Fields& fields) {
    fields("Sound", _sound);
}

void SkeletonEventHandler::OnAwake() {
    if (const auto skeleton = GetComponentInChildren<SkeletonAnimation>()) {
        skeleton->State().Event.Connect(this, [this](const TrackEntry&, const std::string& event) {
            if (event == "HitTarget")
                HitTarget();
        });
    }
}

// The action is looked up at the moment of the hit, so it may be set after waking. It is not
// cleared, and runs again if the event comes again.
void SkeletonEventHandler::HitTarget() {
    if (!_sound.empty())
        SoundHelper::PlaySound(_sound);
    if (_onHitTarget)
        _onHitTarget();
}

void UIMainBagFlyItem::Describe(Fields& fields) {
    fields("iconImage", _iconImage);
}

void UIMainBagFlyItem::SetDataProvider(int goodsId) {
    ShowIcon(_iconImage, ResourceHelper::LoadGoodsIconSprite(goodsId));
}

void UIMainBagFlyItem::SetFeatureUnlock(int level) {
    // A level without a row yields a null icon, which hides the image instead of leaving the
    // previous picture.
    const DRLevelAdvance* row = TableConfigHelper::GetAdvanceConfigByLevel(level);
    ShowIcon(_iconImage, row ? ResourceHelper::LoadScrewFeatureUnlock(row->Icon) : nullptr);
}

REGISTER_COMPONENT(SkeletonController);
REGISTER_COMPONENT(SkeletonEventHandler);
REGISTER_COMPONENT(UIMainBagFlyItem);

} // namespace GameLogic

/*
 * Holds small plot components that mostly react to one tap, timer or event. Two are scenes: one
 * ends on a button, the other lends the screen to a painting level through an event and ends after
 * the closing animation. The others scale a node after a delay, swap a skip button for a
 * confirmation and back, or fly a light to an entry of another panel. Timers and callbacks can
 * fire long after they were set up, so repeated starts cancel the older timer and callbacks handed
 * to other systems test their reference first.
 */
#include "GameLogic/Plot/Common/SimplePlots.h"

#include "GameLogic/Anim/AnimManager.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameMain/Constant.h"
#include "GameProto/GenConfig/TbGameFunc.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/TapRun.h"

namespace GameLogic {
namespace {

constexpr float AnimationMix = 0.3f;
constexpr float LightFlySeconds = 2;

// False when the path is empty, its node is not in the scene, there is no animation manager, or
// the manager does not start the flight. Without a target or a manager, `done` is never called.
bool FlyLight(Node& from, const std::string& path, std::function<void()> done) {
    const Ref<Node> target = path.empty() ? nullptr : Scene::Find(path);
    const Ref<AnimManager> anim = AnimManager::Instance();
    return target && anim && anim->PlayUnLockFuncFly(from, target, LightFlySeconds, 0, false, std::move(done));
}

} // namespace

float PlayPlotAnimation(const Node& root, const std::string& name, bool loop, PoseTaker taker) {
    if (name.empty())
        return 0;
    for (const Ref<SkeletonAnimation>& skeleton : root.GetComponentsInChildren<SkeletonAnimation>()) {
        const SkeletonClip* clip = skeleton->Data() ? skeleton->Data()->FindAnimation(name) : nullptr;
        // First settles on the first skeleton even when it lacks the animation; FirstWithIt goes
        // on to the next one.
        if (!clip && taker == PoseTaker::First)
            return 0;
        if (!clip)
            continue;
        skeleton->State().SetAnimation(0, name, loop).mixDuration = AnimationMix;
        return clip->duration;
    }
    return 0;
}

// CommonPlot

void CommonPlot::Describe(Fields& fields) {
    PlotSceneBase::Describe(fields);
    fields("manualContinue", _manualContinue);
}

void CommonPlot::OnStart() {
    if (_manualContinue)
        _manualContinue->onClick.Connect(this, &CommonPlot::FinishPlotScene);
}

// EmptyPlot

void EmptyPlot::OnOpen() {
    Init();
    // The receiver keeps these callbacks and may call them after this scene has gone, so each one
    // tests its reference before using it.
    GameEvent::Send(
        Events::ScrewPaintMiniEvent, 0,
        [self = Ref<EmptyPlot>(this)] {
            if (self)
                self->PaintMiniStartEvent();
        },
        [self = Ref<EmptyPlot>(this)](const std::string& animName, bool isLoop, bool toNext) {
            if (self)
                self->PaintMiniEndEvent(animName, isLoop, toNext);
        });
}

void EmptyPlot::PaintMiniStartEvent() {
    // A finish still pending from the painting before would otherwise close the scene during the
    // new one.
    _finish.Cancel();
    if (_manualContinue)
        _manualContinue->SetInteractable(false);
}

void EmptyPlot::PaintMiniEndEvent(const std::string& animName, bool isLoop, bool toNext) {
    // An empty or unknown name gives a delay of 0, so the scene ends without waiting for a pose.
    // For a looped animation the delay is the length of one pass. Without `toNext` only the pose
    // changes and the scene stays open.
    const float delay = PlayPlotAnimation(GetNode(), animName, isLoop, PoseTaker::First);
    if (toNext)
        _finish = Timer::After(this, delay, [this] { PaintMiniFinishEvent(); });
}

void EmptyPlot::PaintMiniFinishEvent() {
    FinishPlotScene();
    if (_manualContinue)
        _manualContinue->SetInteractable(true);
}

// PlotCloseUp

void PlotCloseUp::Describe(Fields& fields) {
    fields("Delay", _delay)("Scale", _scale)("Duration", _duration);
}

void PlotCloseUp::OnStart() {
    Timer::After(this, _delay, [this] { Tweens::Scale(Ref<Node>(GetNode()), _scale, _duration); });
}

// OpeningPlotTL

void OpeningPlotTL::Describe(Fields& fields) {
    fields("m_SkipButton", _skipButton)("m_SkipConfirm", _skipConfirm);
    fields.Method("OnClickSkip", this, &OpeningPlotTL::OnClickSkip);
}

void OpeningPlotTL::Recover() {
    _offerConfirm.Stop();
    // The confirmation may time out before the coroutine has switched its button on again, so the
    // button is put back to normal here.
    SetConfirmTakesTaps(true);
    if (_skipButton)
        _skipButton->SetActive(true);
    if (_skipConfirm)
        _skipConfirm->SetActive(false);
}

void OpeningPlotTL::OnClickSkip() {
    if (_skipButton)
        _skipButton->SetActive(false);
    if (_skipConfirm)
        _skipConfirm->SetActive(true);
    SetConfirmTakesTaps(false);
    _offerConfirm = Coroutine::Start(this, OfferConfirmOnceRested());
    // OnClickSkip can also be called by name. Called again after 2 s, it must hide the
    // confirmation at 5 s, not at the 3 s of the first countdown.
    _recover.Cancel();
    _recover = Timer::After(this, ConfirmSeconds, [this] { Recover(); });
}

Task<> OpeningPlotTL::OfferConfirmOnceRested() {
    co_await TapRun::UntilOver(ConfirmStandSeconds);
    SetConfirmTakesTaps(true);
}

void OpeningPlotTL::SetConfirmTakesTaps(bool takes) {
    if (const Ref<Button> button = _skipConfirm ? _skipConfirm->GetComponent<Button>() : nullptr) {
        button->SetInteractable(takes);
        button->SetSignsRefusedTaps(!takes);
    }
}

// The lights

void FlyLightToFuncEntry::Describe(Fields& fields) {
    fields("funcType", _funcType);
}

std::string FlyLightToFuncEntry::EntryPath(EGameFuncType funcType) {
    const DRGameFunc* row = GameFuncMgr::GetData(funcType);
    if (!row)
        return {};
    const std::string_view name = EnumName(funcType);
    // Right is tested first, so the Task entry goes to the left only when its row does not say
    // Right; it does so for every other position too. The last part of the path is the
    // enumerator's name, which the entry's node has to bear.
    if (row->Position == EGameFuncPos::Right)
        return fmt::format("UIMainFunc/Panel/RightContent/{}", name);
    if (row->Position == EGameFuncPos::Left || row->Id == EGameFuncType::Task)
        return fmt::format("UIMainFunc/Panel/LeftContent/{}", name);
    return {};
}

void FlyLightToFuncEntry::OnPointerClick(const PointerEvent&) {
    // The exchange sets the flag and returns its old value, so the first tap passes and later ones
    // stop here. Nothing in this class clears the flag.
    if (std::exchange(_isPlayingEff, true))
        return;
    FlyLight(GetNode(), EntryPath(_funcType), [] {});
}

void FlyLightToRegionTask::OnPointerClick(const PointerEvent&) {
    if (_isPlayingEff)
        return;
    const Ref<FlyLightToRegionTask> self = this;
    // The flag takes the result of the start: when no light gets off it stays false, and the next
    // tap tries again. Otherwise the end of the flight clears it, if this component still exists.
    _isPlayingEff = FlyLight(GetNode(), TargetPath, [self] {
        if (self)
            self->_isPlayingEff = false;
    });
}

REGISTER_COMPONENT(CommonPlot);
REGISTER_COMPONENT(EmptyPlot);
REGISTER_COMPONENT(PlotCloseUp);
REGISTER_COMPONENT(OpeningPlotTL);
REGISTER_COMPONENT(FlyLightToFuncEntry);
REGISTER_COMPONENT(FlyLightToRegionTask);

} // namespace GameLogic

/*
 * Presents one guide step on an overlay above the game. A step passes through fixed stages: a wait
 * under an input cover, its spoken lines, and then the pointing, where the target is lifted above
 * the shade and a pointer is put on it. Timers and button handlers are tied to `_step`, so
 * cancelling that ends whatever the step still had pending. The lifted node belongs to another
 * form, so its canvas settings are remembered and put back before the next step. The overlay does
 * not choose the next step: taps and skips are handed to NewUserGuideManager.
 */
#include "GameLogic/Guide/NewUserGuideMask.h"

#include "GameBase/NodeExtension.h"
#include "GameLogic/Guide/GuideDialogueViews.h"
#include "GameLogic/Guide/GuidePointer.h"
#include "GameLogic/Guide/NewUserGuideManager.h"
#include "GameLogic/SDK/RemoteConfigManager.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameMain/Constant.h"
#include "Platform/Core/Log.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/EventSystem.h"
#include "Platform/Ui/Image.h"

namespace GameLogic {
namespace {

/// Sorting orders above the guide canvas's.
enum Lift { ParticleLift = 1, TargetLift, BoxLift, PointerLift, NextLift };

// On a guide canvas of order 100 the target gets 102, the boxes 103, the pointer 104 and the next
// button 105, which therefore takes taps before the target does.
void Raise(Ref<Node> node, Lift lift) {
    NodeExtension::HighLight(node, true, NewUserGuideManager::Instance().CanvasSortingOrder() + lift, true, true);
}

// An empty path means that the step names no node, so it gives none instead of starting a search.
Ref<Node> FindUnder(Ref<Node> root, std::string_view path) {
    return path.empty() ? Ref<Node>() : NodeExtension::FindAnyIncludeUnActive(root, path);
}

} // namespace

REGISTER_COMPONENT(NewUserGuideMask);

void NewUserGuideMask::Describe(Fields& fields) {
    fields("countDownSkipTime", _countDownSkipTime)("countDownAutoClick", _countDownAutoClick);
    fields("guideMonologue", _guideMonologue)("bg", _bg)("btnSkip", _btnSkip)("btnNext", _btnNext);
    fields("pointerPrefab", _pointerPrefab)("leftDialogue", _leftDialogue)("rightDialogue", _rightDialogue);
    fields("leftBox", _leftBox)("rightBox", _rightBox)("waitMask", _waitMask);
    fields.Method("SkipGuide", this, &NewUserGuideMask::SkipGuide).Method("Beckon", this, &NewUserGuideMask::Beckon);
}

void NewUserGuideMask::Init() {
    GetNode().Stretch();
    // The prefab serves as a template and stays hidden; PointAt activates its clones.
    _pointerPrefab->GetNode().SetActive(false);
    Close();
}

void NewUserGuideMask::Open(const NewUserStepData& data) {
    // Kept as a copy, because the timers and handlers of the step read it later.
    _args = data;
    // Must come before the wait below is tied to `_step`, since it cancels `_step`.
    HideContent();
    // A step that comes by itself as a finger is down waits for its release, which clicks what the finger pressed:
    // nothing of the overlay, its wait cover either, may take that release.
    if (!EventSystem::IsHandlingInput() && EventSystem::IsTapOnItsWay())
        _waitMask->SetActive(false);
    EventSystem::AfterTapOnItsWay(_step, [this] { ShowStep(); });
}

void NewUserGuideMask::ShowStep() {
    // Puts back the cover that Open may have taken away for the release of a finger.
    _waitMask->SetActive(true);
    GetNode().SetActive(true);
    if (_args.waitTimeToInGuide > 0)
        Timer::After(_step, _args.waitTimeToInGuide, [this] { ShowContent(); });
    else
        ShowContent();
}

void NewUserGuideMask::Refresh(const NewUserStepData& data) {
    // The old target has to be lowered first: lifting the new one overwrites what was remembered
    // about it.
    Clear();
    Open(data);
}

// Undoes the lifting but leaves the wait cover on, so input stays blocked between two steps.
void NewUserGuideMask::Clear() {
    LowerTarget();
    NodeExtension::RemoveHighLight(_leftBox->GetNode());
    NodeExtension::RemoveHighLight(_rightBox->GetNode());
    NodeExtension::RemoveHighLight(_btnNext->GetNode());
    HideContent();
}

void NewUserGuideMask::Close() {
    Clear();
    // Has to follow Clear, which switches the cover on.
    _waitMask->SetActive(false);
    GetNode().SetActive(false);
}

void NewUserGuideMask::HideContent() {
    _step.Cancel();
    _canAutoClickButton = {};
    _guideMonologue->KillTween();
    _guideMonologue->GetNode().SetActive(false);
    _bg->GetNode().SetActive(false);
    _btnSkip->GetNode().SetActive(false);
    _btnNext->GetNode().SetActive(false);
    HideBoxes();
    _waitMask->SetActive(true);
}

void NewUserGuideMask::HideBoxes() {
    for (const Ref<GuideDialogueBox>& box : {_leftDialogue, _rightDialogue, _leftBox, _rightBox})
        box->GetNode().SetActive(false);
}

// The spoken lines

void NewUserGuideMask::ShowContent() {
    // A step without lines goes straight to pointing.
    if (_args.plotDialogues.empty())
        return ShowGuide();
    // The wait cover stays beneath the lines: the monologue leaves the screen a moment before it reports its end.
    if (_args.useGuideMonologue)
        return _guideMonologue->Show({_args.plotDialogues, [this] { ShowGuide(); }});

    _bg->GetNode().SetActive(true);
    _btnNext->GetNode().SetActive(true);
    // With 2 lines, the first tap shows index 1 and the second reaches index 2, where ShowPlot
    // goes on to ShowGuide.
    _btnNext->onClick.Connect(_step, [this] {
        SoundHelper::PlayIconClick();
        ++_indexPlotDialogue;
        ShowPlot();
    });
    _indexPlotDialogue = 0;
    ShowPlot();
}

void NewUserGuideMask::ShowPlot() {
    HideBoxes();
    if (_indexPlotDialogue >= _args.plotDialogues.size())
        return ShowGuide();
    const GuideDialogue& line = _args.plotDialogues[_indexPlotDialogue];
    (line.mirror ? _rightDialogue : _leftDialogue)->SetData(line);
}

// Pointing

void NewUserGuideMask::ShowGuide() {
    if (NewUserGuideManager::Instance().InGuide(NewUserGuideType::Must))
        GameEvent::Send(Events::TaskPanelShowAnim);
    // Input is let through from here on; the shade, if the step wants one, is a separate node.
    _waitMask->SetActive(false);
    _bg->GetNode().SetActive(_args.needGuideMaskBg);
    if (_args.guideDialogue.HasLine())
        (_args.guideDialogue.mirror ? _rightBox : _leftBox)->SetData(_args.guideDialogue);

    if (_args.skipEnable || RemoteConfigManager::Instance().IsShowGuideSkipBtn())
        Timer::After(_step, _countDownSkipTime, [this] { _btnSkip->GetNode().SetActive(true); });
    Timer::After(_step, _countDownAutoClick, [this] { AutoClickButton(); });

    const Ref<Node> root = _args.GetSearchRoot();
    const Ref<Node> target = FindUnder(root, _args.uiTargetName);
    // The pointed node is searched under the same root, not under the target, and not at all when
    // the target is missing.
    const Ref<Node> pointed = target ? FindUnder(root, _args.pointerUITargetName) : Ref<Node>();
    if (target)
        HighLightUI(target);
    if (pointed)
        PointAt(pointed);

    // Nobody can press what is not there, and the shade takes every other tap.
    const bool waitsForClick = _args.endCondition.trigger == TriggerMoment::UIClick;
    // A step that names just a target and ends on PageOnClose is not stuck when the target is
    // missing, as its end can still come. The same step ending on UIClick is, and so is one whose
    // named pointer node is not found.
    const bool isStuck = !pointed && (!_args.pointerUITargetName.empty() || (waitsForClick && !_args.IsTargetEmpty()));
    if (isStuck) {
        Log::Error("Guide step {} finds no \"{}\" with \"{}\" in {}", _args.stepId, _args.uiTargetName,
                   _args.pointerUITargetName, _args.uiRoot);
    }
    // Drops the handler that turned the spoken lines; left in place, a tap would run ShowGuide
    // again.
    _btnNext->onClick.Disconnect(_step);
    _btnNext->GetNode().SetActive(_args.closeByClickAnyWhere || isStuck);
    if (_btnNext->GetNode().ActiveSelf()) {
        // Until the wait is over a tap merely draws attention to the pointer or box; then
        // AllowClickAnyWhere swaps the handler.
        _btnNext->onClick.Connect(_step, [this] { Beckon(); });
        Timer::After(_step, _args.waitTimeToClickAnyWhere, [this] { AllowClickAnyWhere(); });
    }
}

// The pointer answers if it is visible and able to; otherwise the first visible box is punched.
void NewUserGuideMask::Beckon() {
    constexpr float Punch = 0.3f, PunchSeconds = 0.4f;
    if (_pointer && _pointer->GetNode().ActiveSelf() && _pointer->Beckon(_step))
        return;
    Ref<Node> sign;
    for (const Ref<GuideDialogueBox>& box : {_leftBox, _rightBox}) {
        if (!sign && box->GetNode().ActiveSelf())
            sign = box->GetNode();
    }
    if (!sign)
        return;
    // The resting scale is read only when no punch is running. Quick taps would otherwise take a
    // scale in mid-swing for the resting one, and the box would drift in size.
    if (!_beckoning.IsActive())
        _beckonScale = sign->LocalScale();
    _beckoning.Kill();
    sign->SetLocalScale(_beckonScale);
    // The strength follows the resting scale: 0.3 at scale 1, 0.6 at scale 2.
    _beckoning = Tweens::PunchScale(sign, Punch * _beckonScale.x, PunchSeconds).SetOwner(_step);
}

void NewUserGuideMask::HighLightUI(Ref<Node> target) {
    _transTarget = target;
    // Read before Raise, which changes the sorting of the node.
    if (const Ref<Canvas> own = target->GetComponent<Canvas>()) {
        _targetCanvas = OwnCanvas{own->SortingOrder(), own->OverrideSorting(),
                                  static_cast<bool>(target->GetComponent<GraphicRaycaster>())};
    }
    target->SetActive(true);
    // The target's particles go one above the guide canvas, and one below the target itself.
    target->GetOrAddComponent<ParticleUIOrderLayer>()->ResetLightOrderLayer(
        NewUserGuideManager::Instance().CanvasSortingOrder() + ParticleLift);
    Raise(target, TargetLift);
    Raise(_leftBox->GetNode(), BoxLift);
    Raise(_rightBox->GetNode(), BoxLift);
    Raise(_btnNext->GetNode(), NextLift);
}

void NewUserGuideMask::PointAt(Ref<Node> pointed) {
    // Set even when the pointer is hidden, so the automatic click works without a visible pointer.
    _canAutoClickButton = pointed;
    if (_args.endCondition.trigger == TriggerMoment::UIClick) {
        _clickSender = UIClickSender::CreatSender(*pointed, {}, {});
        // The sender removes itself after a click. It may be gone by then, as LowerTarget destroys
        // it too when the click ends the step.
        _clickSender->SetOnClick([sender = _clickSender] {
            if (sender)
                sender->DestroyImmediate();
        });
    }

    // The clone becomes a child of the pointed node, so it moves with it.
    const Ref<Node> node = _pointerPrefab->GetNode().Clone(pointed);
    // A hidden clone still exists; Beckon tests for that and turns to the box.
    node->SetActive(_args.enabledShowPointer);
    _pointer = node->GetComponent<GuidePointer>();
    _pointer->RestPointer();
    _pointer->ClickWorldPosition(pointed->Position(), _args.pointerType);
    _pointer->SetOffset(_args.pointerOffsetX, _args.pointerOffsetY);
    _pointer->SetSize(_args.pointerSize);
    Raise(node, PointerLift);
}

/// Leaves the form as it was found. All goes at once, as the next step may lift the same node in this frame.
void NewUserGuideMask::LowerTarget() {
    if (_pointer)
        _pointer->GetNode().DestroyImmediate();
    if (_clickSender)
        _clickSender->DestroyImmediate();

    // Both are emptied as they are read, so a second call, such as Close after Clear, finds
    // nothing to undo.
    const Ref<Node> target = std::exchange(_transTarget, {});
    const std::optional<OwnCanvas> before = std::exchange(_targetCanvas, std::nullopt);
    if (!target)
        return;
    NodeExtension::DestroyComponentImmediate<ParticleUIOrderLayer>(target);
    const Ref<Canvas> canvas = target->GetComponent<Canvas>();
    // A node without a canvas of its own loses the whole highlight. One that had a canvas keeps it
    // and gets its old order back, and loses the raycaster only if it came without one.
    if (!before || !canvas)
        return NodeExtension::RemoveHighLight(target);
    canvas->SetSortingOrder(before->order);
    canvas->SetOverrideSorting(before->overrideSorting);
    if (!before->hadRaycaster)
        NodeExtension::DestroyComponentImmediate<GraphicRaycaster>(target);
}

void NewUserGuideMask::AllowClickAnyWhere() {
    _btnNext->onClick.Disconnect(_step);
    // The id is captured by value, so a tap names the step it was meant for, and CloseStepById
    // ignores it once another is current.
    _btnNext->onClick.Connect(_step, [stepId = _args.stepId] {
        SoundHelper::PlayIconClick();
        NewUserGuideManager::Instance().CloseStepById(stepId);
    });
}

void NewUserGuideMask::AutoClickButton() {
    // Without a pointed node, or after it has gone, nothing is clicked.
    if (_canAutoClickButton && _args.autoButtonClick)
        EventSystem::ExecuteClick(*_canAutoClickButton);
}

// Does not close the overlay itself: SkipCurrentGuide does so through SetCurrent.
void NewUserGuideMask::SkipGuide() {
    SoundHelper::PlayIconClick();
    NewUserGuideManager::Instance().SkipCurrentGuide();
}

} // namespace GameLogic

/*
 * Leads the player through four steps, moved on by game events and a continue button. Taps on the
 * queued screws bring the finger from one to the next, and the last of them opens step 2. There a
 * rope's arrival offers the button, whose press lets the order paint, and the completed order
 * opens step 3. `_stepIndex` decides which events still count, and the one `_sequence` is shared
 * by all tips. Whatever is lifted above the covers has to be lowered again, also when the guide is
 * destroyed early.
 */
#include "GameLogic/Screw/Guide/ScrewGuideFirst.h"

#include "GameBase/NodeExtension.h"
#include "GameLogic/Camera/CameraHelper.h"
#include "GameLogic/Framework/UIExtension/UIDepth.h"
#include "GameLogic/Guide/ImageThrough.h"
#include "GameLogic/Screw/LevelDirector.h"
#include "GameLogic/Screw/Rope/RopeManager.h"
#include "GameLogic/Screw/Rope/RopeOrder.h"
#include "GameLogic/Screw/Rope/RopeTempOrder.h"
#include "GameLogic/Screw/ScrewLevel.h"
#include "GameLogic/Screw/UI/ScrewSceneUI.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameMain/Constant.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Render/Camera.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

// Showing or folding a tip takes two such phases, 0.4 seconds in all.
constexpr float TipPhaseSeconds = 0.2f;
// The gap to the order at rest is 1000, like the default of `_addLayerValue`, but a change to that
// field does not move it.
constexpr int RopeOrderLifted = 3200;
constexpr int RopeOrderAtRest = 2200;

Vec2 CenterOf(const Node& node) {
    return node.WorldRect().Center();
}

/// Whether a step's cover keeps the taps from the board, whatever graphic it takes them with.
void SetTakesTaps(Node& cover, bool takes) {
    for (const Ref<Graphic>& graphic : cover.GetComponents<Graphic>())
        graphic->SetRaycastTarget(takes);
}

} // namespace

REGISTER_COMPONENT(ScrewGuideFirst);

void ScrewGuideFirst::Describe(Fields& fields) {
    ScrewGuideBase::Describe(fields);
    fields("finger", _finger)("btnNext", _btnNext)("imageThrough1", _imageThrough1)("mask2", _mask2)("area3", _area3);
    fields("step1", _steps[0])("step2", _steps[1])("step3", _steps[2])("step4", _steps[3]);
    fields("tips1", _tips1)("tips2", _tips2)("tips3", _tips3)("tips4", _tips4);
    fields("addLayerValue", _addLayerValue)("screwColor", _screwColor);
    fields("tipMinWidth", _tipMinWidth)("tipMaxWidth", _tipMaxWidth);
    fields.Method("Beckon", this, &ScrewGuideFirst::Beckon);
}

void ScrewGuideFirst::OnAwake() {
    GetNode().Stretch();
    _finger->SetActive(false);
    _btnNext->GetNode().SetActive(false);
    for (const Ref<Node>& step : _steps)
        step->SetActive(false);

    _scene = ScrewSceneManager::Instance();
    _scene->SetScrewSceneListener(this);
    GameEvent::AddEventListener(Events::GuideClickScrewEvent, this, &ScrewGuideFirst::CheckGuideItem);
    GameEvent::AddEventListener(Events::GuideRopeToOrderEvent, this, &ScrewGuideFirst::OnGuideRopeToOrder);
    GameEvent::AddEventListener(Events::GuideCompleteOrderEvent, this, &ScrewGuideFirst::InStep3);
    // Leaving the level ends the guide at whatever step it is, and so does a finish that the
    // server accepts; a reply with an error leaves it standing.
    GameEvent::AddEventListener(Events::ScrewExitLevelEvent, this, [this](const Action&) { GetNode().Destroy(); });
    NetworkManager::AddEvent(CMD_ScrewLevelFinish, this, [this](const S2C_ScrewLevelFinish& reply) {
        if (reply.errcode() == 0)
            GetNode().Destroy();
    });
}

void ScrewGuideFirst::OnStart() {
    InStep1();
}

void ScrewGuideFirst::OnDestroy() {
    ScrewGuideBase::OnDestroy();
    // Past step 2 there is nothing to undo here, because `InStep2` has cleared the listener and
    // lowered the boards. Index 0 is not exempt: a guide that never entered a step still sends the
    // start of painting.
    if (!_scene || _stepIndex > 2)
        return;
    // It goes early, and the level must be playable without it.
    _scene->SetScrewSceneListener({});
    LiftBoards(false);
    LetOrderPaint();
}

void ScrewGuideFirst::EnterStep(int step) {
    // Steps count from 1 and `_steps` from 0: entering step 2 records step 1 as finished and hides
    // `_steps[0]`. At index 0 there is no step to close.
    if (_stepIndex > 0) {
        RecordGuideFinish(_stepIndex);
        _steps[_stepIndex - 1]->SetActive(false);
    }
    _stepIndex = step;
    _steps[step - 1]->SetActive(true);
    // The closing tip is no lesson.
    if (step < std::ssize(_steps))
        RecordGuideShow(step);
}

// Step 1: tap the screws

void ScrewGuideFirst::InStep1() {
    const Ref<ScrewLevel> level = _scene->Director()->CurrentLevel();
    if (const Ref<Node> layer = level ? level->GetNode().Find("Layers/Layer1") : Ref<Node>()) {
        const ScrewList screws = layer->GetComponent<ScrewLayer>()->GetRemainScrews();
        _guideItems.assign(screws.begin(), screws.end());
    }
    // A player who has cleared that board already needs no lesson.
    if (_guideItems.empty())
        return GetNode().Destroy();

    EnterStep(1);
    _tips1->SetPosition(CenterOf(*_scene->SceneUI()->BottomArea()));
    ShowTips(_tips1);
    PointAtNextScrew();
    _imageThrough1->SetCheckCamera(_scene->ScrewCamera());
    _imageThrough1->SetMaskSprite(level->EditorBackground());

    // Must come before `LiftOrder`, which lifts this order. If several have the colour the last
    // one counts; if none has, only the ropes are lifted.
    for (const Ref<RopeOrder>& order : _scene->Ropes()->Orders()) {
        if (order && order->Color() == _screwColor)
            _curRopeOrder = order;
    }
    LiftBoards(true);
    LiftOrder(true);
}

void ScrewGuideFirst::PointAtNextScrew() {
    // Needs a queue that is not empty, which both callers check first. The screw leaves the queue
    // here, so an empty queue means that the last one is being pointed at.
    _curGuideItem = _guideItems.front();
    _guideItems.pop_front();
    _beckoning.Stop();
    // The screw lies in the world of the screw camera and the finger in the UI, so the position
    // goes through screen coordinates into the space of the finger's parent.
    const Vec2 onScreen = _scene->ScrewCamera()->WorldToScreen(_curGuideItem->GetNode().Position());
    _finger->SetLocalPosition(CameraHelper::ScreenToLocal_2D(*_finger->Parent(), onScreen));
    _finger->SetActive(true);
}

void ScrewGuideFirst::CheckGuideItem(ScrewItem& item) {
    // Other screws do not advance the lesson. With three screws, the first two right taps move the
    // finger on and the third ends the step; after that the current item is empty and no screw
    // matches.
    if (_curGuideItem != Ref<ScrewItem>(item))
        return;
    if (!_guideItems.empty())
        return PointAtNextScrew();
    _curGuideItem = {};
    _beckoning.Stop();
    _finger->SetActive(false);
    HideTips(_tips1, [this] { InStep2(); });
}

void ScrewGuideFirst::Beckon() {
    // The finger is hidden once the last screw is tapped, and a jab would then have nothing to
    // move.
    if (_finger->ActiveInHierarchy())
        _beckoning.Play(_finger, GuidePointer::HandReach(), this);
}

// Step 2: a full order paints

void ScrewGuideFirst::InStep2() {
    EnterStep(2);
    _scene->SetScrewSceneListener({});
    _mask2->SetActive(true);
    // Only the boards go down. The order stays lifted from step 1 until `LetOrderPaint`.
    LiftBoards(false);
    LiftPicture(true);
    _tips2->SetPosition(CenterOf(_scene->Ropes()->TempOrder()->GetNode()));
    SetTakesTaps(*_mask2, true);
    // As with the holding row's tip: a screw tapped while the tip folds counts.
    ShowTips(_tips2, [this] {
        // The cover lets taps through at the press, while painting starts only when the tip has
        // folded.
        OnContinue(
            _tips2, [this] { LetOrderPaint(); }, [this] { SetTakesTaps(*_mask2, false); });
    });
}

void ScrewGuideFirst::OnGuideRopeToOrder() {
    // The step is tested first, so a rope that arrives outside step 2 does not use up the flag.
    // Within it only the first rope brings the button, and later ones cannot bring it back after
    // the press.
    if (_stepIndex == 2 && std::exchange(_awaitsRope, false))
        _btnNext->GetNode().SetActive(true);
}

// Reached from the continue button or from `OnDestroy`, so it relies on neither the tip nor the
// button.
void ScrewGuideFirst::LetOrderPaint() {
    LiftPicture(false);
    LiftOrder(false);
    _mask2->SetActive(false);
    GameEvent::Send(Events::GuideStartPaintEvent);
}

// Steps 3 and 4: the holding row, and off you go

void ScrewGuideFirst::InStep3() {
    // Later orders send this event too, and must not start the step again.
    if (_stepIndex != 2)
        return;
    EnterStep(3);
    _area3->SetPosition(CenterOf(_scene->Ropes()->TempOrder()->GetNode()));
    ShowTips(_tips3, [this] {
        _btnNext->GetNode().SetActive(true);
        // Once the player has read it, the board is theirs: a screw tapped while the tip folds counts.
        OnContinue(
            _tips3, [this] { InStep4(); }, [this] { SetTakesTaps(*_steps[2], false); });
    });
}

void ScrewGuideFirst::InStep4() {
    // The lesson is over before the closing tip shows: nothing of the steps before it may act from here on.
    RecordGuideFinish(_stepIndex);
    // The listeners for leaving and finishing the level stay, since they are what removes the
    // closing tip.
    GameEvent::RemoveEventListener(Events::GuideClickScrewEvent, this);
    GameEvent::RemoveEventListener(Events::GuideRopeToOrderEvent, this);
    GameEvent::RemoveEventListener(Events::GuideCompleteOrderEvent, this);
    SaveGuideEnd();
    _steps[_stepIndex - 1]->SetActive(false);
    // Set directly, as `EnterStep` would record step 3 as finished a second time.
    _stepIndex = 4;
    _steps[3]->SetActive(true);
    _tips4->SetPosition(CenterOf(*_scene->SceneUI()->BottomArea()));
    ShowTips(_tips4);
}

// Lifting

void ScrewGuideFirst::LiftBoards(bool isUp) {
    // `OnDestroy` calls this too, when the director or its level may be gone.
    const Ref<ScrewLevel> level = _scene->Director() ? _scene->Director()->CurrentLevel() : nullptr;
    if (!level)
        return;
    // Computed from the constant and not from the present mask, so lifting or lowering twice does
    // no harm.
    level->SetScrewBaseLayerMask(ScrewConstant::SCREW_BASE_LAYER_MASK + (isUp ? _addLayerValue : 0));
    // Setting a layer's mask sorts it anew from the base, the masks of its holes included.
    for (const Ref<ScrewLayer>& layer : level->GetScrewLayers()) {
        if (layer)
            layer->SetLayerMask(layer->LayerMask());
    }
}

/// With the ropes that fly to it.
void ScrewGuideFirst::LiftOrder(bool isUp) {
    if (const Ref<RopeManager> ropes = _scene->Ropes())
        ropes->RopeUIDepth()->Refresh(isUp ? RopeOrderLifted : RopeOrderAtRest);
    if (!_curRopeOrder)
        return;
    NodeExtension::HighLight(_curRopeOrder->GetNode(), isUp, _addLayerValue, false, false);
    for (const Ref<UIDepth>& depth : _curRopeOrder->GetComponentsInChildren<UIDepth>(Inactive::Include))
        depth->Refresh();
}

void ScrewGuideFirst::LiftPicture(bool isUp) {
    if (const Ref<RopeManager> ropes = _scene->Ropes())
        NodeExtension::HighLight(ropes->PaintMask()->GetNode(), isUp, _addLayerValue, false, false);
}

// Tips

void ScrewGuideFirst::ShowTips(Ref<Node> tips, Action onFinish) {
    // Starts as a narrow strip with invisible text, widens from `_tipMinWidth` to `_tipMaxWidth`,
    // by default 160 to 820, and only then fades the text in. The height is kept.
    const Ref<Graphic> text = tips->GetComponentInChildren<Text>(Inactive::Include);
    const float height = tips->SizeDelta().y;
    text->SetAlpha(0);
    tips->SetSizeDelta({_tipMinWidth, height});
    _sequence.Kill();
    _sequence = Tweens::Sequence(this)
                    .Append(Tweens::SizeDelta(tips, {_tipMaxWidth, height}, TipPhaseSeconds))
                    .Append(Tweens::Fade(text, 1, TipPhaseSeconds))
                    .OnComplete(std::move(onFinish));
}

// The reverse of `ShowTips`: the text is gone before the strip narrows. The node is switched off
// before `onFinish` runs, which may already open the next step.
void ScrewGuideFirst::HideTips(Ref<Node> tips, Action onFinish) {
    const Ref<Graphic> text = tips->GetComponentInChildren<Text>(Inactive::Include);
    _sequence.Kill();
    _sequence = Tweens::Sequence(this)
                    .Append(Tweens::Fade(text, 0, TipPhaseSeconds))
                    .Append(Tweens::SizeDelta(tips, {_tipMinWidth, tips->SizeDelta().y}, TipPhaseSeconds))
                    .AppendCallback([tips] { tips->SetActive(false); })
                    .OnComplete(std::move(onFinish));
}

/// The next tap on the continue button, and only that one, runs `onPress`, folds `tips` and then runs `next`.
void ScrewGuideFirst::OnContinue(Ref<Node> tips, Action next, Action onPress) {
    // The captures are copies because the press comes after this call has returned.
    _btnNext->onClick.Connect(this, [this, tips, next, onPress] {
        SoundHelper::PlayIconClick();
        if (onPress)
            onPress();
        _btnNext->onClick.Disconnect(this);
        // Hidden before the tip folds, so that no second tap lands during the 0.4 seconds until
        // `next`.
        _btnNext->GetNode().SetActive(false);
        HideTips(tips, next);
    });
}

} // namespace GameLogic

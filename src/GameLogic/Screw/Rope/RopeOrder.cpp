/*
 * Runs one order from its first booked rope to its removal as paint. A rope first takes a place
 * through `ConfirmAddRopeCount`, then its ball arrives by `AddRopeAnim` from a board or
 * `AddRopeAnim2` from a row, and both end in `FinishLanding`. `_ropeCount` rises at booking and
 * `_ropeAnimCount` at landing, so the order is full before it is complete. `RemoveRopeAnim` then
 * plays the balls away and frees the colour and the count, and `Init` prepares the order anew.
 */
#include "GameLogic/Screw/Rope/RopeOrder.h"

#include "GameLogic/Framework/UIExtension/UIDepth.h"
#include "GameLogic/Manager/VibrateManager.h"
#include "GameLogic/Screw/Rope/RopePoolManager.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Image.h"

namespace GameLogic {

using namespace RopeCommon;

namespace {

/// The full size of a ball's icon.
constexpr float ScaleMax = 0.58f;

/// How far the balls of a full order rise, and how far the outer two slide onto the middle one.
constexpr float RemoveUpDist = 60;
constexpr float RemoveHorDist = 60;

constexpr float PaintDelay = 0.1f;

/// The mark of a full order pops up from this scale.
constexpr float DoneMarkStartScale = 0.6f;
constexpr float DoneMarkPopTime = 0.22f;
/// The label's tick sorts above the balls, also above one that flies in from the holding row (one step up).
constexpr int DoneTickAboveBalls = 2;
constexpr int PaintEffectLayer = 1000;

} // namespace

void RopeBallItem::SetColor(ColorIndex color) {
    KillAnim();
    _iconImg->SetSprite(BallSprite(color));
    GetNode().SetActive(true);
}

void RopeBallItem::Show(bool isShow, float animTime) {
    // Also puts the node's own scale back to 1. The icon carries the size set here, so the two can
    // be animated apart.
    KillAnim();
    const Ref<Node> icon = _iconImg->GetNode();
    const float scale = isShow ? ScaleMax : 0;
    if (animTime <= 0) {
        _iconImg->SetEnabled(isShow);
        icon->SetLocalScale(scale);
        return;
    }
    // Enabled before it grows; a timed hide leaves the image enabled at scale 0.
    if (isShow)
        _iconImg->SetEnabled(true);
    Tweens::Scale(icon, scale, animTime).SetEase(isShow ? Ease::OutCubic : Ease::InQuad);
}

Sequence RopeBallItem::PlayCatch(Owner owner, float hover) {
    const Ref<Node> holder = GetNode().Parent();
    // The ball's holder rises and falls, not the ball. The interval starts with the icon's growth
    // and outlasts it by `hover`. The sequence is handed back for the caller to append to, and so
    // far lasts twice `RopeSlotUpTime` plus `ScrewAnimTime` plus `hover`.
    return Tweens::Sequence(owner)
        .Append(Tweens::AnchorPosY(holder, SlotUpDist, RopeSlotUpTime))
        .AppendCallback([self = Ref<RopeBallItem>(this)] { self->Show(true, ScrewAnimTime); })
        .AppendInterval(ScrewAnimTime + hover)
        .Append(Tweens::AnchorPosY(holder, 0, RopeSlotUpTime).SetEase(Ease::InCubic));
}

void RopeBallItem::KillAnim() {
    Tweens::Kill(_iconImg->GetNode());
    Tweens::Kill(GetNode());
    GetNode().SetLocalScale(1);
}

void RopeBallItem::Describe(Fields& fields) {
    fields("iconImg", _iconImg)("leftNode", _leftNode)("rightNode", _rightNode);
}

REGISTER_COMPONENT(RopeBallItem);

void RopeOrder::Init(ColorIndex color, int index) {
    // Set before `ResetRopes`, which gives this colour to the balls.
    _colorIndex = color;
    _index = index;
    _ropeCount = _ropeAnimCount = 0;
    _bgImg->SetSprite(ResourceHelper::LoadRopeOrderSprite(static_cast<int>(color)));
    ShowDone(false);
    ResetRopes();
    SetUIDepth(0);
}

void RopeOrder::ResetRopes() {
    for (const Ref<RopeBallItem> ball : _ballList) {
        // Undoes the holder's lift; the next line undoes the rise and slide of a finished order,
        // and `SetColor` shows the nodes that it had switched off.
        ball->GetNode().Parent()->SetAnchoredPosition(Vec2(0));
        ball->GetNode().SetAnchoredPosition(Vec2(0));
        ball->SetColor(_colorIndex);
        ball->Show(false);
    }
    Tweens::Kill(_scaleNode);
    _scaleNode->SetLocalScale(1);
}

void RopeOrder::ShowDone(bool isShow) {
    Tweens::Kill(_doneMark);
    _doneMark->SetActive(isShow);
    if (!isShow)
        return;
    _doneTickUIDepth->Refresh(AddLayerForOrder + DoneTickAboveBalls);
    _doneMark->SetLocalScale(DoneMarkStartScale);
    Tweens::Scale(_doneMark, 1.0f, DoneMarkPopTime).SetEase(Ease::OutBack);
}

void RopeOrder::SetOrderState(OrderState state) {
    _curState = state;
    // Ready is announced each time it is set, even if the order was Ready before.
    if (state == OrderState::Ready)
        BecameReady();
}

void RopeOrder::SetUIDepth(int addLayer) {
    _ballUIDepth->Refresh(addLayer + AddLayerForOrder);
    _doneTickUIDepth->Refresh(AddLayerForOrder + DoneTickAboveBalls);
}

Ref<RopeBallItem> RopeOrder::ConfirmAddRopeCount() {
    // Places fill in list order: with one rope booked this gives ball 1 and the count becomes 2. A
    // caller must know that the order has room, as `at` throws past the end.
    const Ref<RopeBallItem> ball = _ballList.at(_ropeCount);
    ++_ropeCount;
    _curState = OrderState::Anim;
    // The places that are still empty must not read as open while the last rope flies in and the order paints.
    if (_ropeCount == RopeMax)
        ShowDone(true);
    return ball;
}

void RopeOrder::AddRopeAnim(Ref<RopeBallItem> ball) {
    _curState = OrderState::Anim;
    ball->PlayCatch(this, OrderDelayTime)
        .AppendCallback([this] {
            SoundHelper::OrderDownEffect();
            Pulse();
        })
        .AppendInterval(OrderScaleTime)
        .AppendCallback([this] { FinishLanding(); });
}

void RopeOrder::AddRopeAnim2(Ref<RopeBallItem> ball, std::vector<Vec2> allPos, float moveTime, bool isCache,
                             Action callback) {
    // Over the resting balls of the other orders.
    ++_flyingBallCount;
    SetUIDepth(1);
    SoundHelper::TempFireToOrderEffect();
    ball->Show(true);
    _curState = OrderState::Anim;

    const Ref<Node> node = ball->GetNode();
    const Sequence flight = Tweens::Sequence(this);
    flight.Append(Tweens::LocalPath(node, std::move(allPos), moveTime).SetEase(Ease::Linear));
    if (isCache) {
        // After `Show`, which resets this scale to 1.
        node->SetLocalScale(CacheRopeScale);
        flight.Join(Tweens::Scale(node, 1.0f, moveTime));
    }
    flight.AppendCallback([this, callback] {
        // With two balls in flight the first landing leaves 1 and the order stays raised; the
        // second lowers it.
        if (--_flyingBallCount == 0)
            SetUIDepth(0);
        SoundHelper::TempFireToOrderdDownEffect();
        Pulse();
        FinishLanding();
        if (callback)
            callback();
    });
}

void RopeOrder::Pulse() {
    // From full size each time: a pulse that began within another would end too small.
    Tweens::Kill(_scaleNode);
    _scaleNode->SetLocalScale(1);
    // Half the time down to 0.9 and half back.
    Tweens::Scale(_scaleNode, 0.9f, OrderScaleTime / 2).SetLoops(2, LoopType::Yoyo);
}

void RopeOrder::FinishLanding() {
    ++_ropeAnimCount;
    // With a `RopeMax` of 3, two booked and one landed is Ready, though the other still flies.
    // Three booked is not Ready again; the order waits for the third landing and then signals
    // `Completed`.
    if (_ropeCount < RopeMax)
        SetOrderState(OrderState::Ready);
    else if (_ropeAnimCount >= RopeMax)
        Completed();
    RopeLanded();
}

void RopeOrder::RemoveRopeAnim(float paintTime, Action callback) {
    _curState = OrderState::Anim;
    VibrateManager::Instance().VibrateFunc(VibrateType::CompleteOrder);

    const Ref<RopeBallItem> kept = _ballList.at(1);
    const Ref<Node> left = _ballList.at(0)->GetNode(), middle = kept->GetNode(), right = _ballList.at(2)->GetNode();
    Tweens::Sequence(this)
        .Append(Tweens::AnchorPosY(left, RemoveUpDist, OrderRopeUpTime))
        .Join(Tweens::AnchorPosY(middle, RemoveUpDist, OrderRopeUpTime))
        .Join(Tweens::AnchorPosY(right, RemoveUpDist, OrderRopeUpTime))
        .Append(Tweens::AnchorPosX(left, RemoveHorDist, OrderRopeCombineTime).SetEase(Ease::Linear))
        .Join(Tweens::AnchorPosX(right, -RemoveHorDist, OrderRopeCombineTime).SetEase(Ease::Linear))
        .AppendCallback([this, left, right, paintTime] {
            // By now both lie on the middle ball, so their going does not show.
            left->SetActive(false);
            right->SetActive(false);
            // The effect spans the middle ball's pulse and its shrinking, hence the sum of both
            // times.
            RopePoolManager::Instance().PlayEffectByType(ScrewEffectType::OrderPainting, GetNode().Parent(),
                                                         PaintPosition(), paintTime + OrderRopeScaleTime,
                                                         PaintEffectLayer);
        })
        .Append(Tweens::Scale(middle, 0.8f, OrderRopeScaleTime / 2).SetLoops(2, LoopType::Yoyo))
        .AppendCallback([kept, paintTime] { kept->Show(false, paintTime); })
        .AppendInterval(paintTime)
        .AppendCallback([this, middle, callback] {
            middle->SetActive(false);
            // Freed before the callback, which thus sees an order without colour or ropes. The
            // callback must be set, as it is called without a check.
            _colorIndex = ColorIndex::Unknown;
            _ropeCount = 0;
            callback();
        });
}

void RopeOrder::SetDelayPaint() {
    _delayTime = PaintDelay;
}

float RopeOrder::DelayPaintFunc() {
    _curState = OrderState::Anim;
    // Read once: after `SetDelayPaint` this gives 0.1, and 0 on the next call.
    return std::exchange(_delayTime, 0.0f);
}

void RopeOrder::Describe(Fields& fields) {
    fields("nodeTrans", _nodeTrans)("bgImg", _bgImg)("doneMark", _doneMark)("scaleNode", _scaleNode)("paintAnimNode",
                                                                                                     _paintAnimNode);
    fields("ballUIDepth", _ballUIDepth)("doneTickUIDepth", _doneTickUIDepth)("ballList", _ballList);
}

REGISTER_COMPONENT(RopeOrder);

} // namespace GameLogic

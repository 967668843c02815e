/*
 * Takes a tapped screw's rope to its place and moves waiting ropes on when an order can take them.
 * A tap books a ball in the fullest matching order, or else a slot in the holding row, before any
 * animation starts, so later choices already count it. `CheckTmpOrder` and `CheckCacheRope` route
 * the two rows by the same rule, through `GetRopeMaxOrder`. Timelines and timers here belong to
 * `_attempt`; `StopAttempt` cancels them and hands back what they would have released.
 */
#include "GameLogic/Screw/Rope/RopeManager.h"

#include "GameLogic/Framework/UIExtension/UIDepth.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Manager/VibrateManager.h"
#include "GameLogic/Screw/Rope/PaintGrid.h"
#include "GameLogic/Screw/Rope/RopeCacheOrder.h"
#include "GameLogic/Screw/Rope/RopeOrder.h"
#include "GameLogic/Screw/Rope/RopePoolManager.h"
#include "GameLogic/Screw/Rope/RopeTempOrder.h"
#include "GameLogic/Screw/Rope/RopeTexture.h"
#include "GameLogic/Screw/ScrewItem.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameMain/Constant.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

#include <array>

namespace GameLogic {

using namespace RopeCommon;

namespace {

constexpr float ScrewAnimSpeed = 1.5f;

// A flight's moments, from the tap: the rope shoots out, its end wiggles as the ball is wound, it is drawn in, and
// it stops holding back the loss.
constexpr float FireAt = 0.4f / 3;
constexpr float WiggleAt = 0.4f;
constexpr float HideAt = 0.58f;
constexpr float FlightTime = 0.88f;

// Over the base of `SetUIDepth`, which is the picture's.
constexpr int RowsLayer = 1;
constexpr int RopeLayer = 200;
constexpr int ScrewLayerOffset = 300;

/// Puts the ball at a world position and gives that place as seen from the ball's own.
Vec2 Displace(const RopeBallItem& ball, Vec2 position) {
    // The ball stays displaced until a flight brings it to local (0, 0), its place in the order.
    ball.GetNode().SetPosition(position);
    return ball.GetNode().LocalPosition();
}

} // namespace

void RopeManager::OnAwake() {
    _orderAdBtn1->onClick.Connect(this, &RopeManager::ClickOrderAdEvent);
    _orderAdBtn2->onClick.Connect(this, &RopeManager::ClickOrderAdEvent);
    // A rope may come to rest after an order of its colour has opened, so each arrival checks the
    // row again.
    _tempOrder->RopeRested.Connect(this, &RopeManager::CheckTmpOrder);
}

void RopeManager::OnDestroy() {
    if (!Engine::IsTearingDown())
        StopAttempt();
}

void RopeManager::Init(int level, PaintDataPtr data) {
    // The canvas may not have had a frame yet, and everything here is measured.
    Canvas::ForceUpdateCanvases();
    ResetAllData();
    _curLevel = level;
    // Replaced only after the reset, because `_paintDataList` points into the old data until it is
    // cleared. Null data leaves the layer reset, with no picture set up.
    _data = std::move(data);
    if (!_data)
        return;
    InitPaint();
    RefreshUI(true, Vec2(0));
}

void RopeManager::ResetAllData() {
    // First, so that no callback of the old attempt runs on ropes and orders that are being
    // destroyed.
    StopAttempt();
    for (const Ref<RopeTexture> rope : std::exchange(_allRopeList, {})) {
        if (rope)
            rope->DestroyByReset(0);
    }
    for (const Ref<RopeOrder> order : std::exchange(_ropeOrderList, {}))
        order->GetNode().DestroyImmediate();
    _tempOrder->Init();
    _cacheOrder->Init();

    _coloredOrderCount = 0;
    _cacheMoves.clear();
    _animQueue.clear();
    _playStepList.clear();
    _paintDataList.clear();
    _finishInit = _inRevive = _isUseTool = _isClearAnim = _isClearDue = false;

    TakePaintBack();
    MeasureOrderRow();
    for (const Ref<Button> button : {_orderAdBtn1, _orderAdBtn2})
        button->GetNode().SetAnchoredPosition({_rightPosX, 0});
}

/// Ends what the attempt has running outside this node too.
void RopeManager::StopAttempt() {
    _attempt.Cancel();
    for (const int sound : std::exchange(_paintSoundList, {}))
        SoundHelper::StopSound(sound);
    VibrateManager::VibrateCancel();
    // The timers that would return these to the pool were cancelled above, so it is done here.
    for (const Ref<Node> anim : std::exchange(_screwAnimList, {}))
        RopePoolManager::Instance().PutScrewAnim(anim);
    RopePoolManager::Instance().RecycleAllEffect();
}

void RopeManager::OnDispose() {
    ResetAllData();
}

RopeManager::Action RopeManager::DuringAttempt(Action action) const {
    // The handle is taken now, not when the action runs, so a late answer from an old attempt
    // cannot act on the next one.
    return [attempt = Owner(_attempt), action] {
        if (attempt.IsAlive())
            action();
    };
}

void RopeManager::SetUIDepth(int layer) {
    // With a base of 10 the picture sorts at 10, the rows at 11, the ropes at 210 and the screw
    // animations at 310.
    _paintDepth->Refresh(layer);
    _painterUIDepth->Refresh(layer + RowsLayer);
    for (const Ref<UIDepth> nested : _painterUIDepth->GetComponentsInChildren<UIDepth>(Inactive::Include))
        nested->Refresh();
    _ropeUIDepth->Refresh(layer + RopeLayer);
    _screwDepth->Refresh(layer + ScrewLayerOffset);
}

Rect RopeManager::GetScrewAreaRect() const {
    return _screwArea->WorldRect();
}

bool RopeManager::CanClickUI() const {
    return IsAcceptingInput() && !_tempOrder->IsFull();
}

bool RopeManager::OnScrewClicked(Ref<ScrewItem> screwItem) {
    if (!screwItem || !IsAcceptingInput())
        return false;
    // A full row refuses the tap even if an order could take this colour. Waiting ropes are sent
    // on first, but the tap is not tried again.
    if (_tempOrder->IsFull()) {
        CheckTmpOrder();
        _listener->ShowToast(LocalizationSet::FormatStringByKey("level/level_no_items_required"));
        VibrateManager::Instance().VibrateFunc(VibrateType::ClickBoard);
        return false;
    }
    if (!CanAddRope(screwItem->ColorIndex(), screwItem->GetNode().Position()))
        return false;

    if (IsGuideLevel())
        GameEvent::Send(Events::GuideClickScrewEvent, *screwItem);
    VibrateManager::Instance().VibrateFunc(VibrateType::ClickScrew);
    // The rope is under way, so the screw must go whatever happens to its animation.
    Guarded(this, [&] { PlayScrewAnim(*screwItem); });
    return true;
}

void RopeManager::OnScrewFinished() {
    Log::Info("ScrewSceneManager OnScrewFinished 赢了");
}

void RopeManager::PlayScrewAnim(const ScrewItem& screw) {
    const Ref<Node> anim =
        RopePoolManager::Instance().GetScrewAnim(screw.ColorIndex(), _screwRect, screw.GetNode().WorldScale().x);
    anim->SetPosition(screw.GetNode().Position());
    // Listed before it plays, so that `StopAttempt` can return it to the pool if the timer never
    // fires.
    _screwAnimList.push_back(anim);

    const Ref<SkeletonAnimation> skeleton = anim->GetComponent<SkeletonAnimation>();
    skeleton->SetTimeScale(ScrewAnimSpeed);
    const float length = skeleton->Play(ScrewHideAnimName);
    Timer::After(_attempt, length > 0 ? length : ScrewAnimTime, [this, anim] {
        std::erase(_screwAnimList, anim);
        RopePoolManager::Instance().PutScrewAnim(anim);
    });
}

Ref<RopeOrder> RopeManager::GetRopeMaxOrder(ColorIndex colorIndex) const {
    Ref<RopeOrder> fullest;
    if (colorIndex == ColorIndex::Unknown)
        return fullest;
    for (const Ref<RopeOrder> order : _ropeOrderList) {
        // Booked ropes count: with open orders of this colour holding 1, 2 and 2, the second is
        // chosen, as a tie does not replace it. An order whose colour is Unknown never matches.
        if (order->CanAddRope() && order->Color() == colorIndex &&
            (!fullest || order->RopeCount() > fullest->RopeCount()))
            fullest = order;
    }
    return fullest;
}

bool RopeManager::CanAddRope(ColorIndex colorIndex, Vec2 from) {
    if (const Ref<RopeOrder> order = GetRopeMaxOrder(colorIndex)) {
        const Ref<RopeBallItem> ball = order->ConfirmAddRopeCount();
        PlayFlight(colorIndex, from, *ball);
        order->AddRopeAnim(ball);
        return true;
    }
    if (const Ref<RopeTempRope> slot = _tempOrder->AddRopeCount(colorIndex)) {
        PlayFlight(colorIndex, from, *slot->Ball());
        _tempOrder->AddRopeAnim(*slot);
        return true;
    }
    return false;
}

void RopeManager::CheckTmpOrder() {
    // A lesson's ropes wait for the tool that it teaches, even when an order of their colour is open.
    if (_inRevive || _tempOrder->IsHeldForLesson())
        return;
    // Counts only this pass, by order index. An order filled wholly from the holding row gets a
    // delay before painting; one that already held a rope does not reach `RopeMax` here.
    std::array<int, UnlockOrderMax> movesInto{};
    for (const Ref<RopeTempRope> slot : _tempOrder->Contents()) {
        // Chosen anew for each slot, since every booking changes the counts and may fill an order.
        const Ref<RopeOrder> order = slot->CanRopeAnim() ? GetRopeMaxOrder(slot->Color()) : nullptr;
        if (!order)
            continue;
        const Ref<RopeBallItem> ball = order->ConfirmAddRopeCount();
        if (++movesInto.at(order->Index()) == RopeOrder::RopeMax)
            order->SetDelayPaint();

        // Taken before the slot gives up its rope. For a slot below the order y is negative: a
        // start of (80, -100) gives the control point (40, 200), which draws the path up past the
        // ball's place before it ends at (0, 0).
        const Vec2 start = Displace(*ball, slot->Ball()->GetNode().Position());
        _tempOrder->RemoveRopeAnim(*slot);
        order->AddRopeAnim2(ball, GetBeizerList(start, {start.x / 2, -2 * start.y}, Vec2(0)), TempOrderToOrderTime,
                            false);
    }
}

void RopeManager::CheckCacheRope() {
    // A copy, because `RemoveRopeByColor` changes the row while the loop runs.
    for (const ColorIndex color : std::vector(_cacheOrder->Colors())) {
        if (const Ref<RopeOrder> order = GetRopeMaxOrder(color)) {
            const auto [rope, start] = _cacheOrder->RemoveRopeByColor(color);
            // The place is booked at once and the move kept for later, so a second check during
            // the slide cannot pick the same rope.
            _cacheMoves.push_back({order, order->ConfirmAddRopeCount(), rope, start});
        }
    }
    if (!_cacheMoves.empty())
        _cacheOrder->SlideIn([this] { PlayCacheMoves(); });
}

void RopeManager::PlayCacheMoves() {
    // Takes all moves booked so far; a further callback from the slide finds the list empty.
    for (const CacheToOrderSt& move : std::exchange(_cacheMoves, {})) {
        const Vec2 start = Displace(*move.targetBall, move.start->Position());
        _cacheOrder->RemoveRopeAnim(move.rope);
        // A start of (40, 75) gives the control point (20, 175): y is stretched to 7/3 of itself,
        // on the start's side.
        const Vec2 control{start.x / 2, start.y + start.y / 0.75f};
        move.order->AddRopeAnim2(move.targetBall, GetBeizerList(start, control, Vec2(0)), CacheOrderToOrderTime, true,
                                 [this] { _cacheOrder->SlideOut(); });
    }
}

void RopeManager::PlayFlight(ColorIndex color, Vec2 from, const RopeBallItem& ball) {
    const Ref<RopeTexture> rope = CreateRope(from);
    const Ref<Node> anchor = ball.GetAnimStartPos(from.x < ball.GetNode().Position().x);
    const Vec2 target = rope->GetNode().WorldToLocal(anchor->Position());
    SoundHelper::RopeFireEffect();

    const Sequence flight = Tweens::Sequence(_attempt);
    flight.InsertCallback(FireAt, [rope, target, color] { rope->MoveToTarget(target, RopeFireTime, color); });
    const std::vector<Vec2> wiggles = GetRandomPosByPos(target);
    for (std::size_t i = 0; i < wiggles.size(); ++i) {
        // Four points would come at 0, 1/4, 1/2 and 3/4 of `ScrewAnimTime` after 0.4 s. The
        // product comes first, so the share is not cut to a whole number.
        flight.InsertCallback(WiggleAt + ScrewAnimTime * i / wiggles.size(), [rope, point = wiggles[i]] {
            if (rope)
                rope->UpdateTarget(point);
        });
    }
    flight.InsertCallback(HideAt, [rope] { rope->DestroyByReset(RopeHideTime); });
    flight.InsertCallback(FlightTime, [this, rope] {
        // Before the check, as a rope still listed holds back the loss. It has been hiding since
        // `HideAt`, 0.3 s earlier.
        ForgetRope(rope);
        CheckGameOver();
        if (IsGuideLevel())
            GameEvent::Send(Events::GuideRopeToOrderEvent);
    });
}

Ref<RopeTexture> RopeManager::CreateRope(Vec2 worldStart) {
    const Ref<Node> node = _line.Instantiate(_ropeRect);
    node->SetPosition(worldStart);
    // Listed from birth, so that a reset in mid-flight destroys it.
    return _allRopeList.emplace_back(node->GetComponent<RopeTexture>());
}

void RopeManager::ForgetRope(Ref<RopeTexture> rope) {
    // By identity: a rope stays listed for a while after it has vanished, and all empty handles are equal.
    std::erase_if(_allRopeList, [&](const auto& listed) { return listed.Identity() == rope.Identity(); });
}

void RopeManager::Describe(Fields& fields) {
    fields("levelTxt", _levelTxt)("line", _line)("listTrans", _listTrans)("paintMask", _paintMask);
    fields("paintNode", _paintNode)("paintTop", _paintTop)("tempOrder", _tempOrder)("cacheOrder", _cacheOrder);
    fields("orderPrefab", _orderPrefab)("orderAdBtn1", _orderAdBtn1)("orderAdBtn2", _orderAdBtn2);
    fields("orderRoot", _orderRoot)("ropeRect", _ropeRect)("screwRect", _screwRect)("screwArea", _screwArea);
    fields("screwDepth", _screwDepth)("ropeUIDepth", _ropeUIDepth);
    fields("painterUIDepth", _painterUIDepth)("paintDepth", _paintDepth);
}

REGISTER_COMPONENT(RopeManager);

} // namespace GameLogic

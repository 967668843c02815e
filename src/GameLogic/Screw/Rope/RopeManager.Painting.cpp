/*
 * Paints the picture step of a completed order and judges win and loss. CheckOrderList queues the
 * order, TryPlayNextAnim waits until one may paint, PlayAnim claims a step, StartPainting reveals
 * its cells on a timed sequence, and FinishPainting clears up and runs both checks. _playStepList
 * holds the claimed steps and _paintDataList those being painted; the choice of the next order
 * rests on both. The grid can scroll meanwhile, so paintings overlap only if their scroll needs
 * agree.
 */
#include "GameLogic/Screw/Rope/RopeManager.h"

#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Manager/VibrateManager.h"
#include "GameLogic/Screw/Rope/PaintGrid.h"
#include "GameLogic/Screw/Rope/RopeCacheOrder.h"
#include "GameLogic/Screw/Rope/RopeOrder.h"
#include "GameLogic/Screw/Rope/RopeTempOrder.h"
#include "GameLogic/Screw/Rope/RopeTexture.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameMain/Constant.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

using namespace RopeCommon;

namespace {

// The viewport takes the room up to `paintTop`, less a margin, within these bounds.
constexpr float ViewportMargin = 240;
// With the margin of 240, a room of 500 leaves 260, raised to 350; 650 leaves 410; 800 leaves 560,
// cut to 450.
constexpr float MinViewportHeight = 350;
constexpr float MaxViewportHeight = 450;

/// The last row that shows with the grid's bottom at the viewport's.
constexpr int ShowRow = 42;
constexpr float ScrollTime = 0.1f;

constexpr float PaintRetryTime = 0.1f;
constexpr float ReviveOfferDelay = 0.5f;

/// Moves the pivot and the anchor together to a point of the rectangle.
void Pin(Node& node, Vec2 point) {
    node.SetAnchors(point, point);
    node.SetPivot(point);
}

} // namespace

void RopeManager::InitPaint() {
    const float room = _paintNode->WorldToLocal(_paintTop->Position()).y;
    const float height = std::clamp(room - ViewportMargin, MinViewportHeight, MaxViewportHeight);
    _paintNode->SetSize({_paintNode->Size().x, height});

    Node& grid = _listTrans->GetNode();
    // Pinned at the bottom centre, the grid has its bottom on the viewport's at y = 0, which
    // ScrollTargetOf counts on. Half the height difference then centres it: a viewport of 400 and
    // a grid of 600 give -100, so 100 is cut off at each end.
    Pin(grid, {0.5f, 0});
    grid.SetAnchoredPosition({0, (height - grid.Size().y) / 2});
    _listTrans->Show(Embroidery::AtStart(*_data));
}

void RopeManager::ClearPaint() {
    RopeCommon::ClearPaint(_listTrans->GetNode());
}

Vec2 RopeManager::PlayPaintAnim() {
    Node& grid = _listTrans->GetNode();
    // Pinned by its centre, the grid sits in the middle of the viewport, and the returned screen
    // point is that centre. TakePaintBack restores the two alphas but not this pin.
    Pin(grid, Vec2(0.5f));
    grid.SetAnchoredPosition(Vec2(0));
    _paintMask->SetAlpha(0);
    _listTrans->SetAlpha(0);
    return GetComponentInParent<Canvas>()->WorldToScreen(grid.Position());
}

void RopeManager::TakePaintBack() {
    _paintMask->SetAlpha(1);
    _listTrans->SetAlpha(1);
}

void RopeManager::RefreshUI(bool isInit, Vec2 startPos) {
    _listener->UpdateExp(PaintedShare(), startPos);
    if (isInit)
        _levelTxt->SetText(LocalizationSet::FormatStringByKey("level/level_num", _curLevel));
}

float RopeManager::PaintedShare() const {
    return static_cast<float>(PaintedStepCount()) / static_cast<float>(std::max(_data->GetRealPaintCount(), 1));
}

// Whose turn it is to paint

void RopeManager::CheckOrderList(Ref<RopeOrder> order) {
    // Each queued order brings one run, and a run ends by taking one order off. This pairing lets
    // TryPlayNextAnim read the front without testing for an empty queue, so push and start must
    // stay together, in this order.
    _animQueue.push_back(order);
    Coroutine::Start(_attempt, TryPlayNextAnim());
}

/// One run for each queued order; each paints the first order that may.
Task<> RopeManager::TryPlayNextAnim() {
    while (true) {
        if (!_listener->IsPaintHeldBack()) {
            const Ref<RopeOrder> order = _animQueue.front();
            _animQueue.pop_front();
            if (CanPaintNextOrder(*order)) {
                if (const float delay = order->DelayPaintFunc(); delay > 0)
                    co_await Delay(delay);
                PlayAnim(order);
                co_return;
            }
            // A blocked order goes to the back, so that the next look tries another one if any is
            // waiting.
            _animQueue.push_back(order);
        }
        co_await Delay(PaintRetryTime);
    }
}

/// The first real step of the colour that no order has taken.
const SampleExportData* RopeManager::GetDataByColor(ColorIndex color) const {
    // Steps of one colour are handed out in list order: if steps 2 and 5 share it and 2 is
    // claimed, 5 is next. The result points into _data->textures and is kept while the step is
    // painted, so that list must not change meanwhile.
    for (const SampleExportData& entry : _data->textures) {
        if (!entry.IsSpecialTexture() && entry.color == color && std::ranges::count(_playStepList, entry.step) == 0)
            return &entry;
    }
    return nullptr;
}

bool RopeManager::CanPaintNextOrder(const RopeOrder& order) const {
    const SampleExportData* candidate = GetDataByColor(order.Color());
    // With nothing being painted, any order may start. An order whose colour has no step left
    // passes too, and PlayAnim then throws instead of the order circling in the queue for ever.
    return !candidate ||
           std::ranges::all_of(_paintDataList, [&](auto* running) { return AllPointIsInArea(*candidate, *running); });
}

/// Whether the two can be painted together without pulling the grid apart.
bool RopeManager::AllPointIsInArea(const SampleExportData& exportData, const SampleExportData& curExportData) const {
    // Needs are measured from where the grid stands now. Two steps that need no scroll fit
    // together; one that needs none cannot join one with low set, since the scroll could carry its
    // cells out of sight.
    const ScrollNeeds next = ScrollNeedsOf(exportData), running = ScrollNeedsOf(curExportData);
    if (!next.low && !running.low)
        return next.high == running.high;
    return next.low && running.low && !running.high;
}

RopeManager::ScrollNeeds RopeManager::ScrollNeedsOf(const SampleExportData& entry) const {
    ScrollNeeds needs;
    for (const PixelSample& sample : entry.samples) {
        if (const std::optional<float> target = ScrollTargetOf(sample))
            (*target < 1 ? needs.low : needs.high) = true;
    }
    return needs;
}

/// Where the grid must go for the cell to show; nothing when it need not move.
std::optional<float> RopeManager::ScrollTargetOf(const PixelSample& sample) const {
    if (_paintNode->LocalRect().Contains(_paintNode->WorldToLocal(_listTrans->CellPosition(sample))))
        return {};
    const Node& grid = _listTrans->GetNode();
    // At 0 the bottoms of grid and viewport meet. The other target lines up their tops: a viewport
    // of 450 and a grid of 600 give -150.
    const float target = sample.gridY <= ShowRow ? 0 : _paintNode->Size().y - grid.Size().y;
    return std::abs(grid.AnchoredPosition().y - target) > 1 ? std::optional(target) : std::nullopt;
}

void RopeManager::CheckPaintArea(const PixelSample& sample) {
    // A running scroll is not interrupted, and the interval keeps it active for 0.1 s after its
    // 0.1 s move. A request in that time is dropped; StartPainting asks again with its next cell.
    if (const std::optional<float> target = ScrollTargetOf(sample); target && !_paintAreaSeq.IsActive()) {
        _paintAreaSeq = Tweens::Sequence(_attempt)
                            .Append(Tweens::AnchorPosY(_listTrans->GetNode(), *target, ScrollTime))
                            .AppendInterval(ScrollTime);
    }
}

// Painting

void RopeManager::PlayAnim(Ref<RopeOrder> order) {
    const SampleExportData* entry = GetDataByColor(order->Color());
    if (!entry)
        throw Error("Level {} has no step left for an order of colour {}", _curLevel, static_cast<int>(order->Color()));
    // Claimed now, not when painting starts 0.39 s later: the next queued order must already find
    // this step taken and its scroll needs counted.
    _playStepList.push_back(entry->step);
    _paintDataList.push_back(entry);

    VibrateManager::Instance().VibrateFunc(VibrateType::RopeFire);
    _listener->FinishOrderAddDiamond(order->RewardPosition());
    if (!entry->samples.empty())
        CheckPaintArea(entry->samples.front());

    const float paintTime = PaintTime(entry->sampleCount);
    const Ref<RopeTexture> rope = CreateRope(order->PaintPosition());
    // The slot's next order hangs on this callback, not on FinishPainting.
    order->RemoveRopeAnim(paintTime, [this, order] { AddOrder(order->Index()); });
    Tweens::Sequence(_attempt).InsertCallback(OrderMergeTime, [=, this] { StartPainting(*entry, rope, paintTime); });
}

void RopeManager::StartPainting(const SampleExportData& entry, Ref<RopeTexture> rope, float paintTime) {
    const int sound = SoundHelper::PaintingEffect();
    _paintSoundList.push_back(sound);

    // The bound keeps the index inside samples even if sampleCount is larger than the list.
    const int count = std::clamp(entry.sampleCount, 0, static_cast<int>(entry.samples.size()));
    const Sequence painting = Tweens::Sequence(_attempt);
    // The wave comes again as the second cell is due, one cell's time into the painting.
    if (entry.sampleCount > 0)
        painting.InsertCallback(paintTime / static_cast<float>(entry.sampleCount),
                                [] { VibrateManager::Instance().VibrateFunc(VibrateType::RopeFire); });
    for (int i = 0; i < count; ++i) {
        // Cells are spread evenly from time 0: 40 cells in 0.8 s come every 0.02 s, the last at
        // 0.78 s. The entry is captured by reference, which relies on _data outliving the
        // sequence.
        painting.InsertCallback(paintTime * i / count, [this, &entry, rope, i, count] {
            const PixelSample& sample = entry.samples[i];
            CheckPaintArea(sample);
            _listTrans->Reveal(sample, entry.color);

            const Vec2 position = _listTrans->CellPosition(sample), end = rope->GetNode().WorldToLocal(position);
            if (i == 0)
                rope->MoveToTarget(end, 0, entry.color);
            else
                rope->UpdateTarget(end);
            if (i == count - 1)
                RefreshUI(false, position);
        });
    }
    // Without cells, none of the callbacks above would refresh the progress.
    if (count == 0)
        RefreshUI(false, rope->GetNode().Position());
    painting.InsertCallback(paintTime, [this, &entry, rope, sound] { FinishPainting(entry, rope, sound); });
}

void RopeManager::FinishPainting(const SampleExportData& entry, Ref<RopeTexture> rope, int sound) {
    SoundHelper::StopSound(sound);
    std::erase(_paintSoundList, sound);
    rope->DestroyByReset(0);
    ForgetRope(rope);
    // The step must leave the list before the checks below, which take a non-empty list for
    // painting in progress. It is found by address, so this must be the very object that PlayAnim
    // added.
    std::erase(_paintDataList, &entry);
    if (_paintDataList.empty())
        VibrateManager::VibrateCancel();

    CheckGameWin();
    CheckGameOver();
    if (IsGuideLevel())
        GameEvent::Send(Events::GuideCompleteOrderEvent);
}

// Win and loss

void RopeManager::CheckGameWin() {
    // When the last two steps are painted together, the first to finish does not win, because the
    // other is still listed.
    if (_paintDataList.empty() && PaintedStepCount() == _data->GetRealPaintCount())
        _listener->SuccessFunc();
}

/// Runs whenever something that could still have freed a slot has ended.
void RopeManager::CheckGameOver() {
    // Work in progress only puts the judgement off: a landed rope, a settled order and a finished
    // painting each call this again.
    const bool isBusy = !_allRopeList.empty() || !_paintDataList.empty() || _isClearDue || !IsAcceptingInput();
    if (_inRevive || !_tempOrder->IsFull() || isBusy || CheckTmpOrderCanToOrder() || !AllOrderIsReady())
        return;

    // Set before the delay, so that further calls return early and the revive is not offered
    // twice. The share is rounded up: 7 of 12 steps are reported as 59.
    _inRevive = true;
    _listener->OnLevelLost(static_cast<int>(std::ceil(PaintedShare() * 100)));
    Timer::After(_attempt, ReviveOfferDelay, [this] {
        _listener->OfferRevive(_curLevel, DuringAttempt([this] { ReviveFunc(); }),
                               DuringAttempt([this] { FailFunc(); }));
    });
}

/// Even a full or sliding order of a held colour counts: something is still to happen.
bool RopeManager::CheckTmpOrderCanToOrder() const {
    // GetCurrentBoxColors leaves out Unknown, so a slot of that colour never matches.
    const std::vector<ColorIndex> open = GetCurrentBoxColors();
    return std::ranges::any_of(_tempOrder->Contents(),
                               [&](auto slot) { return std::ranges::count(open, slot->Color()) > 0; });
}

bool RopeManager::AllOrderIsReady() const {
    // An order in Anim or Moving holds the loss back; a Dead one does not, as it takes no more
    // ropes.
    return std::ranges::all_of(_ropeOrderList, [](auto order) {
        return order->State() == OrderState::Ready || order->State() == OrderState::Dead;
    });
}

bool RopeManager::IsAtRest() const {
    // Unlike the loss check, this also waits for the cache row and asks each order whether it is
    // at rest.
    return IsAcceptingInput() && _allRopeList.empty() && _paintDataList.empty() && _cacheOrder->IsAtRest() &&
           std::ranges::all_of(_ropeOrderList, [](auto order) { return order->IsAtRest(); });
}

void RopeManager::FailFunc() {
    _listener->FailFunc();
}

} // namespace GameLogic

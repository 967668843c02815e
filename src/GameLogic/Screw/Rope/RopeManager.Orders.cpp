#include "GameLogic/Screw/Rope/RopeManager.h"

#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Screw/LevelDirector.h"
#include "GameLogic/Screw/Rope/RopeOrder.h"
#include "GameLogic/Screw/Rope/RopeTempOrder.h"
#include "GameLogic/Screw/ScrewLevel.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"

namespace GameLogic {

using namespace RopeCommon;

namespace {

constexpr float OrderWidth = 224;
constexpr float OrderPadding = 15;

/// An order waits this long above its slot before it drops in.
constexpr float DropPause = 0.1f;
/// How far above its slot an order leaves and comes in, fading as it goes: far enough to be seen to drop, and close
/// enough to stay over the picture's shelf, clear of the HUD above the picture.
constexpr float DropHeight = 90;

constexpr float SlotX(int index) {
    return static_cast<float>(index) * (OrderWidth + OrderPadding);
}

} // namespace

void RopeManager::MeasureOrderRow() {
    const Rect screen = GetNode().WorldRect();
    const Vec2 firstSlot{_orderRoot->LocalRect().min.x, _orderRoot->LocalRect().Center().y};
    const Vec2 min = _orderRoot->WorldToLocal(screen.min) - firstSlot,
               max = _orderRoot->WorldToLocal(screen.max) - firstSlot;
    // Just out of sight: an order's right edge on the screen's left edge, a button's left edge on its right edge.
    _leftPosX = min.x - OrderWidth;
    _rightPosX = max.x;
    _topPosY = DropHeight;
}

void RopeManager::InitAnim() {
    if (!_data || !_ropeOrderList.empty())
        return;

    const Ref<Node> buttons[] = {_orderAdBtn1->GetNode(), _orderAdBtn2->GetNode()};
    const Sequence entry = Tweens::Sequence(_attempt);
    for (int index = 0; index < UnlockOrderCount; ++index) {
        // The inner order and button go first, so that nothing overtakes.
        const float orderStart = OrderEnterTime * (UnlockOrderCount - 1 - index), buttonStart = OrderEnterTime * index;
        buttons[index]->SetActive(true);
        entry.Insert(buttonStart, Tweens::AnchorPosX(buttons[index], SlotX(UnlockOrderCount + index), OrderEnterTime)
                                      .SetEase(Ease::OutCubic));
        entry.InsertCallback(buttonStart, [] { SoundHelper::OrderEnterEffect(); });

        const ColorIndex color = GetNextColor(ColorIndex::Unknown);
        if (color == ColorIndex::Unknown)
            continue;
        const Ref<RopeOrder> order = GetOrderObj();
        order->Init(color, static_cast<int>(_ropeOrderList.size()) - 1);
        order->GetNode().SetAnchoredPosition({_leftPosX, 0});
        entry.Insert(
            orderStart,
            Tweens::AnchorPosX(order->GetNode(), SlotX(order->Index()), OrderEnterTime).SetEase(Ease::OutCubic));
        _listener->RefreshToolList();
    }
    entry.AppendCallback([this] {
        _finishInit = true;
        // A lesson may have filled the holding row already.
        CheckTmpOrder();
    });
}

Ref<RopeOrder> RopeManager::GetOrderObj() {
    const Ref<RopeOrder> order = _orderPrefab.Instantiate(_orderRoot)->GetComponent<RopeOrder>();
    order->BecameReady.Connect(this, &RopeManager::CheckTmpOrder);
    order->RopeLanded.Connect(this, &RopeManager::CheckGameOver);
    order->Completed.Connect(this, [this, order] {
        CheckOrderList(order);
        if (const Ref<LevelDirector> director = LevelDirector::Instance(); director && director->CurrentLevel())
            director->CurrentLevel()->OnOrderCompletedAdjustBoxColorLayerCount();
    });
    return _ropeOrderList.emplace_back(order);
}

/// `Unknown` once every step of the picture has had its order.
ColorIndex RopeManager::GetNextColor(ColorIndex defaultColor) {
    const Ref<LevelDirector> director = LevelDirector::Instance();
    if (!director || _coloredOrderCount >= _data->GetRealPaintCount())
        return ColorIndex::Unknown;

    ColorIndex color =
        defaultColor != ColorIndex::Unknown ? director->GetNextBoxColorIndex(defaultColor) : defaultColor;
    if (color == ColorIndex::Unknown)
        color = director->GetNextBoxColorIndex();
    if (color != ColorIndex::Unknown)
        ++_coloredOrderCount;
    return color;
}

/// Replaces the order of a slot, or opens the next slot.
void RopeManager::AddOrder(int index, ColorIndex defaultColor) {
    const bool isHave = index < std::ssize(_ropeOrderList);
    const ColorIndex color = GetNextColor(defaultColor);
    if (!isHave && color == ColorIndex::Unknown)
        return;
    if (!isHave)
        GetOrderObj();
    PlayOrderAnim(index, isHave, color);
    if (color != ColorIndex::Unknown)
        _listener->RefreshToolList();
}

/// The slot's order leaves upwards, if it has one, and comes back in `color`, if that is one.
void RopeManager::PlayOrderAnim(int index, bool isHave, ColorIndex color) {
    const Ref<RopeOrder> order = _ropeOrderList.at(index);
    const Ref<Node> node = order->GetNode();
    const bool isActive = color != ColorIndex::Unknown;
    order->SetOrderState(isActive ? OrderState::Moving : OrderState::Dead);

    const Ref<CanvasGroup> look = node->GetComponent<CanvasGroup>();
    const Sequence slide = Tweens::Sequence(_attempt);
    if (isHave) {
        SoundHelper::CompleteOrderEffect();
        slide.Append(Tweens::AnchorPosY(node, _topPosY, OrderEnterTime).SetEase(Ease::InCubic));
        if (look)
            slide.Join(Tweens::Fade(look, 0, OrderEnterTime));
    } else {
        node->SetAnchoredPosition({SlotX(index), _topPosY});
        if (look)
            look->SetAlpha(0);
    }
    if (isActive) {
        slide.AppendCallback([order, color, index] { order->Init(color, index); })
            .AppendInterval(DropPause)
            .AppendCallback([] { SoundHelper::OrderEnterEffect(); })
            .Append(Tweens::AnchorPosY(node, 0, OrderEnterTime).SetEase(Ease::OutCubic));
        if (look)
            slide.Join(Tweens::Fade(look, 1, OrderEnterTime));
    }
    slide.AppendCallback([this, order] { SettleOrder(order); });

    if (!isHave) {
        const Ref<Button> button = index == UnlockOrderCount ? _orderAdBtn1 : _orderAdBtn2;
        slide.InsertCallback(DropPause, [button] { button->GetNode().SetActive(false); });
    }
}

void RopeManager::SettleOrder(Ref<RopeOrder> order) {
    // Both rows get their turn before the loss is judged.
    order->SetOrderState(OrderState::Ready);
    CheckCacheRope();
    CheckGameOver();
}

std::vector<BoxScrewInfo> RopeManager::GetCurrentBoxScrewInfo() const {
    std::vector<BoxScrewInfo> open;
    for (const Ref<RopeOrder> order : _ropeOrderList) {
        if (order->Color() != ColorIndex::Unknown)
            open.push_back({order->Color(), order->RopeCount()});
    }
    return open;
}

std::vector<ColorIndex> RopeManager::GetCurrentBoxColors() const {
    std::vector<ColorIndex> colors;
    for (const BoxScrewInfo& order : GetCurrentBoxScrewInfo())
        colors.push_back(order.color);
    return colors;
}

bool RopeManager::CanAddOrder() const {
    return _data && std::ssize(_ropeOrderList) < UnlockOrderMax && _coloredOrderCount < _data->GetRealPaintCount();
}

bool RopeManager::AddOrderForce() {
    const int index = static_cast<int>(_ropeOrderList.size());
    if (index >= UnlockOrderMax)
        return false;
    AddOrder(index, GetColorIndexInTmpOrder());
    return true;
}

ColorIndex RopeManager::GetColorIndexInTmpOrder() const {
    std::vector<ColorIndex> held;
    for (const Ref<RopeTempRope> slot : _tempOrder->Contents()) {
        if (slot->Color() != ColorIndex::Unknown)
            held.push_back(slot->Color());
    }
    if (held.empty())
        return ColorIndex::Unknown;
    return *std::ranges::max_element(held, {}, [&](ColorIndex color) { return std::ranges::count(held, color); });
}

void RopeManager::ClickOrderAdEvent() {
    if (!CanClickUI())
        return;
    SoundHelper::PlayIconClick();
    if (CanAddOrder())
        _listener->ShowRewardedAd("screw_paint_free_order", DuringAttempt([this] { AddOrderForce(); }));
    else
        _listener->ShowToast(LocalizationSet::FormatStringByKey("level/level_unable_add_spcace"));
}

} // namespace GameLogic

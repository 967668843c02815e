/*
 * Shows short messages in three forms through one shared instance: a line, a bubble at a position,
 * and labels that float up from a point. The static calls do nothing while there is no instance.
 * `Present` sets up what the forms share, the layer and which content is visible. Floating labels
 * come from a pool, go back to it when their animation ends, and the last one to return hides the
 * toast if nothing else is showing.
 */
#include "GameLogic/Framework/Common/UIToast.h"

#include "GameLogic/Camera/CameraHelper.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

constexpr float MoveSeconds = 0.3f;
constexpr float HoldSeconds = 2;
constexpr float HoldRise = 100;
// Counted from the start like `HoldRise`: a label starting at 50 holds at 150 and ends at 550.
// With both moves and the pause it lasts 2.6 seconds.
constexpr float FinalRise = 500;
constexpr float EdgeGap = 6;

PerRun<Ref<UIToast>> instance;

} // namespace

void ToastAtCell::Init(std::function<void(ToastAtCell&)> onRecycle) {
    _onAnimationFinish = std::move(onRecycle);
    // The width follows the text, which `AdjustPosInScreen` relies on when it measures the label.
    GetNode().GetOrAddComponent<ContentSizeFitter>()->SetFit(FitMode::Preferred, FitMode::Unconstrained);
}

void ToastAtCell::Play(std::string text, Vec2 positionFrom, const Node& panel, ObjectId insId) {
    Node& node = GetNode();
    const auto label = GetComponent<Text>();
    _source = insId;
    node.SetActive(true);
    label->SetText(std::move(text));
    // Undoes the fade of the previous run, which left a reused label at alpha 0.
    label->SetColor(Color::White());
    // Needs the node active and the text set, since the position depends on the label's width.
    const Vec2 start = AdjustPosInScreen(CameraHelper::ScreenToLocal_2D(panel, positionFrom), panel);
    node.SetLocalPosition(start);

    // Tweens left from an earlier run would move the label too, and could recycle it early.
    Tweens::Kill(this);
    Tweens::Sequence(this)
        .Append(Tweens::LocalMoveY(node, start.y + HoldRise, MoveSeconds))
        .AppendInterval(HoldSeconds)
        .Append(Tweens::LocalMoveY(node, start.y + FinalRise, MoveSeconds))
        .Join(Tweens::Value(label, 1.0f, 0.0f, MoveSeconds, [label](float alpha) { label->SetAlpha(alpha); }))
        .OnComplete([this] { _onAnimationFinish(*this); });
}

// Moves a label sideways until it fits, taking `position` as its middle; the height stays as it
// is. With edges at -360 and 360 and a half width of 100, x = 300 would reach 400, so it becomes
// 360 - 100 - 6 = 254.
Vec2 ToastAtCell::AdjustPosInScreen(Vec2 position, const Node& panel) const {
    // The new text has not been laid out yet, so without this the size would still be that of the
    // old one.
    LayoutRebuilder::ForceRebuildLayoutImmediate(GetNode());
    const float halfWidth = GetNode().Size().x / 2;
    const float left = CameraHelper::ScreenToLocal_2D(panel, Vec2(0)).x;
    const float right = CameraHelper::ScreenToLocal_2D(panel, Screen::Size()).x;
    if (position.x - halfWidth < left)
        position.x = left + halfWidth + EdgeGap;
    else if (position.x + halfWidth > right)
        position.x = right - halfWidth - EdgeGap;
    return position;
}

Ref<UIToast> UIToast::Instance() {
    return *instance;
}

void UIToast::Show(std::string text, float seconds) {
    if (const Ref<UIToast> toast = Instance())
        toast->DoShowText(std::move(text), seconds, -1);
}

void UIToast::ShowKey(std::string_view key, float seconds) {
    // A key that gives an empty text shows nothing, rather than an empty toast.
    if (std::string text = LocalizationSet::FormatStringByKey(key); !text.empty())
        Show(std::move(text), seconds);
}

void UIToast::Hide() {
    if (const Ref<UIToast> toast = Instance())
        toast->DoHide();
}

void UIToast::BubbleAt(Vec2 fromPosition, std::string text, float seconds, int layer) {
    if (const Ref<UIToast> toast = Instance())
        toast->DoShowBubbleAt(fromPosition, std::move(text), seconds, layer);
}

void UIToast::BubbleAt(const Node& trans, std::string text, float seconds) {
    BubbleAt(trans, std::move(text), Vec2(0), seconds);
}

// Bubbles take a position local to the toast's node, whereas `ShowAt` passes a screen position
// that the label converts itself.
void UIToast::BubbleAt(const Node& trans, std::string text, Vec2 deltaPos, float seconds) {
    if (const Ref<UIToast> toast = Instance())
        BubbleAt(CameraHelper::GetLocalPosition_2D(toast->GetNode(), trans) + deltaPos, std::move(text), seconds,
                 GetLayer(trans));
}

void UIToast::ShowAt(const Node& transFrom, std::string text, float seconds) {
    if (Instance())
        ShowAt(CameraHelper::GetScreenPosition_2D(transFrom), std::move(text), transFrom.Identity(), seconds,
               GetLayer(transFrom));
}

void UIToast::ShowAt(Vec2 fromPosition, std::string text, ObjectId insID, float seconds, int layer) {
    if (const Ref<UIToast> toast = Instance())
        toast->ShowAtPosition(std::move(text), fromPosition, insID, seconds, layer);
}

int UIToast::GetLayer(Ref<const Node> trans) {
    const auto canvas = trans ? trans->GetComponentInParent<Canvas>() : nullptr;
    // One above the canvas that holds the node: order 20 gives 21. Without a canvas the -1 makes
    // `Present` use `TopLayer`.
    return canvas ? canvas->SortingOrder() + 1 : -1;
}

void UIToast::Describe(Fields& fields) {
    fields("Text", _text)("BubbleText", _bubbleText)("PanelTransform", _panelTransform)("AnimatorUp", _animatorUp);
    fields("ToastAtCellPrefab", _toastAtCellPrefab)("m_ContentBubble", _contentBubble)("m_ContentText", _contentText);
}

void UIToast::OnAwake() {
    // The first toast to wake stays the shared one; a later one leaves it in place and skips its
    // own setup.
    if (*instance)
        return;
    *instance = this;
    // Only a root node is kept across scenes here; under a parent, its lifetime is the parent's.
    if (!GetNode().Parent())
        Scene::Keep(GetNode());
    DoHide();
    if (_toastAtCellPrefab)
        return;
    // With no template assigned, one is made from the line's own text node. It stays inactive, and
    // `Play` activates each copy.
    const Ref<Node> prefab = _text->GetNode().Clone(_panelTransform);
    prefab->SetName("ToastAtCell_Prefab");
    prefab->SetActive(false);
    _toastAtCellPrefab = prefab->AddComponent<ToastAtCell>();
}

void UIToast::Present(bool bubble, float seconds, int layer) {
    _seconds = seconds;
    // Stops the timer of an earlier bubble, which would otherwise hide what is shown now.
    _hide.Cancel();
    GetComponent<Canvas>()->SetSortingOrder(layer < 1 ? TopLayer : layer);
    _contentBubble->SetActive(bubble);
    _contentText->SetActive(!bubble);
    GetNode().SetActive(true);
}

void UIToast::DoShowText(std::string text, float seconds, int layer) {
    Present(false, seconds, layer);
    _text->SetText(std::move(text));
    // An active node here also tells `OnRecycleCell` that a line is on show.
    _animatorUp->GetNode().SetActive(true);
    _animatorUp->Play("popup");
}

void UIToast::DoShowBubbleAt(Vec2 position, std::string text, float seconds, int layer) {
    _contentBubble->SetLocalPosition(position);
    Present(true, seconds, layer);
    _bubbleText->SetText(std::move(text));
    _hide = Timer::After(this, seconds, [this] { DoHide(); });
}

void UIToast::ShowAtPosition(std::string text, Vec2 positionFrom, ObjectId insID, float seconds, int layer) {
    const auto isFromSource = [&](const Ref<ToastAtCell>& cell) { return cell->GetInsID() == insID; };
    // One source has at most one label in flight, so quick repeated taps do not stack up. The
    // default id means no source and is never taken for a repeat. Returning before `Present`
    // leaves the current display untouched.
    if (insID != ObjectId() && std::ranges::any_of(_busyCells, isFromSource))
        return;
    Present(false, seconds, layer);
    // Clears away the line, so that its old text does not stand beside the floating label.
    _animatorUp->GetNode().SetActive(false);
    _text->SetText("");
    GetCellFromPool()->Play(std::move(text), positionFrom, *_panelTransform, insID);
}

void UIToast::DoHide() {
    _hide.Cancel();
    GetNode().SetActive(false);
}

// Clones only when no label is idle, so the pool grows to the largest number in flight at once. A
// label is in exactly one of the two lists, and is set up once, when it is cloned.
Ref<ToastAtCell> UIToast::GetCellFromPool() {
    if (_idleCells.empty()) {
        _idleCells.push_back(_toastAtCellPrefab->GetNode().Clone(_panelTransform)->GetComponent<ToastAtCell>());
        _idleCells.back()->Init([this](ToastAtCell& cell) { OnRecycleCell(cell); });
    }
    _busyCells.push_back(_idleCells.back());
    _idleCells.pop_back();
    return _busyCells.back();
}

void UIToast::OnRecycleCell(ToastAtCell& cell) {
    cell.GetNode().SetActive(false);
    // Leaving the busy list also frees its source to show a label again.
    std::erase(_busyCells, Ref<ToastAtCell>(cell));
    _idleCells.push_back(cell);
    // A line or a bubble that was shown meanwhile stays for its own time.
    if (_busyCells.empty() && !_hide.IsRunning() && !_animatorUp->GetNode().ActiveSelf())
        DoHide();
}

REGISTER_COMPONENT(ToastAtCell);
REGISTER_COMPONENT(UIToast);

} // namespace GameLogic

/*
 * Turns the distance between an item's centre and the viewport's centre into a change of the
 * scroll view's normalised position, then jumps or tweens there. NavigateTop and NavigateBottom
 * pick a child and leave the rest to Navigate. Each of them calls Init first, so they also work
 * before the component has started.
 */
#include "GameLogic/Framework/Widgets/ScrollViewNavigation.h"

#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Layout.h"
#include "Platform/Ui/ScrollRect.h"

namespace GameLogic {

Vec2 ScrollViewNavigation::ConvertLocalPosToWorldPos(const Node& target) {
    // By way of the parent, so that an item that is still scaling in counts at its full size.
    const Vec2 center = target.LocalPosition() + target.LocalRect().Center();
    const Ref<Node> parent = target.Parent();
    return parent ? parent->LocalToWorld(center) : center;
}

void ScrollViewNavigation::Init() {
    // The scroll view comes first, since the other two are taken from it.
    if (!_scrollRect)
        _scrollRect = GetComponent<ScrollRect>();
    if (!_viewport)
        _viewport = _scrollRect->Viewport();
    if (!_content)
        _content = _scrollRect->Content();
}

void ScrollViewNavigation::Navigate(const Node& item, float duration, bool x, bool y) {
    if (!x && !y)
        return;
    Init();
    StopTweener();
    LayoutRebuilder::RebuildPending(); // The item may have been added in this very frame.

    const Node& view = _scrollRect->GetNode();
    const Vec2 distance =
        view.WorldToLocal(ConvertLocalPosToWorldPos(item)) - view.WorldToLocal(ConvertLocalPosToWorldPos(*_viewport));
    // How far the content can travel. With a content height of 1000 and a viewport of 400 it is
    // 600, so an item 150 above the middle moves the position from 0.5 to 0.75. An axis on which
    // the content fits is left alone, which also avoids dividing by zero.
    const Vec2 range = _content->Size() - _viewport->Size();
    const Vec2 from = _scrollRect->NormalizedPosition();
    Vec2 to = from;
    if (x && range.x > 0)
        to.x = Clamp01(from.x + distance.x / range.x);
    if (y && range.y > 0)
        to.y = Clamp01(from.y + distance.y / range.y);

    constexpr float SamePlace = 1e-5f;
    if (glm::distance(from, to) < SamePlace)
        return;
    const auto scrollTo = [this](Vec2 position) { _scrollRect->SetNormalizedPosition(position); };
    if (duration > 0)
        _tweener = Tweens::Value(this, from, to, duration, scrollTo);
    else
        scrollTo(to);
}

void ScrollViewNavigation::NavigateTop(float duration) {
    Init();
    // Empty content has no child to go to, so the view stays put.
    if (_content->ChildCount() > 0)
        Navigate(*_content->Child(0), duration, true, true);
}

void ScrollViewNavigation::NavigateBottom(float duration) {
    Init();
    if (const int count = _content->ChildCount(); count > 0)
        Navigate(*_content->Child(count - 1), duration, true, true);
}

void ScrollViewNavigation::Describe(Fields& fields) {
    fields("scrollRect", _scrollRect)("viewport", _viewport)("content", _content);
}

REGISTER_COMPONENT(ScrollViewNavigation);

} // namespace GameLogic

#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Scene/Component.h"
#include "Platform/Tween/Tween.h"

namespace Platform {
class ScrollRect;
}

namespace GameLogic {

/// Scrolls a view until an item is in its middle, or as near as the content allows.
class ScrollViewNavigation : public Component {
public:
    /// The centre of a node's rectangle in the world.
    static Vec2 ConvertLocalPosToWorldPos(const Node& target);

    /// Fills in the references that the template left out.
    void Init();

    /// Moves on the axes that are named, at once if `duration` is not positive, in place of any earlier move.
    void Navigate(const Node& item, float duration, bool x, bool y);
    /// To the content's first or last child.
    void NavigateTop(float duration);
    void NavigateBottom(float duration);
    void StopTweener() { _tweener.Kill(); }

    /// Fields: scrollRect (on this node unless set), viewport, content (the scroll view's own unless set).
    void Describe(Fields& fields) override;

private:
    void OnStart() override { Init(); }

    Ref<ScrollRect> _scrollRect;
    Ref<Node> _viewport;
    Ref<Node> _content;
    Tween _tweener;
};

} // namespace GameLogic

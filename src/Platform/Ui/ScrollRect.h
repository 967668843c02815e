#pragma once

#include "Platform/Scene/Component.h"
#include "Platform/Ui/EventSystem.h"

namespace Platform {

enum class ScrollMovement {
    Elastic, ///< The content can be pulled past its ends, and springs back.
    Clamped,
    Unrestricted, ///< The content goes wherever it is dragged or coasts, and stays there.
};
ENUM_NAMES(ScrollMovement, Elastic, Clamped, Unrestricted);

/// Moves its content, a child of the viewport, by drag, inertia and wheel. It clips nothing by itself, and needs a
/// graphic that takes taps behind the content. Content smaller than the viewport rests where its pivot says.
class ScrollRect : public Component, public IPointerPressHandler, public IDragHandler, public IScrollHandler {
public:
    /// Gives the normalized position, once in each frame in which the content has moved.
    Platform::Event<Vec2> onValueChanged;

    Ref<Node> Content() const { return _content; }
    /// The own node unless set.
    Node& Viewport() const { return _viewport ? *_viewport : GetNode(); }

    bool Horizontal() const { return _scrolls[0]; }
    void SetHorizontal(bool on) { _scrolls[0] = on; }
    bool Vertical() const { return _scrolls[1]; }
    void SetVertical(bool on) { _scrolls[1] = on; }

    ScrollMovement Movement() const { return _movement; }
    void SetMovement(ScrollMovement movement) { _movement = movement; }

    /// x runs from 0 at the left end to 1 at the right, y from 0 at the bottom to 1 at the top.
    Vec2 NormalizedPosition() const;
    /// These carry out pending layout first, and stop the movement.
    void SetNormalizedPosition(Vec2 position);
    void SetHorizontalNormalizedPosition(float x) { ScrollTo(0, x); }
    void SetVerticalNormalizedPosition(float y) { ScrollTo(1, y); }

    /// In units a second.
    Vec2 Velocity() const { return _velocity; }
    void StopMovement() { _velocity = _wheelDebt = Vec2(0); }

    /// Fields: content, viewport, horizontal (off unless set), vertical, movement, inertia, onValueChanged.
    void Describe(Fields& fields) override;
    void OnPointerDown(const PointerEvent&) override { StopMovement(); }
    bool WantsDrag(Vec2 direction) const override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    /// A drag that a cancel ends stops where it is, and coasts no further.
    void OnEndDrag(const PointerEvent& event) override;
    void OnScroll(const PointerEvent& event) override;

protected:
    void OnDisable() override;

    /// Once a frame, after the content has been moved.
    virtual void AfterScroll() {}

    /// The content's rectangle in the viewport's space.
    Rect ContentRect() const;

private:
    void LateUpdate() override;
    void Coast(int axis, float seconds);
    void ScrollTo(int axis, float fraction);
    void MoveContent(int axis, float distance);

    /// The least and the most that the content may be moved from where it is without leaving a gap.
    Rect Leeway() const;

    Ref<Node> _content;
    Ref<Node> _viewport;
    bool _scrolls[2] = {false, true};
    ScrollMovement _movement = ScrollMovement::Elastic;
    bool _inertia = true;

    bool _dragging = false;
    Vec2 _grabOffset{0};
    Vec2 _velocity{0};
    /// What the wheel has asked for and the content has yet to travel.
    Vec2 _wheelDebt{0};
    Vec2 _lastPosition{0};
};

} // namespace Platform

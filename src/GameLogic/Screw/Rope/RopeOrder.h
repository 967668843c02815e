#pragma once

#include "GameLogic/Screw/Rope/RopeCommon.h"
#include "Platform/Scene/Component.h"
#include "Platform/Tween/Tween.h"

namespace Platform {
class Image;
}

namespace GameLogic {

class UIDepth;

/// A rope wound into a ball, in an order or a holding slot.
class RopeBallItem : public Component {
public:
    /// Also activates the node.
    void SetColor(ColorIndex color);
    /// Winds the ball up or down in `animTime`, or without one shows or hides it at once.
    void Show(bool isShow, float animTime = 0);
    /// Where a rope from the left, or from the right, meets the ball.
    Ref<Node> GetAnimStartPos(bool isGetLeft) const { return isGetLeft ? _leftNode : _rightNode; }

    /// The ball's holder rises, the ball is wound, and after `hover` seconds more the holder drops back.
    Sequence PlayCatch(Owner owner, float hover);

    void Describe(Fields& fields) override;

private:
    void KillAnim();

    Ref<Image> _iconImg;
    Ref<Node> _leftNode;
    Ref<Node> _rightNode;
};

/// A spool that asks for three ropes of one colour.
class RopeOrder : public Component {
public:
    using OrderState = RopeCommon::OrderState;
    using Action = std::function<void()>;

    static constexpr int RopeMax = ScrewConstant::SCREW_COUNT_PER_SET;

    /// Its state was set to `Ready`.
    Signal<> BecameReady;
    /// Its third ball has landed.
    Signal<> Completed;
    /// Any ball has landed; told after the other two.
    Signal<> RopeLanded;

    /// Empties the order and gives it a colour; its state stays.
    void Init(ColorIndex color, int index);

    /// `Unknown` once it has painted.
    ColorIndex Color() const { return _colorIndex; }
    /// Its slot in the row.
    int Index() const { return _index; }
    /// Ropes that are still on their way count.
    int RopeCount() const { return _ropeCount; }
    /// No ball is on its way in.
    bool IsAtRest() const { return _curState == OrderState::Ready && _ropeAnimCount >= _ropeCount; }
    OrderState State() const { return _curState; }
    void SetOrderState(OrderState state);

    /// It has a free place and is not sliding. The colour is the caller's to compare.
    bool CanAddRope() const { return _ropeCount < RopeMax && _curState != OrderState::Moving; }
    /// Books the next place and gives its ball, which must then be landed by one of the next two. Throws when full.
    Ref<RopeBallItem> ConfirmAddRopeCount();
    /// Lands a rope that flies in from the board.
    void AddRopeAnim(Ref<RopeBallItem> ball);
    /// Lands a ball from a row. `allPos` is its path, local to its place and ending there.
    void AddRopeAnim2(Ref<RopeBallItem> ball, std::vector<Vec2> allPos, float moveTime, bool isCache,
                      Action callback = {});

    /// Merges the balls and unwinds them for `paintTime`; then, empty and without a colour, calls `callback`.
    void RemoveRopeAnim(float paintTime, Action callback);

    /// Three balls that land together get a moment to be seen before they merge.
    void SetDelayPaint();
    /// Gives that delay, once.
    float DelayPaintFunc();

    void SetUIDepth(int addLayer);
    /// Where its reward flies from, and where its painting rope starts; in the world.
    Vec2 RewardPosition() const { return _nodeTrans->Position(); }
    Vec2 PaintPosition() const { return _paintAnimNode->Position(); }

    void Describe(Fields& fields) override;

private:
    void ResetRopes();
    void ShowDone(bool isShow);
    void Pulse();
    void FinishLanding();

    Ref<Node> _nodeTrans;
    Ref<Image> _bgImg;
    Ref<Node> _doneMark;
    Ref<Node> _scaleNode;
    Ref<Node> _paintAnimNode;
    Ref<UIDepth> _ballUIDepth;
    Ref<UIDepth> _doneTickUIDepth;
    std::vector<Ref<RopeBallItem>> _ballList;

    ColorIndex _colorIndex = ColorIndex::Unknown;
    OrderState _curState = OrderState::Ready;
    int _index = 0;
    int _ropeCount = 0;
    int _ropeAnimCount = 0; ///< of those, the ones that have landed
    int _flyingBallCount = 0;
    float _delayTime = 0;
};

} // namespace GameLogic

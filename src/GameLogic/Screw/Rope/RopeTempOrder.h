#pragma once

#include "GameLogic/Screw/Rope/RopeCommon.h"
#include "Platform/Scene/Component.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Tween/Tween.h"

namespace Platform {
class Image;
}

namespace GameLogic {

class RopeBallItem;

/// The content of one holding slot.
class RopeTempRope : public Component {
public:
    using TempRopeState = RopeCommon::TempRopeState;

    /// A rope has landed here.
    Signal<> Rested;

    TempRopeState State() const { return _curState; }
    /// `Unknown` while it is empty.
    ColorIndex Color() const { return _colorIndex; }
    Ref<RopeBallItem> Ball() const { return _ballItem; }
    /// A rope rests here, and so may leave.
    bool CanRopeAnim() const { return _curState == TempRopeState::Active; }

    /// Books the slot; the ball stays unseen until `AddRopeAnim` or `ShowOfGuide`.
    void SetType(ColorIndex type);
    void AddRopeAnim();
    void ShowOfGuide();
    /// The rope stays in sight and keeps its slot until `Hide`, but nothing else can claim it.
    void Reserve() { _curState = TempRopeState::Anim; }
    void Hide();

    void Describe(Fields& fields) override;

private:
    Ref<RopeBallItem> _ballItem;

    TempRopeState _curState = TempRopeState::Hide;
    ColorIndex _colorIndex = ColorIndex::Unknown;
    Sequence _addSeq;
};

/// The holding row, where ropes wait for an order. A rope stays in its slot; the row is never closed up.
class RopeTempOrder : public Component {
public:
    static constexpr int StartSlotCount = 5;
    static constexpr int MaxSlotCount = 7;

    /// A rope has landed in one of the slots.
    Signal<> RopeRested;

    /// Five open slots, all empty.
    void Init();

    /// The open slots, from the left.
    const std::vector<Ref<RopeTempRope>>& Contents() const { return _tmpContents; }
    /// Ropes that are still flying in count, here and in the next two.
    int RopeCount() const;
    bool IsFull() const { return RopeCount() == ActiveSlotCount(); }
    bool IsEmpty() const { return RopeCount() == 0; }
    /// At least one rope is at rest.
    bool CanClear() const;

    int ActiveSlotCount() const { return static_cast<int>(_tmpContents.size()); }
    bool CanAddSlot() const { return ActiveSlotCount() < MaxSlotCount; }
    /// The Coil: opens one more slot.
    void OnUnlockTmp();

    /// Books the first empty slot. Empty for `Unknown` and for a full row.
    Ref<RopeTempRope> AddRopeCount(ColorIndex color);
    /// Lands the rope of a slot that was just booked.
    void AddRopeAnim(RopeTempRope& tempRope);
    /// Empties the slot at once: whatever its rope leaves for draws the flight.
    void RemoveRopeAnim(RopeTempRope& tempRope);
    /// Removes the resting ropes and gives their colours, from the left.
    std::vector<ColorIndex> ClearAllTempRope();

    /// Shows ropes of these colours at once, and lifts the row over the screen until a tool button is pressed. Until
    /// then they are held for the lesson that they fill the row for: an order of their colour does not take them.
    void SetTempOrder(const std::vector<ColorIndex>& list);
    void UpLayer(bool isUp);
    bool IsHeldForLesson() const { return _isHeldForLesson; }

    /// At most one slot is free, and the row shows it.
    bool IsWarning() const { return _isWarning; }

    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;

private:
    Ref<Node> AddSlot();
    void PlaySlotOpening(Ref<Node> slot);
    void CheckoutWarning();
    void PlayWarningAnim(bool isShow);

    Ref<Node> _tmpList;
    TemplateRef _tmpBgPrefab;
    Ref<Image> _warningImg;
    Ref<Node> _warningObj;

    std::vector<Ref<RopeTempRope>> _tmpContents;
    bool _isWarning = false;
    bool _isHeldForLesson = false;
};

} // namespace GameLogic

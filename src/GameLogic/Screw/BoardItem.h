#pragma once

#include "GameLogic/Screw/ScrewItem.h"

namespace GameLogic {

/// The place of a screw in a board. Its node has a sprite, the rim, and a mask that cuts the board's face open.
class HoleItem : public Component {
public:
    /// The colour of its screw in a level that has `UseHoleColor`.
    ColorIndex ScrewColor() const { return _screwColor; }

    /// `sorting` is the order of the board's face.
    void SetSortingOrder(int sorting);
    /// Laid over what shows through the hole while it is empty, just above the board's face and under its screws, so
    /// that what lies below is seen to lie below; none in a hole without it.
    Ref<SpriteRenderer> Depth() const;

    /// Fields: ScrewColor.
    void Describe(Fields& fields) override;

private:
    ColorIndex _screwColor = ColorIndex::Unknown;
};

/// A board: a body that is still on two screws or more, swings on one and falls without, through every other board.
class BoardItem : public Component {
public:
    Ref<ScrewLayer> Layer() const { return _layer; }
    void SetLayer(Ref<ScrewLayer> layer) { _layer = layer; }
    Ref<RigidBody> Body() const { return _body; }
    Ref<PolygonCollider> Collider() const { return _collider; }
    Ref<SpriteRenderer> BoardSprite() const { return _boardSprite; }
    Ref<SpriteRenderer> EdgeSprite() const { return _edgeSprite; }
    const std::vector<Ref<HoleItem>>& HoleItems() const { return _holeItems; }

    /// Taken ones too.
    const ScrewList& ScrewItems() const { return _screwItems; }
    void AddScrew(Ref<ScrewItem> screw);

    GameLogic::BoardColor BoardColor() const { return _boardColor; }
    void SetBoardColor(GameLogic::BoardColor color);

    /// The face and the holes draw at `sorting`, the edge above them.
    void SetSortingOrder(int sorting);

    /// Puts the word by which taps know a board into the node's name.
    void CheckName();

    /// Of the upright box around the board.
    float GetArea() const;

    /// Flashes red: this board is why the tapped screw cannot be taken.
    void ShowWarning();

    /// Flashes red as a tap on a covered screw makes it, with the knock of one: the hammer cannot take this board, and
    /// waits for another. An outline still to come lies under the hammer's dark mask, so its edge flashes over every
    /// board, at `RefusedEdgeOrder`, and then goes back.
    void RefuseHammer();
    static constexpr int RefusedEdgeOrder =
        ScrewConstant::SCREW_BASE_LAYER_MASK + (ScrewConstant::MAX_SCEW_LAYER_COUNT + 1) * 10;

    /// A faint outline that does not move, over a matte shade of the colour that it will have: a board further down,
    /// in shadow and still to come, and no clear board in play.
    void Preview();
    /// Of a previewed board; none before its first preview.
    Ref<SpriteRenderer> Shade() const { return _shade; }

    /// Fades into play, the face from `edgeInitAlpha` or, when that is negative, from how it looks now.
    void Recover(float edgeInitAlpha);

    /// The hammer's blow: the screws go without ropes, and the board with them.
    void Break();
    void BreakAfter(float seconds);
    bool IsAboutToBreak() const { return _break.IsRunning(); }

    /// One of its screws was taken.
    void OnBreakScrew();
    /// Its last screw is gone: it falls through every board from now on, those of its own layer too, and so out of the
    /// board. Resting on one of its layer that still hangs, it would hide screws that the layers below need until that
    /// one let go as well. Passing, it still covers what it passes.
    void FallFreely();

    /// Fields: BoardSprite, EdgeSprite, _body, _collider.
    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;

private:
    Color FaceColor() const;
    Color ShadeColor() const;
    bool IsHeldAtCentre(const ScrewItem& screw) const;
    /// Keeps a board that hangs from this screw alone from swinging down over the tools below the boards.
    void KeepClearOfTheTools(const ScrewItem& screw) const;
    Task<> AssistSwing(Ref<ScrewItem> lastScrew);
    void Push(bool toTheLeft, float forcePerArea);

    Ref<SpriteRenderer> _boardSprite;
    Ref<SpriteRenderer> _edgeSprite;
    Ref<SpriteRenderer> _shade;
    Ref<RigidBody> _body;
    Ref<PolygonCollider> _collider;

    Ref<ScrewLayer> _layer;
    GameLogic::BoardColor _boardColor = GameLogic::BoardColor::Unknown;
    std::vector<Ref<HoleItem>> _holeItems;
    ScrewList _screwItems;
    Coroutine _assistRoutine;
    Timer _break;
    /// Puts a refused outline's edge back under the mask, at the order that it had.
    Timer _refusedEdge;
    int _edgeOrder = 0;
};

} // namespace GameLogic

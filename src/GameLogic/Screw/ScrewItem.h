#pragma once

#include "GameLogic/Screw/ScrewConstant.h"
#include "Platform/Scene/Component.h"

namespace Platform {
class HingeJoint;
class PolygonCollider;
class RigidBody;
class SpriteRenderer;
} // namespace Platform

namespace GameLogic {

class BoardItem;
class ScrewLayer;

enum class ScrewState {
    None,
    Work,     ///< on its board
    Finished, ///< taken, for good
};

/// A screw. It stays where it was placed and holds its board with a hinge.
class ScrewItem : public Component {
public:
    Ref<BoardItem> Board() const { return _board; }
    void SetBoard(Ref<BoardItem> board) { _board = board; }
    void SetJoinTarget(Ref<RigidBody> body);
    Ref<ScrewLayer> Layer() const;

    Ref<SpriteRenderer> ScrewImage() const { return _screwImage; }
    /// Draws the head at `order` and what greys it out while it is covered just above it.
    void SetSortingOrder(int order);
    Ref<HingeJoint> BoardJoint() const { return _boardJoint; }
    /// The outline that a board must overlap to cover the screw.
    Ref<PolygonCollider> ClickShape() const { return _clickShape; }

    GameLogic::ColorIndex ColorIndex() const { return _colorIndex; }
    bool ColorSetted() const { return _colorSetted; }
    void SetColorIndex(GameLogic::ColorIndex colorIndex);

    ScrewState State() const { return _state; }
    bool IsWorking() const { return _state == ScrewState::Work; }
    /// The node is active exactly in the state `Work`.
    void SetState(ScrewState state);

    /// Whether a tap may take the screw; not once the hammer is coming down on its board.
    bool FetchScrewEnable() const;

    /// Takes the screw off. A board left without screws falls free (`BoardItem::FallFreely`); with `triggleBoard` it
    /// is nudged into swinging or falling too.
    void Break(bool triggleBoard);

    /// Invisible, but still holding its board.
    void Hide();
    /// Fades in as its layer comes into play.
    void Recover();
    /// The answer to a tap while it is covered.
    void Shake();
    /// Eases the head towards its shaded look while a board of a higher layer covers it, and back once none does, so
    /// that a screw that a tap cannot take never looks free. Only the colour changes: its alpha is its layer's.
    /// Called every frame of its layer's play.
    void ShadeCover(bool isCovered);
    /// The shade has come all the way: 0 looks free, 1 covered.
    float CoverShade() const { return _coverShade; }
    void ShowRefreshEffect();

    /// Fields: ScrewImage, BoardJoint, ClickShape, CoverVeil (the head's outline, laid over it while it is covered).
    void Describe(Fields& fields) override;

private:
    Ref<SpriteRenderer> _screwImage;
    Ref<HingeJoint> _boardJoint;
    Ref<PolygonCollider> _clickShape;
    Ref<SpriteRenderer> _coverVeil;

    Ref<BoardItem> _board;
    ScrewState _state = ScrewState::Work;
    GameLogic::ColorIndex _colorIndex = GameLogic::ColorIndex::Unknown;
    bool _colorSetted = false;
    float _coverShade = 0;
    float _shadedAlpha = 1; ///< the head's alpha when the shade was last drawn
};

using ScrewList = std::vector<Ref<ScrewItem>>;

/// Those of `screws` that have not been taken, in order.
ScrewList WorkingScrews(const ScrewList& screws);

} // namespace GameLogic

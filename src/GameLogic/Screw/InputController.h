#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Scene/Component.h"

namespace Platform {
class PolygonCollider;
}

namespace GameLogic {

class BoardItem;
class LevelDirector;

/// What a tap chooses.
enum class ScrewEditState {
    Screw,
    Board, ///< while the hammer is armed
};

/// Turns a press on the board, in the frame in which it begins, into a call of the director.
class InputController : public Component {
public:
    struct Pick {
        /// Empty when nothing of the kind lies there.
        Ref<PolygonCollider> collider;
        /// Nothing of a higher layer lies over it at that point.
        bool isOnTop = false;
    };

    static Ref<InputController> Instance();

    Ref<LevelDirector> Director() const { return _director; }
    void SetDirector(Ref<LevelDirector> director) { _director = director; }
    ScrewEditState EditState() const { return _editState; }
    void SetEditState(ScrewEditState state) { _editState = state; }
    bool ClickEnable() const { return _clickEnable; }
    void SetClickEnable(bool enable) { _clickEnable = enable; }

    /// While set, as it is at first, a tap on a UI element does not reach the board.
    bool JudgeUI() const { return _judgeUI; }
    void SetJudgeUI(bool enable) { _judgeUI = enable; }
    static bool IsPointerOverUI();

    /// The highest collider at the point whose node's name holds the keyword; for screws, of two on a layer the nearer.
    static Pick IsClickObject(Vec2 worldPoint, std::string_view keyword);

    /// The highest board above `layer` that overlaps the collider, be it falling or not.
    static Ref<BoardItem> GetBoardItemCoverScrew(const PolygonCollider& collider, int layer);
    static bool IsCovered(const PolygonCollider& collider, int layer);
    /// The colliders of the boards above `layer`, falling or not: all that may cover a screw of that layer.
    static std::vector<Ref<PolygonCollider>> BoardsAbove(int layer);
    /// Whether one of `boards` overlaps the collider.
    static bool IsCovered(const PolygonCollider& collider, const std::vector<Ref<PolygonCollider>>& boards);

protected:
    void OnAwake() override;

private:
    void Update() override;
    void TapScrew(Vec2 worldPoint);
    void TapBoard(Vec2 worldPoint);

    Ref<LevelDirector> _director;
    ScrewEditState _editState = ScrewEditState::Screw;
    bool _clickEnable = true;
    bool _judgeUI = true;
};

} // namespace GameLogic

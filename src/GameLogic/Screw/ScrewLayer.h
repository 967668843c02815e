#pragma once

#include "GameLogic/Screw/ScrewItem.h"

namespace GameLogic {

class LevelDirector;
class ScrewLevel;

enum class LayerState {
    None,
    Work,     ///< in play
    Preview,  ///< faint outlines, no screws
    Wait,     ///< hidden
    Finished, ///< no screw left; its boards are falling
    Static,   ///< its boards have left the view
};

/// Marks the boards that the authoring functions make.
class LevelBoardConfig : public Component {};

/// Boards that lie side by side and collide with each other, and a screw for each of their holes.
class ScrewLayer : public Component {
public:
    /// Makes the screws.
    void Init(Ref<ScrewLevel> level);

    Ref<ScrewLevel> ParentLevel() const { return _parentLevel; }
    Ref<LevelDirector> Director() const;
    const std::vector<Ref<BoardItem>>& BoardItems() const { return _boardItems; }
    int HoleCount() const { return static_cast<int>(_screws.size()); }

    /// Counted from 0 at the top of the level.
    int LayerIndex() const { return _layerIndex; }
    void SetLayerIndex(int index) { _layerIndex = index; }
    /// -1 in a level whose colours are not dealt.
    int GroupIndex() const { return _groupIndex; }
    void SetGroupIndex(int index) { _groupIndex = index; }

    /// The node layer; higher ones cover lower ones. Setting it sets all sorting orders too.
    int LayerMask() const { return _layerMask; }
    void SetLayerMask(int mask);
    /// The sorting order of the boards' faces.
    int GetBaseLayerMask() const;

    LayerState State() const { return _state; }
    void SetState(LayerState state);
    bool IsWorkLayer() const { return _state == LayerState::Work; }
    bool IsCompleteState() const { return _state >= LayerState::Finished; }

    /// Finishes the layer when it has no screw left, which brings the next one into play.
    void CheckScrewState();

    /// Taken ones too, board by board and hole by hole.
    const ScrewList& Screws() const { return _screws; }
    ScrewList GetRemainScrews() const { return WorkingScrews(_screws); }
    int GetRemainScrewCount() const { return static_cast<int>(GetRemainScrews().size()); }
    ScrewList GetUnsetScrews() const;

    /// Colours the first `cnt` screws that have no colour; gives how many there were.
    int SetScrewColor(ColorIndex color, int cnt);
    /// Of the remaining screws, covered or not; each once.
    std::vector<ColorIndex> GetVisibleScrewColors() const;

    /// Gives all boards one colour: if possible none of `exceptColors` and none that a screw of the layer has.
    GameLogic::BoardColor RandomBoardColor(const std::vector<GameLogic::BoardColor>& exceptColors);
    GameLogic::BoardColor BoardColor() const { return _boardColor; }
    void CheckBoardName();

    // Authoring; the game calls none of these.

    const std::vector<Ref<LevelBoardConfig>>& Boards() const { return _boards; }
    Ref<LevelBoardConfig> BoardAddFunction();
    void BoardRemoveFunction(Ref<LevelBoardConfig> board);
    void CreateBoard() { _boards.push_back(BoardAddFunction()); }

    /// Fields: BoardRoot, ScrewRoot, Colors (the board colours to choose from; all by default), Boards.
    void Describe(Fields& fields) override;

protected:
    void OnStart() override;
    /// Shades the screws in play that a higher board covers.
    void Update() override;

private:
    static std::vector<GameLogic::BoardColor> AllBoardColors();

    void Preview();
    void Recover();
    void CheckFinishedLayer();

    Ref<Node> _boardRoot;
    Ref<Node> _screwRoot;
    std::vector<GameLogic::BoardColor> _colors = AllBoardColors();
    std::vector<Ref<LevelBoardConfig>> _boards;

    Ref<ScrewLevel> _parentLevel;
    std::vector<Ref<BoardItem>> _boardItems;
    ScrewList _screws;
    int _layerIndex = 1;
    int _groupIndex = -1;
    int _layerMask = 0;
    GameLogic::BoardColor _boardColor = GameLogic::BoardColor::Unknown;
    LayerState _state = LayerState::None;
    Timer _periodicCheck;

    /// A collider and the version of its node's transform, as the screws' cover was last tested with.
    struct CoverInput {
        ObjectId collider;
        std::uint32_t transform = 0;

        bool operator==(const CoverInput&) const = default;
    };
    /// The boards above, then the shape of each screw in play (an empty input for each other screw).
    std::vector<CoverInput> _coverInputs;
    /// Screw by screw.
    std::vector<bool> _covered;
};

using LayerList = std::vector<Ref<ScrewLayer>>;

} // namespace GameLogic

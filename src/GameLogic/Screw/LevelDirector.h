#pragma once

#include "GameLogic/Screw/ILevelListener.h"
#include "GameLogic/Screw/PsdExportData.h"
#include "Platform/Scene/Component.h"
#include "Platform/Scene/Templates.h"

namespace Platform {
class Camera;
}

namespace GameLogic {

class BaseBoxStrategy;
class InputController;
class ScrewLayer;
class ScrewLevel;

/// Owns the level on the board and is the one bridge between it and the level flow. The template "Screw/Board" is a
/// director with its input and level root; it only needs a camera.
class LevelDirector : public Component {
public:
    /// The seconds from a granted hammer to the break, which meets the blow of the hammer's animation.
    static constexpr float HammerDelay = 0.9f;

    LevelDirector();
    ~LevelDirector() override;

    /// The newest director; it destroys an older one.
    static Ref<LevelDirector> Instance();

    void SetCamera(Ref<Camera> camera) { _screwCamera = camera; }
    Ref<Camera> ScrewCamera() const { return _screwCamera; }
    void SetListener(Ref<ILevelListener> listener) { _levelListener = listener; }
    Ref<ILevelListener> LevelListener() const { return _levelListener; }
    void SetJudgeUI(bool enable);
    Ref<Node> LevelRoot() const { return _levelRoot; }
    const TemplateRef& ScrewPrefab() const { return _screwPrefab; }

    /// Cleans the board and, in the next frame, places the level of that `TbScrewLevel` row. The listener then hears
    /// `OnLevelInitCompleted` or `OnLevelLoadFailed`, unless another load or a clean came first. Without `paintData`
    /// the level reads its own picture. An id without a row fails and leaves the board as it is. A level of that row
    /// built ahead (`BuildSoon`) is placed and dealt; any other is built in that frame.
    void LoadLevel(int screwLevelId, PaintDataPtr paintData = {});
    /// That row's template, parsed; null when the row or its file fails, which is left for `LoadLevel` to report.
    static std::shared_ptr<const DataNode> TemplateOf(int screwLevelId);
    /// The sprites of a level's boards, to be decoded ahead, in the order in which its layers come into play: those of
    /// the top layers, which its first frame shows, before those of the layers that wait. Empty when its template
    /// fails.
    static std::vector<std::string> BoardSprites(const DataNode& level);
    /// For a level that is coming: in the next frame cuts its boards' outlines into convex pieces, and a moment later
    /// builds it under the board from that template, screws and all, awake and inactive, and not dealt: it draws
    /// nothing from the shared random source, so that the deal in the frame that places it is the same.
    void BuildSoon(int screwLevelId, std::shared_ptr<const DataNode> level);
    /// Also drops a level built ahead.
    void CleanLevel();

    /// Empty or null without a level.
    Ref<ScrewLevel> CurrentLevel() const { return _currentLevel; }
    BaseBoxStrategy* BoxStrategy() const { return _boxStrategy.get(); }
    PaintDataPtr GetPaintData() const;

    /// Of the level that is loading or shown; 0 after a clean.
    int CurrentLevelId() const { return _currentLevelId; }

    /// -1 without a level.
    int GetRemainLayerCount() const;
    int GetRemainScrewCount() const;

    /// Claims the colour of the next order: any, or the wished one. `Unknown` when there is none to claim.
    ColorIndex GetNextBoxColorIndex();
    ColorIndex GetNextBoxColorIndex(ColorIndex colorIndex);

    /// Runs the board's part of a tool, named by its goods id. False when it has none; only Refresh has.
    bool UseLevelTool(int toolType, bool useEffect);

    /// The hammer's use was granted: the board last passed to `OnBoardClicked` takes no more taps and breaks after
    /// `HammerDelay`. Gives the screws that it loses. Send these to the orders rather than those of the tap, as one
    /// may have been taken in between.
    std::vector<HammerScrewInfo> GrantHammer();

    // For the board and the input.

    std::vector<ColorIndex> GetCurrentBoxColors() const;
    std::vector<BoxScrewInfo> GetCurrentBoxScrewInfos() const;
    bool IsCovered(const ScrewItem& screw) const;
    /// The highest board over the screw.
    Ref<BoardItem> GetBoardItemCoverScrew(const ScrewItem& screw) const;
    void OnScrewClicked(Ref<ScrewItem> screw);
    void OnBoardClicked(Ref<BoardItem> board);
    /// By the level's `CurrentGroupFirst` as it stands now.
    void ChooseBoxStrategy();
    /// A layer has lost its last screw.
    void OnScrewFinished();

    /// Fields: ScrewPrefab, m_ScrewCamera, m_LevelRoot, m_InputController.
    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;
    void OnDestroy() override;

private:
    enum class Keep { Nothing, Ahead };

    void PlaceLevel(const std::string& prefabName, PaintDataPtr paintData);
    void FailLoad();
    void Clean(Keep keep);
    static void CutAhead(const DataNode& element);
    void BuildAhead(int screwLevelId, const DataNode& level);
    void DropAhead();

    TemplateRef _screwPrefab;
    Ref<Camera> _screwCamera;
    Ref<Node> _levelRoot;
    Ref<InputController> _inputController;

    Ref<ILevelListener> _levelListener;
    Ref<ScrewLevel> _currentLevel;
    std::unique_ptr<BaseBoxStrategy> _boxStrategy;
    Ref<BoardItem> _hammerTarget;
    Lifetime _load{this};
    Lifetime _buildAhead{this};
    /// Inactive under the level root.
    Ref<Node> _ahead;
    int _aheadLevelId = 0;
    int _currentLevelId = 0;
    bool _isOver = false;
};

} // namespace GameLogic

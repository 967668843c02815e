#include "GameLogic/Screw/LevelDirector.h"

#include "GameLogic/Screw/BoardItem.h"
#include "GameLogic/Screw/BoxStrategy.h"
#include "GameLogic/Screw/InputController.h"
#include "GameLogic/Screw/LevelTools.h"
#include "GameLogic/Screw/ScrewLevel.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbScrewLevel.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Render/Camera.h"

namespace GameLogic {
namespace {

PerRun<Ref<LevelDirector>> instance;

bool CanBeHammered(const BoardItem& board) {
    return board.Layer()->IsWorkLayer() && !board.IsAboutToBreak();
}

std::vector<HammerScrewInfo> ScrewsUnderHammer(const BoardItem& board) {
    std::vector<HammerScrewInfo> infos;
    for (const Ref<ScrewItem>& screw : WorkingScrews(board.ScrewItems()))
        infos.push_back({screw->ColorIndex(), screw->GetNode().Position()});
    return infos;
}

} // namespace

REGISTER_COMPONENT(LevelDirector);

LevelDirector::LevelDirector() = default;
LevelDirector::~LevelDirector() = default;

void LevelDirector::Describe(Fields& fields) {
    fields("ScrewPrefab", _screwPrefab)("m_ScrewCamera", _screwCamera);
    fields("m_LevelRoot", _levelRoot)("m_InputController", _inputController);
}

Ref<LevelDirector> LevelDirector::Instance() {
    return *instance;
}

void LevelDirector::OnAwake() {
    if (const Ref<LevelDirector> older = std::exchange(*instance, this)) {
        older->CleanLevel();
        older->DestroyImmediate();
    }
    _inputController->SetDirector(this);
}

void LevelDirector::SetJudgeUI(bool enable) {
    _inputController->SetJudgeUI(enable);
}

void LevelDirector::LoadLevel(int screwLevelId, PaintDataPtr paintData) {
    const DRScrewLevel* row = TableMgr::Table().TbScrewLevel().GetOrDefault(screwLevelId);
    if (!row) {
        Log::Error("There is no level {}", screwLevelId);
        Timer::NextFrame(_load, [this] { FailLoad(); });
        return;
    }
    CleanLevel();
    _currentLevelId = screwLevelId;
    Timer::NextFrame(_load, [this, name = row->PrefabName, paintData] { PlaceLevel(name, paintData); });
}

std::vector<std::string> LevelDirector::BoardSprites(int screwLevelId) {
    const DRScrewLevel* row = TableMgr::Table().TbScrewLevel().GetOrDefault(screwLevelId);
    try {
        return row ? Templates::SpritesOf(DataNode::Load(row->PrefabName)) : std::vector<std::string>();
    } catch (const Error&) {
        return {};
    }
}

void LevelDirector::PlaceLevel(const std::string& prefabName, PaintDataPtr paintData) {
    Ref<Node> placed;
    try {
        // From the file, as a template given by its name would be kept for the rest of the run.
        placed = Templates::Instantiate(DataNode::Load(prefabName), _levelRoot);
        _currentLevel = placed->GetComponent<ScrewLevel>();
        if (!_currentLevel)
            throw Error("its root has no ScrewLevel");
        _currentLevel->Init(this, _currentLevelId, std::move(paintData));
        _currentLevel->Adapt();
    } catch (const std::exception& error) {
        Log::Error("Cannot load the level {}: {}", prefabName, error.what());
        if (placed)
            placed->DestroyImmediate();
        FailLoad();
        return;
    }
    ChooseBoxStrategy();
    if (_levelListener)
        _levelListener->OnLevelInitCompleted();
}

void LevelDirector::FailLoad() {
    if (_levelListener)
        _levelListener->OnLevelLoadFailed();
}

void LevelDirector::ChooseBoxStrategy() {
    const bool groupFirst = _currentLevel->Config().currentGroupFirst;
    _boxStrategy = BoxStrategyFactory::CreateBoxStrategy(
        groupFirst ? BoxStrategyType::CurrentGroupFirst : BoxStrategyType::Normal, _currentLevel);
}

void LevelDirector::CleanLevel() {
    _load.Cancel();
    while (_levelRoot && _levelRoot->ChildCount() > 0)
        _levelRoot->Child(_levelRoot->ChildCount() - 1)->DestroyImmediate();
    _boxStrategy.reset();
    _currentLevelId = 0;
    _isOver = false;
}

void LevelDirector::OnDestroy() {
    if (_currentLevel)
        _currentLevel->GetNode().Destroy();
}

PaintDataPtr LevelDirector::GetPaintData() const {
    return _currentLevel ? _currentLevel->PaintData() : nullptr;
}

int LevelDirector::GetRemainLayerCount() const {
    return _currentLevel ? _currentLevel->GetRemainLayerCount() : -1;
}

int LevelDirector::GetRemainScrewCount() const {
    return _currentLevel ? _currentLevel->GetRemainScrewCount() : 0;
}

ColorIndex LevelDirector::GetNextBoxColorIndex() {
    return _boxStrategy ? _boxStrategy->GetNextBoxColor() : ColorIndex::Unknown;
}

ColorIndex LevelDirector::GetNextBoxColorIndex(ColorIndex colorIndex) {
    return _boxStrategy ? _boxStrategy->GetNextBoxColor(colorIndex) : ColorIndex::Unknown;
}

std::vector<ColorIndex> LevelDirector::GetCurrentBoxColors() const {
    return _levelListener ? _levelListener->GetCurrentBoxColors() : std::vector<ColorIndex>();
}

std::vector<BoxScrewInfo> LevelDirector::GetCurrentBoxScrewInfos() const {
    return _levelListener ? _levelListener->GetCurrentBoxScrewInfo() : std::vector<BoxScrewInfo>();
}

bool LevelDirector::UseLevelTool(int toolType, bool useEffect) {
    const auto tool = _currentLevel ? LevelToolFactory::CreateLevelTool(toolType, _currentLevel, useEffect) : nullptr;
    if (tool)
        tool->Run();
    return tool != nullptr;
}

bool LevelDirector::IsCovered(const ScrewItem& screw) const {
    return InputController::IsCovered(*screw.ClickShape(), screw.Layer()->LayerMask());
}

Ref<BoardItem> LevelDirector::GetBoardItemCoverScrew(const ScrewItem& screw) const {
    return InputController::GetBoardItemCoverScrew(*screw.ClickShape(), screw.Layer()->LayerMask());
}

void LevelDirector::OnScrewClicked(Ref<ScrewItem> screw) {
    const auto hide = [screw] {
        if (screw)
            screw->Hide();
    };
    const auto remove = [screw] {
        if (!screw || !screw->IsWorking())
            return;
        screw->Break(true);
        screw->Layer()->CheckScrewState();
    };
    if (_levelListener)
        _levelListener->OnScrewClicked(screw, hide, remove);
}

void LevelDirector::OnBoardClicked(Ref<BoardItem> board) {
    if (board && !CanBeHammered(*board))
        return;
    if (board)
        _hammerTarget = board;
    if (_levelListener)
        _levelListener->OnBoardClicked(board, board ? ScrewsUnderHammer(*board) : std::vector<HammerScrewInfo>());
}

std::vector<HammerScrewInfo> LevelDirector::GrantHammer() {
    const Ref<BoardItem> board = std::exchange(_hammerTarget, {});
    if (!board || !CanBeHammered(*board))
        return {};
    board->BreakAfter(HammerDelay);
    return ScrewsUnderHammer(*board);
}

void LevelDirector::OnScrewFinished() {
    if (_isOver || !_currentLevel || !_currentLevel->LevelFinished(false))
        return;
    _isOver = true;
    if (_levelListener)
        _levelListener->OnScrewFinished();
}

} // namespace GameLogic

/*
 * Loads, shows and clears the one level on the board, and carries taps, colour requests and tool
 * calls between that level and the listener. A load cleans the board first and places the level a
 * frame later, either one built ahead and kept inactive or one built on the spot; both are then
 * dealt, adapted, given a box strategy and announced, in that order. Delayed work hangs on two
 * lifetimes, one for the load and one for the build ahead, so that either can be cancelled alone.
 * The hammer takes two steps: a tap stores its target, and a later grant breaks it.
 */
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
#include "Platform/Host/Input.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Render/Camera.h"
#include "Platform/Ui/EventSystem.h"

#include <unordered_set>

namespace GameLogic {
namespace {

PerRun<Ref<LevelDirector>> instance;

/// From the tap that asks for a level, the build waits for home's closing to be under way: the frame after the tap
/// cuts the boards' outlines, and this one builds.
constexpr float BuildAheadSeconds = 0.1f;

// Asked at the tap and again at the grant, since the board's state may change between the two.
bool CanBeHammered(const BoardItem& board) {
    return board.Layer()->IsWorkLayer() && !board.IsAboutToBreak();
}

/// The nodes of a level's template that hold a layer, in the order in which `ScrewLevel` takes its layers.
void FindLayerNodes(const DataNode& node, std::vector<const DataNode*>& layers) {
    if (std::ranges::any_of(node.children, [](const DataNode& child) { return child.tag == "ScrewLayer"; }))
        layers.push_back(&node);
    for (const DataNode& child : node.children) {
        if (child.tag == "Node")
            FindLayerNodes(child, layers);
    }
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
    // The new director is registered before the older one is torn down, so whatever asks for the
    // instance during the teardown gets the new one.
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
        // The failure is told a frame later, as a success would be, so the listener never hears of
        // it from inside its own call to `LoadLevel`.
        Timer::NextFrame(_load, [this] { FailLoad(); });
        return;
    }
    // This must come before the two lines below: it cancels a pending load and sets the level id
    // to 0, and would undo both. A level built ahead is spared, as it may be the one asked for.
    Clean(Keep::Ahead);
    _currentLevelId = screwLevelId;
    Timer::NextFrame(_load, [this, name = row->PrefabName, paintData] { PlaceLevel(name, paintData); });
}

std::shared_ptr<const DataNode> LevelDirector::TemplateOf(int screwLevelId) {
    const DRScrewLevel* row = TableMgr::Table().TbScrewLevel().GetOrDefault(screwLevelId);
    try {
        // A missing row and an unreadable file both end as null, which `BuildSoon` accepts and
        // ignores.
        return row ? std::make_shared<const DataNode>(DataNode::Load(row->PrefabName)) : nullptr;
    } catch (const Error&) {
        return nullptr;
    }
}

std::vector<std::string> LevelDirector::BoardSprites(const DataNode& level) {
    std::vector<const DataNode*> layers;
    FindLayerNodes(level, layers);
    // Sorted by the number in the layer's name. Layers with equal numbers stay in template order.
    std::ranges::stable_sort(layers, {},
                             [](const DataNode* layer) { return ScrewLevel::LayerNumber(layer->Get("name")); });
    std::vector<std::string> sprites;
    std::unordered_set<std::string> listed;
    const auto add = [&](const std::vector<std::string>& more) {
        for (const std::string& sprite : more) {
            // A sprite keeps the place of its first use: layers that give a, b and then b, c leave
            // a, b, c.
            if (listed.insert(sprite).second)
                sprites.push_back(sprite);
        }
    };
    try {
        for (const DataNode* layer : layers)
            add(Templates::SpritesOf(*layer));
        // The whole template comes last, to add what lies outside the layers. What the layers gave
        // already is dropped by `listed`.
        add(Templates::SpritesOf(level));
    } catch (const Error&) {
        // One failure discards the sprites gathered so far too, so the caller gets a full list or
        // none.
        return {};
    }
    return sprites;
}

void LevelDirector::CutAhead(const DataNode& element) {
    // Only a collider with points and no radius has an outline to cut.
    if (element.tag == "PolygonCollider" && element.Get("radius").empty() && !element.Get("points").empty()) {
        try {
            // The call's result is not kept here.
            PolygonCollider::CutAhead(ReadField<Polygon>(element.Get("points")));
        } catch (const std::exception&) {
            // Its collider reports it.
        }
    }
    for (const DataNode& child : element.children)
        CutAhead(child);
}

void LevelDirector::BuildSoon(int screwLevelId, std::shared_ptr<const DataNode> level) {
    if (!level)
        return;
    // Cancels the timers of an earlier call as well, so at most one level is waiting or being
    // built ahead.
    DropAhead();
    // Both timers hold the shared template, so it lives until the later one has run, even if the
    // caller lets go of it. `DropAhead` cancels them together.
    Timer::NextFrame(_buildAhead, [level] { CutAhead(*level); });
    Timer::After(_buildAhead, BuildAheadSeconds, [this, screwLevelId, level] { BuildAhead(screwLevelId, *level); });
}

void LevelDirector::BuildAhead(int screwLevelId, const DataNode& level) {
    // Under a hidden board its nodes would not wake, and its boards would find no holes for their screws.
    if (!_levelRoot || !_levelRoot->ActiveInHierarchy())
        return;
    Ref<Node> built;
    try {
        built = Templates::Instantiate(level, _levelRoot);
        const Ref<ScrewLevel> screwLevel = built->GetComponent<ScrewLevel>();
        if (!screwLevel)
            throw Error("its root has no ScrewLevel");
        // The build stops short of `Deal`, which `PlaceLevel` calls when the level is really
        // shown.
        screwLevel->Build(this, screwLevelId);
    } catch (const std::exception&) {
        // Built again in the frame that places it, which reports the fault.
        if (built)
            built->DestroyImmediate();
        return;
    }
    // Awake, and out of sight and of the simulation until it is placed.
    built->SetActive(false);
    // Set only once the build has succeeded, so `_ahead` never names a half-built level.
    _ahead = built;
    _aheadLevelId = screwLevelId;
}

void LevelDirector::DropAhead() {
    // The timers go first, so that no build can follow the drop. Without a level ahead the rest
    // changes nothing, and the call may be repeated.
    _buildAhead.Cancel();
    if (_ahead)
        _ahead->DestroyImmediate();
    _ahead = {};
    _aheadLevelId = 0;
}

void LevelDirector::PlaceLevel(const std::string& prefabName, PaintDataPtr paintData) {
    Ref<Node> placed;
    // The level is taken out of `_ahead` before `DropAhead`, which would otherwise destroy it. If
    // level 12 was built ahead and 13 is loading, it stays there and is destroyed.
    if (_ahead && _aheadLevelId == _currentLevelId)
        placed = std::exchange(_ahead, {});
    DropAhead();
    try {
        if (placed) {
            placed->SetActive(true);
            _currentLevel = placed->GetComponent<ScrewLevel>();
        } else {
            // From the file, as a template given by its name would be kept for the rest of the run.
            placed = Templates::Instantiate(DataNode::Load(prefabName), _levelRoot);
            _currentLevel = placed->GetComponent<ScrewLevel>();
            if (!_currentLevel)
                throw Error("its root has no ScrewLevel");
            _currentLevel->Build(this, _currentLevelId);
        }
        // From here both routes are the same, whether the level was built ahead or just now.
        _currentLevel->Deal(std::move(paintData));
        _currentLevel->Adapt();
    } catch (const std::exception& error) {
        Log::Error("Cannot load the level {}: {}", prefabName, error.what());
        // `placed` is still null when reading or instantiating the template threw, and then there
        // is nothing to remove.
        if (placed)
            placed->DestroyImmediate();
        FailLoad();
        return;
    }
    // The strategy must exist before the listener is told, since the listener may ask for box
    // colours at once and would get `Unknown`.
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
    // Replaces the strategy in use. The setting is read at this call only, so a later change of it
    // takes effect when this is called again.
    _boxStrategy = BoxStrategyFactory::CreateBoxStrategy(
        groupFirst ? BoxStrategyType::CurrentGroupFirst : BoxStrategyType::Normal, _currentLevel);
}

void LevelDirector::CleanLevel() {
    Clean(Keep::Nothing);
}

void LevelDirector::Clean(Keep keep) {
    _load.Cancel();
    if (keep == Keep::Nothing)
        DropAhead();
    // Runs from the last child down, so a removal does not shift those still to come. Without a
    // level root it starts at -1 and does nothing.
    for (int index = _levelRoot ? _levelRoot->ChildCount() - 1 : -1; index >= 0; --index) {
        // Destroying one child may take others with it, so the index is checked against the
        // present count.
        if (index >= _levelRoot->ChildCount())
            continue;
        // After `Keep::Nothing` `_ahead` is empty and each child goes; after `Keep::Ahead` the
        // level built ahead stays.
        if (const Ref<Node> child = _levelRoot->Child(index); child != _ahead)
            child->DestroyImmediate();
    }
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
    // There is no strategy from a clean until the next level is placed, so a request in that time
    // claims nothing.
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
    // Without a level no tool is made, and the answer is false as for a tool that has no board
    // part.
    const auto tool = _currentLevel ? LevelToolFactory::CreateLevelTool(toolType, _currentLevel, useEffect) : nullptr;
    if (tool)
        tool->Run();
    return tool != nullptr;
}

bool LevelDirector::IsCovered(const ScrewItem& screw) const {
    // The screw's own layer is the limit: only boards above it are looked at. This stops at the
    // first overlap, while `GetBoardItemCoverScrew` goes through them all to find the highest.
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
        // Checked when the listener calls, not when the screw was tapped. If the screw has gone or
        // stopped working by then, by the hammer for instance, the call does nothing.
        if (!screw || !screw->IsWorking())
            return;
        screw->Break(true);
        // The layer checks its screws after the break, not before it.
        screw->Layer()->CheckScrewState();
    };
    if (_levelListener)
        _levelListener->OnScrewClicked(screw, hide, remove);
}

void LevelDirector::OnBoardClicked(Ref<BoardItem> board) {
    if (board && !CanBeHammered(*board)) {
        // The hammer stays up for another board; the tap is still seen to land, unless it was meant for a button.
        if (!EventSystem::ClickTarget(Input::PointerPosition()))
            board->RefuseHammer();
        return;
    }
    // A tap on no board reaches the listener but leaves an earlier target in place: after a tap on
    // a board and one beside it, a grant still breaks that board.
    if (board)
        _hammerTarget = board;
    if (_levelListener)
        _levelListener->OnBoardClicked(board, board ? ScrewsUnderHammer(*board) : std::vector<HammerScrewInfo>());
}

std::vector<HammerScrewInfo> LevelDirector::GrantHammer() {
    // Taking the target out makes a grant good for one break. A second grant without a new tap
    // gives an empty list.
    const Ref<BoardItem> board = std::exchange(_hammerTarget, {});
    // The board may be gone or already about to break since the tap; then nothing is broken and no
    // screws are reported.
    if (!board || !CanBeHammered(*board))
        return {};
    // The break comes 0.9 seconds later, so the board still has its working screws when they are
    // listed below.
    board->BreakAfter(HammerDelay);
    return ScrewsUnderHammer(*board);
}

void LevelDirector::OnScrewFinished() {
    // Called for a layer, so the level as a whole is asked whether it is finished. `_isOver` keeps
    // the listener from being told twice, and stays set until the next clean.
    if (_isOver || !_currentLevel || !_currentLevel->LevelFinished(false))
        return;
    _isOver = true;
    if (_levelListener)
        _levelListener->OnScrewFinished();
}

} // namespace GameLogic

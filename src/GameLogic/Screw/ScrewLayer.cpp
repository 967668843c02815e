/*
 * Runs one layer of boards and their screws, from making the screws until the last board has left
 * the view. Init comes first: it sets the parent level, through which the director is reached, and
 * fills the lists that the sorting, state and colour methods walk. While the layer is in play,
 * Update shades its covered screws. A timer looks for the end of the layer and switches off boards
 * that are far out of view; finishing informs the parent level and then the director.
 */
#include "GameLogic/Screw/ScrewLayer.h"

#include "GameLogic/Screw/BoardItem.h"
#include "GameLogic/Screw/InputController.h"
#include "GameLogic/Screw/LevelDirector.h"
#include "GameLogic/Screw/ScrewHelper.h"
#include "GameLogic/Screw/ScrewLevel.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Renderer.h"

namespace GameLogic {
namespace {

constexpr float CheckPeriod = 0.1f;
// Leaves room for everything one layer draws. With a base of 1000, layer 14 has its boards at
// 1140, screw heads at 1142 and veils at 1143, all below the boards of layer 15 at 1150.
constexpr int OrdersPerLayer = 10;
constexpr int ScrewOrderOffset = 2;

} // namespace

REGISTER_COMPONENT(LevelBoardConfig);
REGISTER_COMPONENT(ScrewLayer);

void ScrewLayer::Describe(Fields& fields) {
    fields("BoardRoot", _boardRoot)("ScrewRoot", _screwRoot)("Colors", _colors)("Boards", _boards);
}

std::vector<BoardColor> ScrewLayer::AllBoardColors() {
    using enum GameLogic::BoardColor;
    return {Orange, Red, Yellow, Blue, Cyan, Pink, Purple, Green, Brown, Navyblue};
}

void ScrewLayer::OnStart() {
    _periodicCheck = Timer::Repeat(this, CheckPeriod, CheckPeriod, [this] { CheckFinishedLayer(); });
}

void ScrewLayer::Update() {
    const Ref<LevelDirector> director = Director();
    if (!IsWorkLayer() || !director)
        return;
    // Boards stand still until they fall, and screws until they go: the overlaps are tested again only in a frame in
    // which a board above or a screw in play has come, gone or moved.
    const std::vector<Ref<PolygonCollider>> boards = InputController::BoardsAbove(_layerMask);
    std::vector<CoverInput> inputs;
    inputs.reserve(boards.size() + _screws.size());
    for (const Ref<PolygonCollider>& board : boards)
        inputs.push_back({board.Identity(), board->GetNode().TransformVersion()});
    // A taken screw keeps its place with an empty input, so taking it changes the list and causes
    // a new test.
    for (const Ref<ScrewItem>& screw : _screws) {
        if (screw->IsWorking())
            inputs.push_back({screw->ClickShape().Identity(), screw->ClickShape()->GetNode().TransformVersion()});
        else
            inputs.emplace_back();
    }
    // `_coverInputs` starts empty, so the first frame with a screw always differs and sizes
    // `_covered` before the loop below reads it.
    if (inputs != _coverInputs) {
        _coverInputs = std::move(inputs);
        _covered.assign(_screws.size(), false);
        for (size_t i = 0; i < _screws.size(); ++i)
            _covered[i] = _screws[i]->IsWorking() && InputController::IsCovered(*_screws[i]->ClickShape(), boards);
    }
    // Runs even when no overlap was tested again, because ShadeCover moves the shade by one
    // frame's step and follows the head's alpha.
    for (size_t i = 0; i < _screws.size(); ++i) {
        if (_screws[i]->IsWorking())
            _screws[i]->ShadeCover(_covered[i]);
    }
}

Ref<LevelDirector> ScrewLayer::Director() const {
    return _parentLevel ? _parentLevel->Director() : nullptr;
}

// Call it once: the screws are appended to `_screws`. The parent level is set first because
// Director() goes through it.
void ScrewLayer::Init(Ref<ScrewLevel> level) {
    _parentLevel = level;
    _boardItems = _boardRoot->GetComponentsInChildren<BoardItem>();
    for (const Ref<BoardItem>& board : _boardItems) {
        board->SetLayer(this);
        for (const Ref<HoleItem>& hole : board->HoleItems()) {
            const auto screw = Director()->ScrewPrefab().Instantiate(_screwRoot)->GetComponent<ScrewItem>();
            screw->GetNode().SetPosition(hole->GetNode().Position());
            screw->SetBoard(board);
            screw->SetJoinTarget(board->Body());
            // Otherwise the screws stay unset, and SetScrewColor can colour them later.
            if (level->Config().useHoleColor)
                screw->SetColorIndex(hole->ScrewColor());
            _screws.push_back(screw);
            board->AddScrew(screw);
        }
    }
}

int ScrewLayer::GetBaseLayerMask() const {
    return _parentLevel->ScrewBaseLayerMask() + _layerMask * OrdersPerLayer;
}

// The mask is stored before the loops because GetBaseLayerMask reads it.
void ScrewLayer::SetLayerMask(int mask) {
    _layerMask = mask;
    GetNode().SetLayerRecursively(mask);
    for (const Ref<BoardItem>& board : _boardItems)
        board->SetSortingOrder(GetBaseLayerMask());
    for (const Ref<ScrewItem>& screw : _screws)
        screw->SetSortingOrder(GetBaseLayerMask() + ScrewOrderOffset);
}

// Recover runs only on the way from Preview or Wait into Work; a layer that goes there straight
// from None does not fade in. Preview needs its class name here, since `using enum` makes the bare
// name the enumerator.
void ScrewLayer::SetState(LayerState state) {
    using enum LayerState;
    GetNode().SetActive(state == Work || state == Preview || state == Finished);
    if (state == Work && (_state == Preview || _state == Wait))
        Recover();
    else if (state == Preview)
        ScrewLayer::Preview();
    // Stored last, because Recover still reads the state being left: it passes 0 to the boards
    // after Wait and -1 after Preview.
    _state = state;
}

void ScrewLayer::Preview() {
    for (const Ref<BoardItem>& board : _boardItems)
        board->Preview();
    _screwRoot->SetActive(false);
}

void ScrewLayer::Recover() {
    for (const Ref<BoardItem>& board : _boardItems)
        board->Recover(_state == LayerState::Wait ? 0 : -1);
    _screwRoot->SetActive(true);
    for (const Ref<ScrewItem>& screw : _screws)
        screw->Recover();
}

// The first test makes a repeated call harmless, so the director hears of the end once. It relies
// on Finished and Static being the last values of LayerState.
void ScrewLayer::CheckScrewState() {
    if (IsCompleteState() || GetRemainScrewCount() > 0)
        return;
    // Set before the level updates its layers, so that this one already counts as complete.
    SetState(LayerState::Finished);
    _parentLevel->UpdateLayersState();
    Director()->OnScrewFinished();
}

void ScrewLayer::CheckFinishedLayer() {
    // A lesson takes screws off without telling their layer, which would then hold its place in play for ever.
    if (IsWorkLayer())
        CheckScrewState();
    // A layer that was finished just above passes this test and has its boards checked in the same
    // call.
    if (!IsWorkLayer() && _state != LayerState::Finished)
        return;

    const Ref<Camera> camera = Director()->ScrewCamera();
    bool anyInView = false;
    for (const Ref<BoardItem>& board : _boardItems) {
        Node& node = board->GetNode();
        // Margins of -1 keep a board active until its origin is more than half a screen outside.
        // Without a camera no board is switched off here.
        if (node.ActiveSelf() && camera && !ScrewHelper::TargetInView(node, *camera, -1, -1))
            node.SetActive(false);
        anyInView |= node.ActiveSelf();
    }
    if (_state == LayerState::Finished && !anyInView) {
        // Also switches off the layer's node. Static layers need no further checks, so the timer
        // ends with it.
        SetState(LayerState::Static);
        _periodicCheck.Cancel();
    }
}

ScrewList ScrewLayer::GetUnsetScrews() const {
    ScrewList unset = _screws;
    std::erase_if(unset, [](const Ref<ScrewItem>& screw) { return screw->ColorSetted(); });
    return unset;
}

// With `cnt` 3 and two unset screws it colours both and returns 2. The list is a copy, so
// colouring a screw does not shift the ones after it.
int ScrewLayer::SetScrewColor(ColorIndex color, int cnt) {
    const ScrewList unset = GetUnsetScrews();
    const int count = std::min(cnt, static_cast<int>(unset.size()));
    for (int i = 0; i < count; ++i)
        unset[i]->SetColorIndex(color);
    return count;
}

std::vector<ColorIndex> ScrewLayer::GetVisibleScrewColors() const {
    std::vector<ColorIndex> colors;
    for (const Ref<ScrewItem>& screw : GetRemainScrews())
        ScrewHelper::AddOnce(colors, screw->ColorIndex());
    return colors;
}

// Colour the screws first: an unset one maps to Unknown and rules out none of the default colours.
// Taken screws still count.
BoardColor ScrewLayer::RandomBoardColor(const std::vector<GameLogic::BoardColor>& exceptColors) {
    if (_colors.empty())
        throw Error("{} has no board colours", GetNode().Path());
    auto candidates = _colors;
    for (const GameLogic::BoardColor color : exceptColors)
        std::erase(candidates, color);
    for (const Ref<ScrewItem>& screw : _screws)
        std::erase(candidates, ScrewConstant::GetBoardColorFromIndex(screw->ColorIndex()));

    // With Red, Blue and Green to choose from, Red excepted and a blue screw, Green is left. A
    // green screw as well would empty the list, and the draw is then from all three.
    _boardColor = ScrewHelper::DrawOne(candidates.empty() ? _colors : candidates);
    for (const Ref<BoardItem>& board : _boardItems)
        board->SetBoardColor(_boardColor);
    return _boardColor;
}

void ScrewLayer::CheckBoardName() {
    for (const Ref<BoardItem>& board : _boardItems)
        board->CheckName();
}

// Makes only the node and its component; CreateBoard adds the result to `_boards`. With two
// entries there, the new node is named Board3.
Ref<LevelBoardConfig> ScrewLayer::BoardAddFunction() {
    return Node::Create(fmt::format("Board{}", _boards.size() + 1), _boardRoot)->AddComponent<LevelBoardConfig>();
}

// The entry leaves the list before its node is destroyed. A null reference destroys nothing.
void ScrewLayer::BoardRemoveFunction(Ref<LevelBoardConfig> board) {
    ScrewHelper::RemoveFirst(_boards, board);
    if (board)
        board->GetNode().DestroyImmediate();
}

} // namespace GameLogic

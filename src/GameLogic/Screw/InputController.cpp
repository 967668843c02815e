/*
 * On a fresh pointer press, turns the screen position into a world point and hands it to the
 * director as a tapped screw or board, as the edit state says. Both taps go through one pick,
 * which sorts the colliders under the point from the highest layer down and takes the first whose
 * node name holds a keyword. The static cover tests work on whole shapes instead of a point and
 * share no state with the taps, so the director can ask them about a screw at any time.
 */
#include "GameLogic/Screw/InputController.h"

#include "GameLogic/Manager/VibrateManager.h"
#include "GameLogic/Screw/BoardItem.h"
#include "GameLogic/Screw/LevelDirector.h"
#include "GameLogic/Screw/ScrewHelper.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Core/Strings.h"
#include "Platform/Host/Input.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Render/Camera.h"
#include "Platform/Ui/EventSystem.h"

namespace GameLogic {

using ScrewConstant::KEY_BOARD;
using ScrewConstant::KEY_SCREW;
using ScrewHelper::NameHolds;

namespace {

PerRun<Ref<InputController>> instance;

} // namespace

REGISTER_COMPONENT(InputController);

Ref<InputController> InputController::Instance() {
    return *instance;
}

void InputController::OnAwake() {
    *instance = this;
}

bool InputController::IsPointerOverUI() {
    return EventSystem::IsPointerOverUi();
}

void InputController::Update() {
    // The director and its camera are set from outside and may still be missing, so both are
    // tested before the camera is used below.
    if (!Input::PointerPressed() || !_clickEnable || !_director || !_director->ScrewCamera())
        return;
    if (_judgeUI && IsPointerOverUI())
        return;
    const Vec2 point = _director->ScrewCamera()->ScreenToWorld(Input::PointerPosition());
    if (_editState == ScrewEditState::Board)
        TapBoard(point);
    else
        TapScrew(point);
}

void InputController::TapScrew(Vec2 worldPoint) {
    // A board of a higher layer at the point lies over whatever is below it there, also where one of its emptied holes
    // lets a lower screw show: that screw reads as covered by its shade, and the tap goes to nothing.
    const Pick pick = IsClickObject(worldPoint, KEY_SCREW);
    // A screw with something of a higher layer at the point counts as no screw here, so that tap
    // ends without a shake or a warning.
    const Ref<ScrewItem> screw = pick.isOnTop ? pick.collider->GetComponentInParent<ScrewItem>() : nullptr;
    if (!screw)
        return;
    // The pick looked at one point only. A board may miss that point and still overlap the screw's
    // click shape, and then the tap warns instead of taking the screw.
    if (const Ref<BoardItem> cover = _director->GetBoardItemCoverScrew(*screw)) {
        cover->ShowWarning();
        screw->Shake();
        VibrateManager::Instance().VibrateFunc(VibrateType::ClickBoard);
    } else if (screw->FetchScrewEnable()) {
        _director->OnScrewClicked(screw);
    } else {
        screw->Shake();
    }
}

void InputController::TapBoard(Vec2 worldPoint) {
    const Pick pick = IsClickObject(worldPoint, KEY_BOARD);
    // A tap that meets no board is passed on as null, since the listener is told of that too.
    _director->OnBoardClicked(pick.collider ? pick.collider->GetComponent<BoardItem>() : nullptr);
}

InputController::Pick InputController::IsClickObject(Vec2 worldPoint, std::string_view keyword) {
    std::vector<Ref<PolygonCollider>> hits = Physics::OverlapPoint(worldPoint);
    // Of two screws on one layer the nearer is meant; a board is chosen as the query finds it.
    const bool byDistance = ToLower(keyword) == ToLower(KEY_SCREW);
    std::ranges::stable_sort(hits, {}, [worldPoint, byDistance](const Ref<PolygonCollider>& hit) {
        // The layer is negated so that an ascending sort puts the highest first: layers 3 and 5
        // become -3 and -5, and 5 leads. For boards the second key is 0 throughout, and the stable
        // sort keeps the query's order.
        return std::pair(-hit->GetNode().Layer(),
                         byDistance ? glm::distance(hit->GetNode().Position(), worldPoint) : 0);
    });
    for (const Ref<PolygonCollider>& hit : hits) {
        // Being on top means sharing the front hit's layer, not being the front hit. With hits on
        // layers 5, 5 and 3, a match in second place is on top, while one on layer 3 is not.
        if (NameHolds(hit->GetNode(), keyword))
            return {hit, hit->GetNode().Layer() == hits.front()->GetNode().Layer()};
    }
    return {};
}

Ref<BoardItem> InputController::GetBoardItemCoverScrew(const PolygonCollider& collider, int layer) {
    Ref<BoardItem> highest;
    for (const Ref<PolygonCollider>& board : BoardsAbove(layer)) {
        const Node& node = board->GetNode();
        // `layer` rises with each board found, so one pass ends at the highest. From layer 2,
        // boards on 4, 3 and 6 that all overlap give 4, skip 3, then give 6. Of two on the same
        // layer the first found stays.
        if (node.Layer() > layer && board.Get() != &collider && board->Overlaps(collider)) {
            layer = node.Layer();
            highest = node.GetComponent<BoardItem>();
        }
    }
    return highest;
}

bool InputController::IsCovered(const PolygonCollider& collider, int layer) {
    return IsCovered(collider, BoardsAbove(layer));
}

std::vector<Ref<PolygonCollider>> InputController::BoardsAbove(int layer) {
    std::vector<Ref<PolygonCollider>> boards = Physics::CollidersAbove(layer);
    std::erase_if(boards,
                  [](const Ref<PolygonCollider>& collider) { return !NameHolds(collider->GetNode(), KEY_BOARD); });
    return boards;
}

bool InputController::IsCovered(const PolygonCollider& collider, const std::vector<Ref<PolygonCollider>>& boards) {
    return std::ranges::any_of(boards, [&](const Ref<PolygonCollider>& board) {
        // The collider may itself be among the boards, and must not count as its own cover.
        return board.Get() != &collider && board->Overlaps(collider);
    });
}

} // namespace GameLogic

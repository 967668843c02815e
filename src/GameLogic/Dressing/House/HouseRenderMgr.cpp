/*
 * Shows one backdrop per chapter, a house model or a flat picture, and lets a finger pan the house
 * sideways. ShowRenderHouse picks the kind from the chapter's StudioId and releases the other kind
 * before it shows the new one. The house it loads is fitted to the screen, then handed to the
 * character as a follow point and to the controller together with the dress camera. Each accepted
 * drag step goes back through the manager, so that the character moves along with the house.
 */
#include "GameLogic/Dressing/House/HouseRenderMgr.h"

#include "GameLogic/Camera/CameraHelper.h"
#include "GameLogic/Camera/CameraStackTool.h"
#include "GameLogic/Dressing/GameTask/GTaskMgr.h"
#include "GameLogic/Dressing/Human/HumanRenderMgr.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameMain/GameModule.h"
#include "GameProto/Config/TableMgr.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Host/Input.h"
#include "Platform/Render/Camera.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/EventSystem.h"
#include "Platform/Ui/Image.h"

namespace GameLogic {
namespace {

PerRun<Ref<HouseRenderMgr>> instance;

// Empty while there is no camera group; a controller given an empty camera ignores input.
Ref<Camera> DressCamera() {
    const Ref<CameraGroup> group = CameraGroup::Instance();
    return group ? group->dressCamera : Ref<Camera>();
}

} // namespace

// HouseController

void HouseController::Describe(Fields& fields) {
    fields("enableDrag", _enableDrag)("edgeThreshold", EdgeThreshold);
}

void HouseController::Update() {
    if (!HouseRender || !HouseCamera || !_enableDrag)
        return;
    const Vec2 pointer = Input::PointerPosition();
    // A press over the main screen's buttons is theirs; a drag that began on the house goes on over them.
    if (Input::PointerPressed() && !EventSystem::IsPointerOverUi())
        BeginHandler(pointer);
    else if (Input::PointerReleased())
        EndHandler(pointer);
    else if (Input::PointerHeld() && _isDragging)
        MoveHandler(pointer);
}

Vec2 HouseController::ToWorld(Vec2 screenPoint) const {
    return HouseCamera->ScreenToWorld(screenPoint);
}

void HouseController::BeginHandler(Vec2 screenPoint) {
    // Movement is measured from here in world units, so the house keeps pace with the finger
    // whatever the camera's zoom.
    _mouseDownWorldPos = _lastWorldPos = ToWorld(screenPoint);
    _isDragging = true;
}

void HouseController::EndHandler(Vec2 /*screenPoint*/) {
    _isDragging = false;
}

// Tries the step before taking it: both edge points are projected as if the house had already
// moved, and a step that would bring one inside its margin is refused whole, not shortened.
void HouseController::MoveHandler(Vec2 screenPoint) {
    const Vec2 point = ToWorld(screenPoint);
    const float dx = point.x - _lastWorldPos.x;
    if (dx == 0 || !HouseRender->LeftPoint || !HouseRender->RightPoint)
        return;
    // The same world shift is added to the local position below, which holds as long as the parent
    // node is neither scaled nor turned.
    const Vec2 shift(dx, 0);
    const float left = HouseCamera->WorldToScreen(HouseRender->LeftPoint->Position() + shift).x;
    const float right = HouseCamera->WorldToScreen(HouseRender->RightPoint->Position() + shift).x;
    // An edge point exactly on the margin is still outside it, whatever the rounding of the projection.
    constexpr float Rounding = 1e-3f;
    // With a threshold of 20, a left point that would land at -10 px refuses a drag to the right,
    // while one landing at -20 still passes. A house fitted exactly to the screen has its points
    // at 0 and the full width, so it moves neither way.
    const bool leftOut = left > -EdgeThreshold + Rounding;
    const bool rightOut = right < Screen::Width() + EdgeThreshold - Rounding;
    if ((dx > 0 && leftOut) || (dx < 0 && rightOut))
        return;
    const Ref<HouseRenderMgr> manager = HouseRenderMgr::Instance();
    const Vec2 position = HouseRender->GetNode().LocalPosition() + shift;
    // The manager's own house is moved through the manager, which also makes the character follow;
    // any other house is moved alone.
    if (manager && manager->HouseRender == HouseRender)
        manager->UpdateRenderPosition(position);
    else
        HouseRender->GetNode().SetLocalPosition(position);
    // Reached only by an accepted step. After a refusal the distance still counts from the last
    // accepted point, so a finger that overshot must come back past it before the house turns
    // round.
    _lastWorldPos = point;
}

REGISTER_COMPONENT(HouseController);

// HouseRenderMgr

Ref<HouseRenderMgr> HouseRenderMgr::Instance() {
    return *instance;
}

void HouseRenderMgr::Describe(Fields& fields) {
    fields("Controller", Controller)("bgCanvas", bgCanvas)("bgRawImage", bgRawImage);
}

void HouseRenderMgr::OnAwake() {
    *instance = this;
}

void HouseRenderMgr::OnStart() {
    if (bgCanvas) {
        // Home may have shown a chapter's picture already, in the frame that made the scene.
        bgCanvas->GetNode().SetActive(!_imagePath.empty());
        bgCanvas->SetWorldCamera(DressCamera());
    }
}

void HouseRenderMgr::OnDestroy() {
    ReleaseHouseRender();
    // A newer manager may have registered itself in OnAwake by now, and its entry must survive the
    // end of this one.
    if (*instance == this)
        *instance = {};
}

void HouseRenderMgr::RefreshHouseRender() {
    ShowRenderHouse(std::max(GTaskMgr::GetCurChapterId(), 1));
}

void HouseRenderMgr::ShowRenderHouse(int chapterId) {
    const DRDressTaskChapter* chapter = TableMgr::Table().TbDressTaskChapter().GetOrDefault(chapterId);
    if (!chapter)
        return;
    // A StudioId below 1 means that the chapter has no house. The picture is reloaded only when
    // its path differs from the one shown.
    if (chapter->StudioId < 1) {
        if (chapter->BackGround != _imagePath) {
            ReleaseHouseRender();
            SetHouseImage(chapter->BackGround);
            // With no room there is no role point: she stands in the middle of the picture, where this node is,
            // rather than where the last room had her.
            if (const Ref<HumanRenderMgr> human = HumanRenderMgr::Instance())
                human->SetFollowPoint(Ref<Node>(&GetNode()));
        }
        return;
    }

    // This also clears the remembered path, so a later chapter with the same picture loads it
    // again instead of taking it for already shown.
    ReleaseHouseImage();
    if (bgCanvas)
        bgCanvas->GetNode().SetActive(false);
    // Neighbouring chapters may share a house: going from one with StudioId 3 to another with 3
    // loads nothing and keeps the panned position.
    if (HouseRender && HouseRender->houseId == chapter->StudioId)
        return;
    ReleaseHouseRender();
    const DRDressHouse* house = TableMgr::Table().TbDressHouse().GetOrDefault(chapter->StudioId);
    if (!house)
        return;
    const Ref<Node> model = ResourceHelper::GetModelObject(house->Prefab, Ref<Node>(&GetNode()), true, true);
    const Ref<GameLogic::HouseRender> render = model ? model->GetComponent<GameLogic::HouseRender>() : nullptr;
    // A model without the component would have no owner to release it later, so it is destroyed
    // here. The old house is already gone by then, and none is shown.
    if (!render) {
        Log::Error("House {}: its model \"{}\" {}", house->Id, house->Prefab,
                   model ? "has no HouseRender" : "does not exist");
        if (model)
            model->Destroy();
        return;
    }
    model->SetLocalPosition({0, 0});
    // ResizeHouseRender reads this field, so it is set first. The character gets the role point
    // after the resize, since scaling the house can move it.
    HouseRender = render;
    render->Init(true);
    ResizeHouseRender();
    if (const Ref<HumanRenderMgr> human = HumanRenderMgr::Instance())
        human->SetFollowPoint(render->RolePoint);
    if (Controller) {
        Controller->SetHouse(render);
        Controller->SetCamera(DressCamera());
    }
}

void HouseRenderMgr::ReleaseHouseRender() {
    if (HouseRender)
        HouseRender->Release();
    HouseRender = {};
    // Without a house the controller's Update returns at once, so it cannot touch the released
    // one.
    if (Controller)
        Controller->SetHouse({});
}

void HouseRenderMgr::SetRenderVisible(bool isVisible) {
    ResetRenderPosition();
    GetNode().SetActive(isVisible);
}

void HouseRenderMgr::ResetRenderPosition() {
    UpdateRenderPosition({0, 0});
}

void HouseRenderMgr::UpdateRenderPosition(Vec2 pos) {
    if (!HouseRender)
        return;
    HouseRender->GetNode().SetLocalPosition(pos);
    // Comes after the move, so that the character is placed by the role point's new position.
    FollowRolePoint();
}

void HouseRenderMgr::FollowRolePoint() {
    if (const Ref<HumanRenderMgr> human = HumanRenderMgr::Instance())
        human->FollowRolePoint();
}

void HouseRenderMgr::ResizeHouseRender() {
    if (!HouseRender || !HouseRender->LeftPoint || !HouseRender->RightPoint)
        return;
    const Vec2 left = CameraHelper::GetScreenPosition_3D(HouseRender->LeftPoint->Position());
    const Vec2 right = CameraHelper::GetScreenPosition_3D(HouseRender->RightPoint->Position());
    const float span = glm::length(right - left);
    const float width = Screen::Width();
    // On a screen 1080 wide, a span of 720 gives 1.5; a span of 1080 or more, or of 0, gives 1.
    // The span is measured on an unscaled house, because the result replaces the scale and does
    // not multiply it.
    const float scale = span > 0 && span < width ? width / span : 1;
    HouseRender->GetNode().SetLocalScale(Vec2(scale));
}

void HouseRenderMgr::SetHouseImage(const std::string& path) {
    ReleaseHouseImage();
    _imagePath = path;
    if (bgCanvas) {
        const Ref<CanvasScaler> own = bgCanvas->GetComponent<CanvasScaler>();
        const Ref<CanvasScaler> forms = GameModule::UI().InstanceRoot().GetComponent<CanvasScaler>();
        // The picture's canvas takes the match of the forms' canvas, so both scale alike on every
        // screen shape.
        if (own && forms)
            own->SetMatch(forms->Match());
    }
    ResourceHelper::SetHouseImage(bgRawImage, path, false);
    if (bgCanvas)
        bgCanvas->GetNode().SetActive(true);
}

void HouseRenderMgr::ReleaseHouseImage() {
    // The asset is released by its name, so this must come before the path is cleared.
    if (!_imagePath.empty())
        ResourceHelper::ReleaseAssetByName(_imagePath);
    _imagePath.clear();
    if (bgRawImage)
        bgRawImage->SetTexture(nullptr);
}

void HouseRenderMgr::OptimizeRender() {
    if (HouseRender)
        HouseRender->TryOptimizeSkin();
}

REGISTER_COMPONENT(HouseRenderMgr);

} // namespace GameLogic

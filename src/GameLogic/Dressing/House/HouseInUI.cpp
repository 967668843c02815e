/*
 * Shows a house in the UI by combining the skins of its furniture on one skeleton and looping
 * their idle clips. `OnStart` finds the skeleton and then calls `SetHouseId`, which builds the
 * furniture set once and draws at once or a frame later. Each drawing ends by scaling the node to
 * the scene's house, or to the screen when there is none.
 */
#include "GameLogic/Dressing/House/HouseInUI.h"

#include "GameLogic/Camera/CameraHelper.h"
#include "GameLogic/Dressing/House/HouseRenderMgr.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbDressHouse.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Render/Camera.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"

namespace GameLogic {

void HouseInUI::Describe(Fields& fields) {
    fields("houseId", houseId)("uiLeftPoint", uiLeftPoint)("uiRightPoint", uiRightPoint)("backImage", backImage);
}

void HouseInUI::OnStart() {
    skeletonGraphic = GetComponentInChildren<SkeletonAnimation>(Inactive::Include);
    canvasGroup = GetComponentInChildren<CanvasGroup>(Inactive::Include);
    // `_renderedHouseId` starts at 0, so a `houseId` of 0 draws nothing here.
    SetHouseId(houseId, false);
    SetBackImageFull();
}

void HouseInUI::SetHouseId(int newHouseId, bool skipFrame) {
    if (newHouseId == 0 || newHouseId == _renderedHouseId)
        return;
    BuildFurnitures();
    _renderedHouseId = newHouseId;
    // Drops a drawing that still waits from an earlier call, so that one call never leads to two
    // drawings.
    _scheduled.Stop();
    if (skipFrame)
        _scheduled = Coroutine::Start(this, DrawNextFrame());
    else
        Draw();
}

Task<> HouseInUI::DrawNextFrame() {
    co_await NextFrame();
    Draw();
}

void HouseInUI::BuildFurnitures() {
    if (_isInit)
        return;
    _isInit = true;
    const auto& tables = TableMgr::Table();
    const DRDressHouse* house = tables.TbDressHouse().GetOrDefault(houseId);
    for (const DRDressFurniture& row : tables.TbDressFurniture().DataList())
        if (row.HouseId == houseId)
            _furnitureData[row.Id] = &row;
    // A saved house replaces the defaults as a whole, even when its list is empty.
    std::vector<int> placed = house ? house->DefaultFurnitures : std::vector<int>{};
    if (const auto saved = GameData::Instance().GetHouseItem(houseId))
        placed.assign(saved->accessories().begin(), saved->accessories().end());
    // Ids that are not rows of this house are left out, which is why `Draw` can use `at` without a
    // check. Of two ids with the same type the later one stays.
    for (const int id : placed)
        if (const auto row = _furnitureData.find(id); row != _furnitureData.end())
            _furnitures[row->second->FurnitureType] = id;
}

void HouseInUI::Draw() {
    if (!skeletonGraphic || !skeletonGraphic->Data())
        return;
    const SkeletonDataPtr& data = skeletonGraphic->Data();
    AnimationState& state = skeletonGraphic->State();
    state.ClearTracks();
    auto combined = std::make_shared<Skin>("HouseSkin");
    for (const auto& [type, id] : _furnitures) {
        const DRDressFurniture& row = *_furnitureData.at(id);
        const SkinPtr skin = row.Skin.empty() ? nullptr : data->FindSkin(row.Skin);
        if (!skin)
            continue;
        combined->AddSkin(*skin);
        // The type's value is the track number, so each type loops its idle without replacing
        // another's.
        const std::string idle = row.Skin + "/idle";
        if (data->FindAnimation(idle))
            state.SetAnimation(static_cast<int>(type), idle, true);
    }
    Skeleton& skeleton = skeletonGraphic->GetSkeleton();
    skeleton.SetSkin(std::move(combined));
    skeleton.SetToSetupPose();
    AdaptSize();
    if (canvasGroup)
        canvasGroup->SetAlpha(1);
}

void HouseInUI::AdaptSize() {
    if (!uiLeftPoint || !uiRightPoint)
        return;
    // The form's width on screen. If it is 600 and the scene's house spans 900, the node is scaled
    // to 1.5.
    const float ux =
        CameraHelper::GetScreenPosition_2D(*uiRightPoint).x - CameraHelper::GetScreenPosition_2D(*uiLeftPoint).x;
    const Ref<HouseRenderMgr> manager = HouseRenderMgr::Instance();
    const Ref<HouseRender> house = manager ? manager->HouseRender : nullptr;
    if (house && house->LeftPoint && house->RightPoint) {
        const float sx = CameraHelper::GetScreenPosition_3D(house->RightPoint->Position()).x -
                         CameraHelper::GetScreenPosition_3D(house->LeftPoint->Position()).x;
        if (sx != 0 && ux != 0)
            GetNode().SetLocalScale(Vec2(sx / ux));
        return;
    }
    // With no house to match, the form is widened to the screen but not shrunk: 1080 over 1200
    // would give 0.9 and is raised to 1.
    const float width = Screen::Width();
    if (width != 0 && ux != 0)
        GetNode().SetLocalScale(Vec2(std::max(width / ux, 1.0f)));
}

void HouseInUI::SetBackImageFull() {
    if (backImage)
        backImage->GetNode().SetSize(Screen::Size() * 2.0f);
}

REGISTER_COMPONENT(HouseInUI);

} // namespace GameLogic

/*
 * Passes requests for the home scene's house and character on to their render managers. Each
 * manager is fetched at the time of the call and skipped when absent, so one model can be updated
 * without the other. The two ShowSaved functions for single pieces also read the tables and the
 * data helpers, to put back what is saved in place of a piece.
 */
#include "GameLogic/Dressing/GameTask/HomeModels.h"

#include "GameLogic/Dressing/House/HouseDataHelper.h"
#include "GameLogic/Dressing/House/HouseRender.h"
#include "GameLogic/Dressing/House/HouseRenderMgr.h"
#include "GameLogic/Dressing/Human/HumanDataHelper.h"
#include "GameLogic/Dressing/Human/HumanRender.h"
#include "GameLogic/Dressing/Human/HumanRenderMgr.h"
#include "GameProto/Config/TableMgr.h"

namespace GameLogic::HomeModels {

void ShowChapter(int chapterId) {
    if (const Ref<HouseRenderMgr> house = HouseRenderMgr::Instance())
        house->ShowRenderHouse(chapterId);
    if (const Ref<HumanRenderMgr> human = HumanRenderMgr::Instance())
        human->ShowHumanRender(chapterId);
}

void Refresh() {
    if (const Ref<HouseRenderMgr> house = HouseRenderMgr::Instance())
        house->RefreshHouseRender();
    if (const Ref<HumanRenderMgr> human = HumanRenderMgr::Instance())
        human->RefreshHumanRender();
}

void ShowAsSaved() {
    if (const Ref<HouseRenderMgr> house = HouseRenderMgr::Instance()) {
        // Released first, so that the refresh builds from the save instead of keeping unsaved
        // pieces.
        house->ReleaseHouseRender();
        house->RefreshHouseRender();
    }
    if (const Ref<HumanRenderMgr> human = HumanRenderMgr::Instance()) {
        human->ReleaseHumanRender();
        human->RefreshHumanRender();
    }
}

// The accessory's row serves just to find its type, the place to restore. If accessory 12 was
// tried on and 7 is saved for that type, 7 is put back.
void ShowSavedAccessory(int humanId, int accId) {
    const DRHumanAcc* row = TableMgr::Table().TbHumanAcc().GetOrDefault(accId);
    const Ref<HumanRenderMgr> human = HumanRenderMgr::Instance();
    const Ref<HumanRender> render = human ? human->HumanRender() : Ref<HumanRender>();
    // A different character may be on show by the time this is called; she must not receive
    // another's accessory.
    if (!row || !render || render->humanId != humanId)
        return;
    // A saved id of 0 means nothing is saved for the type, so the place is emptied.
    if (const int saved = HumanDataHelper::GetAccessoryByType(row->AccType, humanId))
        render->AddAccessory(saved, true);
    else
        render->RemoveAccessory(row->AccType, true);
}

// Works like ShowSavedAccessory, with the furniture's type as the place and the house id guarding
// against a change of house.
void ShowSavedFurniture(int houseId, int furnitureId) {
    const DRDressFurniture* row = TableMgr::Table().TbDressFurniture().GetOrDefault(furnitureId);
    const Ref<HouseRenderMgr> house = HouseRenderMgr::Instance();
    const Ref<HouseRender> render = house ? house->HouseRender : Ref<HouseRender>();
    if (!row || !render || render->houseId != houseId)
        return;
    if (const int saved = HouseDataHelper::GetFurnitureByType(row->FurnitureType, houseId))
        render->AddFurniture(saved, false, false);
    else
        render->RemoveFurniture(row->FurnitureType, false);
}

void OptimizeRender() {
    if (const Ref<HumanRenderMgr> human = HumanRenderMgr::Instance())
        human->OptimizeRender();
    if (const Ref<HouseRenderMgr> house = HouseRenderMgr::Instance())
        house->OptimizeRender();
}

// Touches the character alone; a caller that changes the saved state must do so before this call,
// as HideMainBeautyModel does.
void UpdateHumanVisible() {
    if (const Ref<HumanRenderMgr> human = HumanRenderMgr::Instance())
        human->UpdateHumanModelVisible(false);
}

} // namespace GameLogic::HomeModels

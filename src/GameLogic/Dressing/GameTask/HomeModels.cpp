#include "GameLogic/Dressing/GameTask/HomeModels.h"

#include "GameLogic/Dressing/House/HouseRender.h"
#include "GameLogic/Dressing/House/HouseRenderMgr.h"
#include "GameLogic/Dressing/Human/HumanRender.h"
#include "GameLogic/Dressing/Human/HumanRenderMgr.h"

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
        house->ReleaseHouseRender();
        house->RefreshHouseRender();
    }
    if (const Ref<HumanRenderMgr> human = HumanRenderMgr::Instance()) {
        human->ReleaseHumanRender();
        human->RefreshHumanRender();
    }
}

void OptimizeRender() {
    if (const Ref<HumanRenderMgr> human = HumanRenderMgr::Instance())
        human->OptimizeRender();
    if (const Ref<HouseRenderMgr> house = HouseRenderMgr::Instance())
        house->OptimizeRender();
}

void UpdateHumanVisible() {
    if (const Ref<HumanRenderMgr> human = HumanRenderMgr::Instance())
        human->UpdateHumanModelVisible(false);
}

} // namespace GameLogic::HomeModels

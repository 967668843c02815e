/*
 * Passes requests about the home scene's house and character on to their two render managers. Both
 * managers are looked up again in every call and nothing is kept here, so callers may come before
 * a model exists or after it has gone. `FindTaskMount` is the one query: it hides which model a
 * task belongs to and gives the marker's node and side in a common form.
 */
#include "GameLogic/GameTask/HomeModels.h"

#include "GameLogic/House/HouseRender.h"
#include "GameLogic/House/HouseRenderMgr.h"
#include "GameLogic/Human/HumanRender.h"
#include "GameLogic/Human/HumanRenderMgr.h"

namespace GameLogic::HomeModels {

void ShowChapter(int chapterId) {
    // The two models are checked apart, so a missing house doesn't keep the character from
    // changing, nor the other way round.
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

// The type decides which model is searched, so a mount of the same name on the other model is not
// found.
std::optional<TaskMount> FindTaskMount(EDressTaskType type, const std::string& mountName) {
    if (type == EDressTaskType::Human) {
        const Ref<HumanRenderMgr> human = HumanRenderMgr::Instance();
        // An absent manager gives an empty render, and that in turn an empty mount, so a gap at
        // any step ends in `nullopt`.
        const Ref<HumanRender> render = human ? human->HumanRender() : Ref<HumanRender>();
        if (const Ref<HumanTaskMount> mount = render ? render->GetTaskMount(mountName) : Ref<HumanTaskMount>())
            return TaskMount{mount->GetNode(), mount->isLeft};
    } else if (type == EDressTaskType::House) {
        const Ref<HouseRenderMgr> house = HouseRenderMgr::Instance();
        const Ref<HouseRender> render = house ? house->HouseRender : Ref<HouseRender>();
        if (const Ref<HouseTaskMount> mount = render ? render->GetTaskMount(mountName) : Ref<HouseTaskMount>())
            return TaskMount{mount->GetNode(), mount->isLeft};
    }
    return std::nullopt;
}

} // namespace GameLogic::HomeModels

#include "GameLogic/Passes/PassesRules.h"

#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Passes/SeasonPass/FashionDataHelper.h"

namespace GameLogic::PassesRules {

void Register() {
    // Its showing and its countdown follow the season that the gate reads itself.
    GameFuncMgr::SetRules(EGameFuncType::FashionPass, {.redPoint = FashionPassHelper::IsNeedShowRedPoint});
}

} // namespace GameLogic::PassesRules

/*
 * Makes the sign-in entry's red point follow the cached reward states, by handing GameFuncMgr the
 * check.
 */
#include "GameLogic/SignIn/SignInRules.h"

#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/SignIn/DaySignDataHelper.h"

namespace GameLogic::SignInRules {

void Register() {
    GameFuncMgr::SetRules(EGameFuncType::Sign, {.redPoint = DaySignDataHelper::IsNeedShowRedPoint});
}

} // namespace GameLogic::SignInRules

/*
 * Registers with GameFuncMgr a show rule each for house and character dressing; the lambdas ask
 * the data helpers anew whenever they are called.
 */
#include "GameLogic/Dressing/DressingRules.h"

#include "GameLogic/Dressing/House/HouseDataHelper.h"
#include "GameLogic/Dressing/Human/HumanDataHelper.h"
#include "GameLogic/Manager/GameFuncMgr.h"

namespace GameLogic::DressingRules {

void Register() {
    // Being a constexpr, it can be read in the lambdas without a capture.
    constexpr int CurrentChapter = 0;
    GameFuncMgr::SetRules(EGameFuncType::HouseDress,
                          {.canShow = [] { return HouseDataHelper::CanEditHouseDress(CurrentChapter); }});
    GameFuncMgr::SetRules(EGameFuncType::HumanDress,
                          {.canShow = [] { return HumanDataHelper::CanEditHumanDress(CurrentChapter); }});
}

} // namespace GameLogic::DressingRules

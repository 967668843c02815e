#include "GameLogic/LuckySpin/LuckySpinRules.h"

#include "GameBase/Utils.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameMain/GameModule.h"

namespace GameLogic::LuckySpinRules {

void Register() {
    // Until the spin has been opened on the server's day.
    GameFuncMgr::SetRules(EGameFuncType::LuckySpin,
                          {.redPoint = [] { return !Utils::InSameDay(GameModule::Setting().GetInt(RedPointKey)); }});
}

} // namespace GameLogic::LuckySpinRules

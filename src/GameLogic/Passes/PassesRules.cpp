#include "GameLogic/Passes/PassesRules.h"

#include "GameBase/Utils.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Passes/SeasonPass/FashionDataHelper.h"
#include "GameProto/Network/GameData.h"

namespace GameLogic::PassesRules {
namespace {

/// What is left of the season that the local server has sent; 0 before it has.
int64_t SeasonSecondsLeft() {
    const auto pass = GameData::Instance().GetFashionPassInfo();
    return pass ? std::max<int64_t>(pass->info().endts() - Utils::GetServerSeconds(), 0) : 0;
}

/// A season that wants its preview shows while a new one can start; otherwise while it can be entered.
bool CanShowSeason() {
    const GameFuncMgr::Function pass(EGameFuncType::FashionPass);
    if (GameFuncMgr::IsActivityNeedPreview(pass))
        return TableConfigHelper::TryStartNewActivity(GameConfig::ActivityType::FashionPass, 0, 0).has_value();
    return GameFuncMgr::IsCanEnterFunction(pass);
}

} // namespace

void Register() {
    GameFuncMgr::FunctionRules season;
    season.canShow = CanShowSeason;
    season.canEnter = [] { return SeasonSecondsLeft() > 0; };
    season.redPoint = FashionPassHelper::IsNeedShowRedPoint;
    season.secondsLeft = SeasonSecondsLeft;
    season.activity = GameConfig::ActivityType::FashionPass;
    GameFuncMgr::SetRules(EGameFuncType::FashionPass, std::move(season));
}

} // namespace GameLogic::PassesRules

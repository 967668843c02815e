/*
 * Starts the game logic once; the flag is set before the start, so a call made during it returns
 * at once.
 */
#include "GameLogic/Procedure/GameApp.h"

#include "GameLogic/Mediator/MediatorManager.h"
#include "GameMain/Constant.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Core/Engine.h"

namespace GameLogic {

void GameApp::Entrance() {
    if (!std::exchange(Instance()._entered, true))
        Instance().StartGameLogic();
}

void GameApp::StartGameLogic() {
    GameData::Instance().AddReadyListener([] { GameEvent::Send(Events::DataReady); });
    _logicSystem.OnInit();
    // Connected after OnInit, so these two signals reach the system only once it is initialised.
    Engine::PauseChanged().Connect(&_logicSystem, &GameLogicSystem::OnApplicationPause);
    Engine::Quitting().Connect(&_logicSystem, &GameLogicSystem::OnDestroy);
    MediatorManager::Instance().Init();
}

} // namespace GameLogic

#include "GameLogic/Procedure/GameEntry.h"

#include "GameBase/MainThreadDispatcher.h"
#include "GameLogic/Procedure/StartupProcedures.h"
#include "GameMain/GameModule.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/Templates.h"

namespace GameLogic {

void GameEntry::Start() {
    MainThreadDispatcher::Init();
    GameModule::UI();
    Scene::Keep(*Templates::Instantiate("Launcher/GameEntry"));
    ProcedureMachine::Instance().ChangeTo<ProcedureLaunch>();
}

} // namespace GameLogic

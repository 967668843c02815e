#include "GameLogic/Procedure/GameEntry.h"

#include "GameBase/MainThreadDispatcher.h"
#include "GameLogic/Procedure/StartupProcedures.h"
#include "GameMain/GameModule.h"
#include "Platform/Render/WarmUp.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/Templates.h"

namespace GameLogic {

void GameEntry::Start() {
    MainThreadDispatcher::Init();
    GameModule::UI();
    // Its pictures are decoded on other threads while it is made.
    WarmUp::DecodeFirst(Templates::SpritesOf("Launcher/GameEntry"));
    Scene::Keep(*Templates::Instantiate("Launcher/GameEntry"));
    WarmUp::Start({"backdrop/home", "kit/panel", "kit/panel_berry", "backdrop/level_normal", "backdrop/level_hard",
                   "backdrop/level_super_hard"});
    ProcedureMachine::Instance().ChangeTo<ProcedureLaunch>();
}

} // namespace GameLogic

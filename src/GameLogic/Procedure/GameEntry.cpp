#include "GameLogic/Procedure/GameEntry.h"

#include "GameBase/MainThreadDispatcher.h"
#include "GameLogic/Procedure/StartupProcedures.h"
#include "GameMain/GameModule.h"
#include "Platform/Core/Timer.h"
#include "Platform/Render/WarmUp.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/Templates.h"

namespace GameLogic {

void GameEntry::Start() {
    MainThreadDispatcher::Init();
    GameModule::UI();
    // Its pictures are decoded on other threads while it is made.
    WarmUp::DecodeFirst(Templates::SpritesOf("Launcher/GameEntry"));
    Node& entry = *Templates::Instantiate("Launcher/GameEntry");
    Scene::Keep(entry);
    WarmUp::Start({"backdrop/home", "kit/panel", "kit/panel_berry", "backdrop/level_normal", "backdrop/level_hard",
                   "backdrop/level_super_hard"});
    // The first frame shows the loading screen as it is made, and soon: what the start-up procedures show and do
    // comes from the frame after it.
    Timer::NextFrame(&entry, [] { ProcedureMachine::Instance().ChangeTo<ProcedureLaunch>(); });
}

} // namespace GameLogic

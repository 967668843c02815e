#pragma once

#include "GameBase/Singleton.h"
#include "GameLogic/Mediator/GameMediator.h"
#include "GameLogic/SDK/GlobalConfig.h"

namespace GameLogic {

/// The game's logic as a whole. Its parts hook into the frame loop themselves; this only brings them to life.
class GameApp : public Singleton<GameApp> {
public:
    /// Needs the tables. A second call does nothing.
    static void Entrance();

private:
    void StartGameLogic();

    GameLogicSystem _logicSystem;
    bool _entered = false;
};

} // namespace GameLogic

#pragma once

#include "GameLogic/Mediator/MediatorManager.h"
#include "GameProto/Network/Messages.h"

namespace GameLogic {

/// The replies that belong to no screen: the server's time, a new player level and the floating ad's reward. Also
/// uploads the player's numbers on `Events::SyncUserInfo`.
class GameMediator final : public BaseMediator {
private:
    void AddEvents() override;

    void OnSyncTime(const S2C_SyncTime& reply);
    void OnLevelUpdate(const S2C_LevelUpdate& reply);
    void OnFloatAdsReward(const S2C_FloatAdsReward& reply);
    void SyncUserInfo();
};

/// Reacts to nothing, pauses included.
class PlayerMediator final : public BaseMediator {
private:
    void AddEvents() override {}
};

/// Follows the application into the background and back, and hangs up when the game server asks for it.
class GameLogicSystem final : public Object {
public:
    bool OnInit();
    void OnDestroy();
    /// The application calls this; the system does not listen for pauses itself.
    void OnApplicationPause(bool pause);

private:
    int _curMusicId = 0;
};

} // namespace GameLogic

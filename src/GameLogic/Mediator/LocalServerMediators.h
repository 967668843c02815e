#pragma once

#include "GameLogic/Mediator/MediatorManager.h"
#include "GameProto/Network/Messages.h"

namespace GameLogic {

/// Starts the local server when the data-ready reply arrives. After a start that failed, another such reply tries
/// again.
class TileGridMeditor final : public BaseMediator {
private:
    void AddEvents() override;

    void OnDataReady(const S2C_DataReady& reply);
    void OnLocalReady(const S2C_LocalReady& reply);
};

/// Hands the local server what the game server says about data that is kept on the device, and swaps in a downloaded
/// save on `Events::ChangeLocalArchieve`.
class R2LBridgeMediator final : public BaseMediator {
private:
    void AddEvents() override;

    void OnChangeLocalArchieve(const ArchieveInfo& info);
};

} // namespace GameLogic

#pragma once

#include "Support/GameProto/NetworkTest.h"

namespace Testing {

/// The whole game, started as a player starts it, on a save that holds something to lose.
class SavedGameTest : public NetworkTest {
protected:
    static constexpr int Coins = 12345;

    /// Starts a new run: true when the game gets to the player's data, false when it shows the failure box.
    bool Launch();

    /// Plays a first start and leaves `Coins` coins in the save. Leaves no run going.
    void MakeSave();

    /// As the client knows it.
    static int CoinsNow();
};

} // namespace Testing

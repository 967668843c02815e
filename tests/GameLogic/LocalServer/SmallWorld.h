#pragma once

#include "GameBase/Utils.h"
#include "Support/GameLogic/LocalServerTest.h"

#include <gmock/gmock.h>

namespace Testing {

using namespace LocalStorage;
using testing::ElementsAre;
using testing::IsEmpty;

/// The local server on small tables of its own, so that tuning the game's economy breaks no test of its rules. A new
/// player has 100 coins, 100 diamonds and 5 of 5 lives, and is at player level 2.
class SmallWorld : public LocalServerTest {
protected:
    static constexpr int Hammer = 1;
    static constexpr int Wool = 2;
    static constexpr int Box = 3;            ///< 10 coins and a hammer.
    static constexpr int UnlimitedLives = 4; ///< 600 seconds.
    static constexpr int PassPoint = 700105;
    static constexpr int LifeSeconds = 100;

    SmallWorld();

    /// Starts and wins a level; returns the code of the win.
    int Win(int levelId);
    /// Opens the season pass from the next start on: seasons last from Monday to Friday, every other week.
    void OpenSeasons();
    void ReceiveMail(const std::string& list);
    static int64_t Now() { return Utils::GetServerSeconds(); }
};

} // namespace Testing

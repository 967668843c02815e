// The test program of the game logic runs its parts without the start-up, and gives them the list of registrations
// as the game's programs do.

#include "GameLogic/Procedure/Wiring.h"

#include <gtest/gtest.h>

namespace {

class Wired : public testing::Environment {
    void SetUp() override { GameLogic::Wiring::UseWireAll(); }
};

testing::Environment* const wired = testing::AddGlobalTestEnvironment(new Wired);

} // namespace

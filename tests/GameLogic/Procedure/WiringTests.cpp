#include "GameLogic/Procedure/Wiring.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/PerRun.h"

#include <gtest/gtest.h>

namespace Testing {
namespace {

using namespace GameLogic;

int listRuns = 0;

void CountedList() {
    ++listRuns;
}

/// Gives the game's list back to the program, however the test ends.
struct GameListAfterwards {
    ~GameListAfterwards() {
        Platform::EndRun();
        Wiring::UseWireAll();
    }
};

TEST(Wiring, TheListRunsOnceARunAgainInTheNextAndIsNeverGuessed) {
    const GameListAfterwards restore;
    Platform::EndRun();
    listRuns = 0;
    Wiring::SetList(&CountedList);
    Wiring::EnsureWired();
    Wiring::EnsureWired();
    EXPECT_EQ(listRuns, 1);
    Platform::EndRun();
    Wiring::EnsureWired();
    EXPECT_EQ(listRuns, 2);

    Platform::EndRun();
    Wiring::SetList(nullptr);
    EXPECT_THROW(Wiring::EnsureWired(), Platform::Error);
    // Still unwired: the list that comes later runs.
    Wiring::SetList(&CountedList);
    Wiring::EnsureWired();
    EXPECT_EQ(listRuns, 3);
}

} // namespace
} // namespace Testing

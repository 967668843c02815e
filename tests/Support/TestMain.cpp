#include "Platform/Core/Error.h"
#include "Platform/Core/PerRun.h"

#include <gtest/gtest.h>

namespace {

/// Ends whatever run a test left behind, and fails the test on the faults that the frame loop caught.
class FaultWatcher : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        Platform::EndRun();
        for (const std::string& fault : Platform::TakeFaults())
            ADD_FAILURE() << "Fault: " << fault;
    }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(std::make_unique<FaultWatcher>().release());
    return RUN_ALL_TESTS();
}

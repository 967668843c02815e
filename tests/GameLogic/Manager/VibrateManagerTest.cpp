/*
 * Sends three kinds of vibration to a fake motor and checks which of them it feels as its
 * abilities and the player's setting change.
 */
#include "GameLogic/Manager/VibrateManager.h"

#include "Support/TestEngine.h"

namespace Testing {
namespace {

using namespace GameLogic;
using VibrateManagerTest = EngineTest;

struct Motor : Vibrator {
    bool HasAmplitudeControl() const override { return isModern; }
    // Notes the length of the first pulse, so a series of calls reads as text such as "10 18 ".
    void Play(const std::vector<Pulse>& pulses, int) override { felt += fmt::format("{} ", pulses[0].milliseconds); }
    void Cancel() override { felt += "stop "; }

    bool isModern = false;
    std::string felt;
};

TEST_F(VibrateManagerTest, RespectsTheSettingAndWhatTheMotorCanDo) {
    auto owned = std::make_unique<Motor>();
    // Ownership moves away below; this reference keeps the motor within reach.
    Motor& motor = *owned;
    NativeSample::Init(std::move(owned));
    NativeSample::Init(nullptr); // As start-up does on a desktop, after a host has installed its own.
    EXPECT_TRUE(NativeSample::HasVibrator());
    VibrateManager& manager = VibrateManager::Instance();
    const auto tryKinds = [&] {
        for (const VibrateType kind : {VibrateType::Light, VibrateType::ClickScrew, VibrateType::RopeFire})
            manager.VibrateFunc(kind);
        // Hands over the record and empties it, so each expectation sees one round only.
        return std::exchange(motor.felt, {});
    };
    EXPECT_EQ(tryKinds(), "10 ");
    motor.isModern = true;
    manager.SetVibrate(true);
    EXPECT_EQ(tryKinds(), "10 18 ");
    manager.SetVibrate(false);
    EXPECT_EQ(tryKinds(), "stop ");
    // Switching on from off is itself felt, as 30 ms; switching on when already on, as above, was
    // not.
    manager.SetVibrate(true);
    EXPECT_EQ(motor.felt, "30 ");
}

} // namespace
} // namespace Testing

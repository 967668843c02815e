#pragma once

#include "GameBase/Singleton.h"
#include "Platform/Services/Vibrator.h"

#include <memory>

namespace GameLogic {

enum class VibrateType { Light, Medium, Heavy, ClickScrew, CompleteOrder, ClickBoard, RopeFire };

/// Holds the device's vibrator for the run.
namespace NativeSample {

/// The authentication step hands in the run's vibrator, once; a later call changes nothing. Without one, which is so on
/// a desktop, the game is still.
void Init(std::unique_ptr<Vibrator> vibrator);
bool IsInitialized();

bool HasVibrator();
bool CanShortVibrator();
void Vibrate(const std::vector<Vibrator::Pulse>& pulses, int repeatFrom = Vibrator::NoRepeat);
void VibrateCancel();

} // namespace NativeSample

/// Turns the game's kinds of haptic feedback into pulses, when the player wants them.
class VibrateManager : public Singleton<VibrateManager> {
public:
    bool VibrateEnabled() const;

    /// Switching on answers with a pulse; switching off stops a running one.
    void SetVibrate(bool enabled);

    void VibrateFunc(VibrateType kind);
    static void VibrateCancel() { NativeSample::VibrateCancel(); }

    // Tuning. Times are milliseconds.
    std::int64_t vibrateTime1 = 18; ///< ClickScrew
    std::int64_t vibrateTime2 = 30; ///< CompleteOrder
    std::int64_t vibrateTime3 = 50; ///< ClickBoard
    int vibrateAmplitude1 = 12;
    bool isOpenWaveVibrate = false;
    std::vector<Vibrator::Pulse> ropeWave{{30, 20}, {30, 0}, {30, 20}, {30, 0}, {30, 20}, {30, 0}, {30, 20}, {30, 0}};
};

} // namespace GameLogic

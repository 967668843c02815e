/*
 * Turns a kind of feedback into a list of pulses and plays it on the one vibrator that the run may
 * hold. VibrateFunc asks the player's setting first and the device's abilities second, and
 * NativeSample does nothing without a vibrator, so callers need no checks of their own.
 */
#include "GameLogic/Manager/VibrateManager.h"

#include "GameMain/Constant.h"
#include "GameMain/GameModule.h"

namespace GameLogic {
namespace {

struct Device {
    std::unique_ptr<Vibrator> vibrator;
    bool initialized = false;
};
PerRun<Device> device;

} // namespace

void NativeSample::Init(std::unique_ptr<Vibrator> vibrator) {
    // The first call counts even when it brings null: the run then stays without a vibrator, and
    // one handed in later is destroyed with the parameter.
    if (!std::exchange(device->initialized, true))
        device->vibrator = std::move(vibrator);
}

bool NativeSample::IsInitialized() {
    return device->initialized;
}

bool NativeSample::HasVibrator() {
    return device->vibrator != nullptr;
}

bool NativeSample::CanShortVibrator() {
    return HasVibrator() && device->vibrator->HasAmplitudeControl();
}

void NativeSample::Vibrate(const std::vector<Vibrator::Pulse>& pulses, int repeatFrom) {
    if (HasVibrator())
        device->vibrator->Play(pulses, repeatFrom);
}

void NativeSample::VibrateCancel() {
    if (HasVibrator())
        device->vibrator->Cancel();
}

bool VibrateManager::VibrateEnabled() const {
    return GameModule::Setting().GetBool(Constant::Setting::PhoneVibrate, true);
}

void VibrateManager::SetVibrate(bool enabled) {
    if (enabled == VibrateEnabled())
        return;
    // Stored before the pulse below, since VibrateFunc reads the setting again and would stay
    // still under the old value.
    GameModule::Setting().SetBool(Constant::Setting::PhoneVibrate, enabled);
    GameModule::Setting().SaveSoon();
    if (enabled)
        VibrateFunc(VibrateType::Medium);
    else
        VibrateCancel();
}

void VibrateManager::VibrateFunc(VibrateType kind) {
    // Relies on Light, Medium and Heavy coming first in the enum; the kinds after them need
    // amplitude control.
    const bool isPlain = kind <= VibrateType::Heavy;
    if (!VibrateEnabled() || (!isPlain && !NativeSample::CanShortVibrator()))
        return;
    switch (kind) {
    case VibrateType::Light:
        return NativeSample::Vibrate({{10}});
    case VibrateType::Medium:
        return NativeSample::Vibrate({{30}});
    case VibrateType::Heavy:
        return NativeSample::Vibrate({{50}});
    case VibrateType::ClickScrew:
        return NativeSample::Vibrate({{vibrateTime1, vibrateAmplitude1}});
    case VibrateType::CompleteOrder:
        return NativeSample::Vibrate({{vibrateTime2, vibrateAmplitude1}});
    case VibrateType::ClickBoard:
        return NativeSample::Vibrate({{vibrateTime3, vibrateAmplitude1}});
    case VibrateType::RopeFire:
        if (isOpenWaveVibrate) {
            VibrateCancel();
            // The 0 repeats the wave from its first pulse. With the default eight pulses of 30 ms,
            // a round takes 240 ms.
            NativeSample::Vibrate(ropeWave, 0);
        }
    }
}

} // namespace GameLogic

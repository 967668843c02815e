#pragma once

#include <cstdint>
#include <vector>

namespace Platform {

/// The device's vibration motor. A desktop has none.
class Vibrator {
public:
    static constexpr int DefaultAmplitude = -1;
    static constexpr int NoRepeat = -1;

    struct Pulse {
        std::int64_t milliseconds = 0;
        /// 1 to 255, 0 for a pause, or `DefaultAmplitude`.
        int amplitude = DefaultAmplitude;

        bool operator==(const Pulse&) const = default;
    };

    virtual ~Vibrator() = default;

    /// Older motors only know on and off, which is too coarse for the short pulses of a game.
    virtual bool HasAmplitudeControl() const = 0;

    /// Plays the pulses in order, then over and over from the index `repeatFrom` until it is cancelled.
    virtual void Play(const std::vector<Pulse>& pulses, int repeatFrom) = 0;
    virtual void Cancel() = 0;
};

} // namespace Platform

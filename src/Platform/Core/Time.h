#pragma once

#include <cstdint>

namespace Platform {

/// Frame time, in seconds. It stands still within a frame. "Real" time ignores the time scale.
namespace Time {

constexpr float FixedDelta = 1.0f / 60;

float Delta();
float RealDelta();
double Now();
double RealNow();
std::int64_t Frame();

/// How far this frame lies between the last fixed step and the next, 0..1.
float FixedFraction();

float Scale();
void SetScale(float scale);

} // namespace Time

/// The device's calendar clock. With `EngineOptions::wallClock` set it moves only with the frames.
namespace WallClock {

std::int64_t UnixMilliseconds();
std::int64_t UnixSeconds();

/// Local time minus UTC at the given moment; 0 under a stepped clock.
int UtcOffsetSeconds(std::int64_t unixSeconds);

/// Moves the clock, as a night's sleep or the user's hand would.
void Shift(std::int64_t seconds);

} // namespace WallClock
} // namespace Platform

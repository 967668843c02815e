#pragma once

#include "Platform/Core/Task.h"

namespace Platform {

/// A run of taps: presses that come each less than `GapSeconds` after the one before, as a hurried player taps again
/// and again at one place. Such a run that began before something new had stood a moment was aimed at what lay there
/// before it, and the new thing takes none of its taps.
namespace TapRun {

/// Longer than a hurried player leaves between taps.
constexpr double GapSeconds = 0.6;

/// Ends once what shows now has stood `standSeconds` and no run is on its way any longer: the finger has rested
/// `GapSeconds` since its last press, presses before now counted too. It ends in the frame of a press that comes after
/// such a rest, before the press is handled.
Task<> UntilOver(double standSeconds);

} // namespace TapRun

} // namespace Platform

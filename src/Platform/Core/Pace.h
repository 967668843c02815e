#pragma once

#include <optional>
#include <string_view>

/// How fast a window's loop must run. Anything that moves in a way a player follows (a tween, a flight, a drag or a
/// scroll, typed or typewritten text, an animation that is no idle loop, a texture that changes in place) asks for the
/// full frame rate in every frame of its motion. A frame in which nobody asked, and the player has not touched the
/// screen for a moment, is followed by one at a lower rate; docs/PERFORMANCE.md tells the rule.
namespace Platform::Pace {

/// A looping animation, of an animator or a skeleton, whose name starts with "idle" is an idle loop; so is one whose
/// name's last part, after a '/', does ("wall/idle").
bool IsIdleLoopName(std::string_view name);

void KeepFullRate();
/// Whether anything has asked for the full rate since the last call.
bool TakeFullRate();
/// The same, but the request stays.
bool FullRateWanted();

/// Something is due in this many real seconds from the start of the frame (a timer, a delay): the frame in which it
/// falls due comes on time, at whatever pace.
void WakeWithin(double seconds);
/// The soonest of those asked for since the last call.
std::optional<double> TakeWake();

} // namespace Platform::Pace

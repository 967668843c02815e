#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace Testing {

/// Runs `prepare`, if given, and then `work` in a forked child, and kills the child `killAfter` after `work` has begun,
/// or once it has ended when no time is given. Gives how long the child was let run from the start of `work`.
std::chrono::steady_clock::duration RunInChildAndKill(const std::function<void()>& prepare,
                                                      const std::function<void()>& work,
                                                      std::optional<std::chrono::steady_clock::duration> killAfter);

} // namespace Testing

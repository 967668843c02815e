#pragma once

#include <cstdint>

namespace GameLogic {

/// The player's lives as the screens show them. What has not been received counts as 0.
struct LivesStatus {
    /// How often a countdown looks: well under a second, so that two on one screen turn over together.
    static constexpr float PollSeconds = 0.1f;

    static LivesStatus Now();

    /// Never above the limit.
    int lives = 0;
    /// What is left of unlimited lives.
    int64_t infiniteSeconds = 0;
    /// Until the next life; 0 when none is on its way.
    int64_t recoverSeconds = 0;
};

} // namespace GameLogic

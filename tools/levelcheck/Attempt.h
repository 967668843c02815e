#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Playtest {

struct Attempt {
    int levelId = 1;
    /// Fixes the deal and the bot, and so the whole attempt.
    std::uint64_t seed = 1;
    bool reckless = false;
    std::vector<std::filesystem::path> assetFolders;
    std::filesystem::path dataFolder;
    /// Where a picture of the attempt's end goes; none when empty.
    std::filesystem::path screenshot;
};

struct Outcome {
    bool won = false;
    /// Of game time.
    float seconds = 0;
};

/// Plays one attempt to its end in a run of its own, on the game's board and play area but without the screens around
/// them. Throws when the level does not load, stalls, loses a rope or reports a fault.
Outcome Play(const Attempt& attempt);

} // namespace Playtest

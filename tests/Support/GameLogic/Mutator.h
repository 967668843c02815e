#pragma once

#include "Platform/Core/Random.h"

#include <string>

namespace Testing {

/// Damages a file as a bad disk, a careless edit or a broken tool would: flipped bits, cuts, repeats, splinters of
/// syntax and numbers out of range. The same seed gives the same damage.
class Mutator {
public:
    explicit Mutator(std::uint64_t seed) : _random(seed) {}

    /// One to three edits of `bytes`.
    std::string operator()(std::string bytes);

    /// From 0 up to but not including `count`.
    std::size_t Below(std::size_t count) { return _random.Range(0, static_cast<int>(count)); }

private:
    Platform::Random _random;
};

} // namespace Testing

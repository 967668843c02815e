#pragma once

#include <cstdint>
#include <iterator>
#include <utility>

namespace Platform {

/// A PCG32 generator. Its draws are the same on every machine, which the standard distributions do not promise.
/// Not for secrets.
class Random {
public:
    explicit Random(std::uint64_t seed);

    /// The game's generator, seeded from `EngineOptions::seed`.
    static Random& Shared();

    /// A second generator for what only the eye sees, so that effects never change how a level is dealt.
    static Random& Cosmetic();

    std::uint32_t Next();

    /// From `min` up to but not including `max`; `min` when the range is empty.
    int Range(int min, int max);
    float Range(float min, float max) { return min + (max - min) * Value(); }

    /// From 0 up to but not including 1.
    float Value() { return static_cast<float>(Next() >> 8) / (1 << 24); }

    template <class List>
    void Shuffle(List& list) {
        for (int count = static_cast<int>(std::size(list)); count > 1; --count)
            std::swap(list[count - 1], list[Range(0, count)]);
    }

private:
    std::uint64_t _state = 0;
};

} // namespace Platform

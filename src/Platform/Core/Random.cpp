/*
 * Makes the game's random numbers from a 64-bit state that Next steps once per draw. Two
 * generators live per run, both seeded through RunSeed.
 */
#include "Platform/Core/Random.h"

#include "Platform/Core/Engine.h"

#include <bit>
#include <random>

namespace Platform {
namespace {

std::uint64_t RunSeed() {
    if (const auto seed = Engine::Options().seed)
        return *seed;
    std::random_device device;
    return std::uint64_t{device()} << 32 | device();
}

struct Generators {
    Random shared{RunSeed()};
    // With a fixed seed the complement gives a second sequence that repeats just as reliably.
    Random cosmetic{~RunSeed()};
};

PerRun<Generators> generators;

} // namespace

Random::Random(std::uint64_t seed) {
    Next();
    _state += seed;
    Next();
}

Random& Random::Shared() {
    return generators->shared;
}

Random& Random::Cosmetic() {
    return generators->cosmetic;
}

std::uint32_t Random::Next() {
    const std::uint64_t old = _state;
    _state = old * 6364136223846793005ULL + 1442695040888963407ULL;
    return std::rotr(static_cast<std::uint32_t>((old >> 18 ^ old) >> 27), static_cast<int>(old >> 59));
}

int Random::Range(int min, int max) {
    if (max <= min)
        return min;
    // Subtracted in 64 bits, as the distance between two ints can overflow an int.
    const auto count = static_cast<std::uint32_t>(std::int64_t{max} - min);
    // Unsigned arithmetic makes this 2^32 modulo count: for a count of 10 it is 6, so draws 0 to 5
    // are thrown away and each remainder stays equally likely.
    const std::uint32_t biased = -count % count;
    std::uint32_t draw = Next();
    while (draw < biased)
        draw = Next();
    return static_cast<int>(std::int64_t{min} + draw % count);
}

} // namespace Platform

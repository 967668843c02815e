#include "Platform/Tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace Platform {
namespace {

constexpr float HalfTurn = std::numbers::pi_v<float>;
constexpr float BackOvershoot = 1.70158f; // Overshoots by a tenth of the way.
constexpr float ElasticPeriod = 0.3f;

float Back(float t) {
    return t * t * ((BackOvershoot + 1) * t - BackOvershoot);
}

float Elastic(float t) {
    return std::exp2(10 * (t - 1)) * std::cos((t - 1) * 2 * HalfTurn / ElasticPeriod);
}

/// A ball dropped at the end of the curve, seen backwards: each hop is half as long and a quarter as high.
float Bounce(float t) {
    const float fall = (1 - t) * 2.75f;
    float peak = 0;
    float reach = 1;
    while (fall > peak + reach && reach > 0.125f) {
        peak += reach * 1.5f;
        reach /= 2;
    }
    return reach * reach - (fall - peak) * (fall - peak);
}

/// A family is given by its "In" curve; "Out" is that curve turned around, and "InOut" one after the other.
constexpr std::array<float (*)(float), 10> Families{
    [](float t) { return 1 - std::cos(t * HalfTurn / 2); }, // Sine
    [](float t) { return t * t; },                          // Quad
    [](float t) { return t * t * t; },                      // Cubic
    [](float t) { return t * t * t * t; },                  // Quart
    [](float t) { return t * t * t * t * t; },              // Quint
    [](float t) { return std::exp2(10 * (t - 1)); },        // Expo
    [](float t) { return 1 - std::sqrt(1 - t * t); },       // Circ
    Back,
    Elastic,
    Bounce,
};

constexpr size_t Directions = 3;
constexpr size_t FirstFamilyEase = static_cast<size_t>(Ease::InSine);
static_assert(FirstFamilyEase + Families.size() * Directions == static_cast<size_t>(Ease::InOutBounce) + 1);

} // namespace

float ApplyEase(Ease ease, float time) {
    if (time >= 1)
        return 1;
    if (time <= 0 || ease == Ease::Step)
        return 0;
    if (ease == Ease::Linear)
        return time;

    const size_t index = static_cast<size_t>(ease) - FirstFamilyEase;
    const auto in = Families[index / Directions];
    switch (index % Directions) {
    case 0:
        return in(time);
    case 1:
        return 1 - in(1 - time);
    default:
        return time < 0.5f ? in(2 * time) / 2 : 1 - in(2 - 2 * time) / 2;
    }
}

} // namespace Platform

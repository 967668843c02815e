#pragma once

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform {

/// x to the right, y up.
using Vec2 = glm::vec2;

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float DegToRad = Pi / 180;
constexpr float RadToDeg = 180 / Pi;

constexpr float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

/// Not clamped: eases that overshoot rely on it.
template <class T>
constexpr T Lerp(const T& from, const T& to, float t) {
    return from + (to - from) * t;
}

/// Where `value` lies between `from` and `to`, clamped to 0..1; 0 when they are equal.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

/// The zero vector stays zero.
inline Vec2 Normalized(Vec2 v) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : Vec2(0);
}

/// Counter-clockwise.
inline Vec2 Rotated(Vec2 v, float degrees) {
    const float cosine = std::cos(degrees * DegToRad), sine = std::sin(degrees * DegToRad);
    return {v.x * cosine - v.y * sine, v.x * sine + v.y * cosine};
}

/// Degrees counter-clockwise from the x axis.
inline float AngleOf(Vec2 v) {
    return std::atan2(v.y, v.x) * RadToDeg;
}

struct Rect {
    Vec2 min{0};
    Vec2 max{0};

    static Rect FromCenter(Vec2 center, Vec2 size) { return {center - size * 0.5f, center + size * 0.5f}; }

    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    bool IsEmpty() const { return max.x <= min.x || max.y <= min.y; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    Rect Intersection(const Rect& other) const { return {glm::max(min, other.min), glm::min(max, other.max)}; }
    bool Overlaps(const Rect& other) const { return !Intersection(other).IsEmpty(); }
    bool operator==(const Rect&) const = default;
};

/// Components 0..1, not premultiplied. White by default.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    /// From 0xRRGGBB.
    static constexpr Color Rgb(unsigned rgb, float alpha = 1) {
        return {(rgb >> 16 & 255) / 255.0f, (rgb >> 8 & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
    }
    static constexpr Color White() { return {}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
    bool operator==(const Color&) const = default;
};

/// A 2D affine transform: the images of the two axes and of the origin.
struct Affine2 {
    Vec2 xAxis{1, 0};
    Vec2 yAxis{0, 1};
    Vec2 origin{0};

    /// Scales, then rotates counter-clockwise, then moves.
    static Affine2 From(Vec2 position, float degrees, Vec2 scale) {
        const Vec2 x = degrees == 0 ? Vec2(1, 0) : Rotated({1, 0}, degrees);
        return {{x.x * scale.x, x.y * scale.x}, {-x.y * scale.y, x.x * scale.y}, position};
    }

    Vec2 ApplyToVector(Vec2 v) const { return {xAxis.x * v.x + yAxis.x * v.y, xAxis.y * v.x + yAxis.y * v.y}; }
    Vec2 Apply(Vec2 p) const {
        return {xAxis.x * p.x + yAxis.x * p.y + origin.x, xAxis.y * p.x + yAxis.y * p.y + origin.y};
    }
    float Determinant() const { return xAxis.x * yAxis.y - xAxis.y * yAxis.x; }

    /// `inner` first, then this.
    Affine2 operator*(const Affine2& inner) const {
        return {ApplyToVector(inner.xAxis), ApplyToVector(inner.yAxis), Apply(inner.origin)};
    }

    /// A transform of scale 0 has no inverse; the result then maps everything to the origin, so no NaN spreads.
    Affine2 Inverse() const {
        const float determinant = Determinant();
        if (std::abs(determinant) < 1e-20f)
            return {Vec2(0), Vec2(0), Vec2(0)};
        Affine2 inverse{Vec2(yAxis.y, -xAxis.y) / determinant, Vec2(-yAxis.x, xAxis.x) / determinant};
        inverse.origin = -inverse.ApplyToVector(origin);
        return inverse;
    }

    bool operator==(const Affine2&) const = default;
};

} // namespace Platform

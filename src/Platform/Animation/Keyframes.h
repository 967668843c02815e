#pragma once

#include "Platform/Core/Math.h"
#include "Platform/Tween/Ease.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

/// What a curve's keys hold.
enum class CurveKind {
    Number,
    Pair,   ///< "x y", or one number for both
    Color,  ///< "#rrggbb" or "#rrggbbaa"
    Switch, ///< 0 or 1, changing only at the keys
};

/// A value over time, written "0:0 0, 0.2:1.1 1.1 outBack, 0.3:1". A key's ease shapes the way to that key. A value
/// without a time is a constant. Before the first key and after the last, the curve holds that key's value.
class Curve {
public:
    using Value = std::array<float, 4>;

    /// Throws, quoting the faulty key.
    static Curve Parse(std::string_view text, CurveKind kind, Ease defaultEase = Ease::Linear);

    bool IsEmpty() const { return _keys.empty(); }
    float EndTime() const { return IsEmpty() ? 0 : _keys.back().time; }
    void Shift(float seconds);

    /// An empty curve gives ones, which leaves alone whatever it multiplies.
    Value At(float time) const;
    float NumberAt(float time) const { return At(time)[0]; }
    Vec2 PairAt(float time) const;
    Color ColorAt(float time) const;

private:
    struct Key {
        float time = 0;
        Value value{};
        Ease ease = Ease::Linear;
    };

    std::vector<Key> _keys;
};

/// Names over time, written "0:open, 2:shut, 2.1:open"; each holds until the next.
class NameKeys {
public:
    struct Key {
        float time = 0;
        std::string name;
    };

    /// Throws like `Curve::Parse`.
    static NameKeys Parse(std::string_view text);

    const std::vector<Key>& Keys() const { return _keys; }
    bool IsEmpty() const { return _keys.empty(); }
    float EndTime() const { return IsEmpty() ? 0 : _keys.back().time; }
    void Shift(float seconds);

    /// Null before the first key.
    const std::string* At(float time) const;

private:
    std::vector<Key> _keys;
};

} // namespace Platform

/*
 * Parses comma-separated keys into curves and name lists, and samples them at a given time.
 * `ReadKeys` does the splitting, the timing and the error text for both, and hands the rest of
 * each key to a callback. It refuses keys that go back in time, and the binary searches in both
 * `At` methods rely on that order.
 */
#include "Platform/Animation/Keyframes.h"

#include "Platform/Scene/Fields.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

/// Calls `read` with the time and the rest of each key.
template <class Read>
void ReadKeys(std::string_view text, Read read) {
    if (Trim(text).empty())
        return;
    float previous = 0;
    for (std::string_view key : Split(text, ',')) {
        try {
            const size_t colon = key.find(':');
            const bool timed = colon != std::string_view::npos;
            const float time = timed ? ReadField<float>(Trim(key.substr(0, colon))) : 0;
            // Equal times pass and make a jump. `previous` starts at 0, so a negative first time
            // fails; so does an untimed key after one at 0.2, as it counts as 0.
            if (time < std::exchange(previous, time))
                throw Error("its time is out of order");
            read(time, Trim(timed ? key.substr(colon + 1) : key));
        } catch (const Error& error) {
            throw Error("key \"{}\": {}", Trim(key), error.what());
        }
    }
}

Curve::Value ParseValue(const std::vector<std::string_view>& words, CurveKind kind) {
    // An unknown ease is still among the words here: "1 1 foo" has three and fails even for a
    // pair.
    if (words.empty() || words.size() > (kind == CurveKind::Pair ? 2u : 1u))
        throw Error("wrong number of values, or an unknown ease");
    // A single number is both front and back, so "1.1" gives 1.1 for x and y.
    if (kind != CurveKind::Color)
        return {ReadField<float>(words.front()), ReadField<float>(words.back())};
    const auto color = ReadField<Color>(words.front());
    return {color.r, color.g, color.b, color.a};
}

} // namespace

Curve Curve::Parse(std::string_view text, CurveKind kind, Ease defaultEase) {
    Curve curve;
    ReadKeys(text, [&](float time, std::string_view rest) {
        std::vector<std::string_view> words = SplitWords(rest);
        const std::optional<Ease> ease = words.empty() ? std::nullopt : ParseEnum<Ease>(words.back());
        if (ease)
            words.pop_back();
        curve._keys.push_back(
            {time, ParseValue(words, kind), kind == CurveKind::Switch ? Ease::Step : ease.value_or(defaultEase)});
    });
    return curve;
}

void Curve::Shift(float seconds) {
    for (Key& key : _keys)
        key.time += seconds;
}

Curve::Value Curve::At(float time) const {
    if (_keys.empty())
        return {1, 1, 1, 1};
    // Finds the first key strictly later than `time`. Of several keys at one time the last
    // therefore wins, and the span divided by below is never zero.
    const auto to = std::ranges::upper_bound(_keys, time, {}, &Key::time);
    if (to == _keys.begin())
        return to->value;
    const auto from = to - 1;
    if (to == _keys.end())
        return from->value;

    // With linear keys "0:0, 0.2:10", the time 0.05 gives a share of 0.25 and a value of 2.5.
    const float share = ApplyEase(to->ease, (time - from->time) / (to->time - from->time));
    Value value;
    for (size_t i = 0; i < value.size(); ++i)
        value[i] = std::lerp(from->value[i], to->value[i], share);
    return value;
}

Vec2 Curve::PairAt(float time) const {
    const Value value = At(time);
    return {value[0], value[1]};
}

Color Curve::ColorAt(float time) const {
    const Value value = At(time);
    return {value[0], value[1], value[2], value[3]};
}

NameKeys NameKeys::Parse(std::string_view text) {
    NameKeys names;
    ReadKeys(text, [&](float time, std::string_view name) { names._keys.push_back({time, std::string(name)}); });
    return names;
}

void NameKeys::Shift(float seconds) {
    for (Key& key : _keys)
        key.time += seconds;
}

const std::string* NameKeys::At(float time) const {
    // "0:open, 2:shut" gives "shut" from exactly 2 on. The pointer leads into `_keys`, so it must
    // not outlive them or a change to them.
    const auto next = std::ranges::upper_bound(_keys, time, {}, &Key::time);
    return next == _keys.begin() ? nullptr : &(next - 1)->name;
}

} // namespace Platform

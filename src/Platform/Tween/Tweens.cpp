/*
 * Builds the tweens for nodes and plain values. A node tween combines a `Pair`, which says what to
 * read and write, with a route, which turns the start value into a function of the progress;
 * `Drive` joins the two. All of them end in `Custom`, which hands a `ProgressTween` to the runner
 * and returns a weak handle. Routes receive progress that is already eased, so it can leave the
 * range 0 to 1, and each route either follows it beyond or clamps it.
 */
#include "Platform/Tween/Tweens.h"

#include "Platform/Core/Random.h"
#include "Platform/Scene/Node.h"
#include "Platform/Tween/TweenState.h"

#include <algorithm>
#include <cmath>

namespace Platform::Tweens {
namespace {

constexpr int PointsPerCurvedLeg = 12;

/// One of a node's pairs of numbers.
struct Pair {
    Vec2 (*get)(const Node&);
    void (*set)(Node&, Vec2);
};

constexpr Pair WorldPosition{[](const Node& node) { return node.Position(); },
                             [](Node& node, Vec2 value) { node.SetPosition(value); }};
constexpr Pair LocalPosition{[](const Node& node) { return node.LocalPosition(); },
                             [](Node& node, Vec2 value) { node.SetLocalPosition(value); }};
constexpr Pair AnchoredPosition{[](const Node& node) { return node.AnchoredPosition(); },
                                [](Node& node, Vec2 value) { node.SetAnchoredPosition(value); }};
constexpr Pair Size{[](const Node& node) { return node.SizeDelta(); },
                    [](Node& node, Vec2 value) { node.SetSizeDelta(value); }};
constexpr Pair LocalScale{[](const Node& node) { return node.LocalScale(); },
                          [](Node& node, Vec2 value) { node.SetLocalScale(value); }};
// The angle travels in x and the setter drops y, so a route used with this pair must keep its
// change in x.
constexpr Pair LocalRotation{[](const Node& node) { return Vec2(node.LocalRotation(), 0); },
                             [](Node& node, Vec2 value) { node.SetLocalRotation(value.x); }};

// The values serve as indexes into a `Vec2`.
enum Axis { X, Y };

/// `route` is given the start value and returns the value as a function of the progress.
Tween Drive(Ref<Node> node, Pair pair, float seconds, auto route) {
    return Custom(node, seconds, [=] {
        return [node, pair, at = route(pair.get(*node))](float progress) { pair.set(*node, at(progress)); };
    });
}

// `glm::mix` does not clamp, so an overshooting ease goes past the target: from 0 to 10, progress
// 1.1 gives 11.
Tween Straight(Ref<Node> node, Pair pair, Vec2 to, float seconds) {
    return Drive(node, pair, seconds,
                 [to](Vec2 from) { return [=](float progress) { return glm::mix(from, to, progress); }; });
}

Tween AlongAxis(Ref<Node> node, Pair pair, Axis axis, float to, float seconds) {
    return Drive(node, pair, seconds, [=](Vec2 from) {
        return [=](float progress) {
            // Reads the present value at each step and replaces one component, so tweens of x and
            // y can run on the same node together. A start value kept for both would undo the
            // other tween's work.
            Vec2 value = pair.get(*node);
            value[axis] = std::lerp(from[axis], to, progress);
            return value;
        };
    });
}

/// A Catmull-Rom curve through the points, as short straight legs.
std::vector<Vec2> Smoothed(const std::vector<Vec2>& points) {
    std::vector<Vec2> curve;
    for (size_t leg = 0; leg + 1 < points.size(); ++leg) {
        const Vec2 a = points[leg == 0 ? 0 : leg - 1], b = points[leg], c = points[leg + 1];
        const Vec2 d = points[std::min(leg + 2, points.size() - 1)];
        for (int i = 0; i < PointsPerCurvedLeg; ++i) {
            const float t = static_cast<float>(i) / PointsPerCurvedLeg;
            curve.push_back(b + 0.5f * t *
                                    (c - a + t * (2.0f * a - 5.0f * b + 4.0f * c - d + t * (3.0f * (b - c) + d - a))));
        }
    }
    curve.push_back(points.back());
    return curve;
}

Tween AlongPath(Ref<Node> node, Pair pair, std::vector<Vec2> waypoints, float seconds, PathType type) {
    return Drive(node, pair, seconds, [waypoints = std::move(waypoints), type](Vec2 from) {
        // Works on a copy that begins at the node's value. A first waypoint equal to it is not
        // doubled. This also means the list is never empty when it is smoothed or measured.
        std::vector<Vec2> points = waypoints;
        if (points.empty() || points.front() != from)
            points.insert(points.begin(), from);
        if (type == PathType::Smooth)
            points = Smoothed(points);
        // Distance from the start to each point, measured after smoothing, so that progress is
        // spread by length and not by number of waypoints.
        std::vector<float> reach{0};
        for (size_t i = 1; i < points.size(); ++i)
            reach.push_back(reach.back() + glm::distance(points[i - 1], points[i]));

        return [=](float progress) {
            // For points (0, 0), (3, 0) and (3, 4), `reach` is 0, 3, 7. Half the progress is a
            // distance of 3.5, so `next` is 2 and the share of that leg 0.5 / 4, which gives (3,
            // 0.5).
            const float distance = std::max(progress, 0.0f) * reach.back();
            // The first point strictly farther away. Since `reach` begins with 0 and the distance
            // is not negative, `next` is at least 1, and legs without length are passed over, so
            // the division below is never by zero.
            const size_t next = std::ranges::upper_bound(reach, distance) - reach.begin();
            if (next == reach.size())
                return points.back();
            return Lerp(points[next - 1], points[next], (distance - reach[next - 1]) / (reach[next] - reach[next - 1]));
        };
    });
}

Tween InArcs(Ref<Node> node, Pair pair, Vec2 to, float height, int jumps, float seconds) {
    const auto route = [=](Vec2 from) {
        return [=](float progress) {
            // The share within the present jump; the parabola is 0 at both ends and `height` in
            // the middle. With 2 jumps, progress 0.25 is the top of the first. At progress 1 the
            // remainder is 0, so the node lands on `to`.
            const float inArc = std::fmod(progress * static_cast<float>(std::max(jumps, 1)), 1.0f);
            return Lerp(from, to, progress) + Vec2(0, 4 * height * inArc * (1 - inArc));
        };
    };
    // Linear, so that all jumps take equally long; a later `SetEase` replaces it.
    return Drive(node, pair, seconds, route).SetEase(Ease::Linear);
}

// Swings to and fro around the rest value with shrinking reach. `vibrato` is swings per second,
// with at least 2 in all: 10 over 0.5 s gives 5, and a `first` of 1 without randomness yields the
// offsets 0, 1, -0.8, 0.6, -0.4, 0.2, 0. They are drawn when the tween is made, so each loop
// repeats the same motion.
Tween Swing(Ref<Node> node, Pair pair, Vec2 first, float seconds, int vibrato, float randomness) {
    const int swings = std::max(static_cast<int>(static_cast<float>(vibrato) * seconds), 2);
    std::vector<Vec2> offsets{Vec2()};
    for (int i = 0; i < swings; ++i) {
        offsets.push_back(first * static_cast<float>(swings - i) / static_cast<float>(swings));
        first = randomness > 0 ? Rotated(-first, Random::Cosmetic().Range(-randomness, randomness)) : -first;
    }
    offsets.emplace_back();

    const auto route = [offsets](Vec2 rest) {
        return [=](float progress) {
            const float place = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(offsets.size() - 1);
            // At progress 1 `place` equals the number of legs; the limit keeps it in the last leg,
            // whose end is the zero offset.
            const size_t leg = std::min(static_cast<size_t>(place), offsets.size() - 2);
            return rest +
                   Lerp(offsets[leg], offsets[leg + 1], ApplyEase(Ease::InOutSine, place - static_cast<float>(leg)));
        };
    };
    // Each leg is already eased on its own, so the whole runs evenly.
    return Drive(node, pair, seconds, route).SetEase(Ease::Linear);
}

// A swing whose first offset has length `strength` and a random direction.
Tween Shake(Ref<Node> node, Pair pair, float strength, float seconds, int vibrato, float randomness) {
    return Swing(node, pair, Rotated(Vec2(strength, 0), Random::Cosmetic().Range(0.0f, 360.0f)), seconds, vibrato,
                 randomness);
}

// For callers that know both ends beforehand: nothing is read at the start, so `begin` just hands
// over the function.
Tween Progress(Owner owner, float seconds, std::function<void(float)> show) {
    return Custom(owner, seconds, [show = std::move(show)] { return show; });
}

} // namespace

// The owner serves as the sequence's target, so both `Kill` and `Complete` find it by that. The
// class needs its full name, as this function hides it here.
Platform::Sequence Sequence(Owner owner) {
    return Platform::Sequence(StartTween(std::make_shared<SequenceTween>(owner)));
}

Tween Custom(Owner target, float seconds, std::function<std::function<void(float)>()> begin) {
    return Tween(StartTween(std::make_shared<ProgressTween>(target, seconds, std::move(begin))));
}

// Works on a list of handles made beforehand, so tweens that kill handlers start meanwhile are not
// killed.
void Kill(Owner target) {
    std::ranges::for_each(TweensOf(target), &Tween::Kill);
}

void Complete(Owner target) {
    std::ranges::for_each(TweensOf(target), &Tween::Complete);
}

bool IsTweening(Owner target) {
    return !TweensOf(target).empty();
}

// Only the part added to `from` is rounded: from 10 to 20, progress 0.26 adds 2.6, rounded to 3,
// and sets 13.
Tween Count(Owner owner, std::int64_t from, std::int64_t to, float seconds, std::function<void(std::int64_t)> set) {
    return Progress(owner, seconds,
                    [=](float progress) { set(from + std::llround(static_cast<double>(to - from) * progress)); });
}

Tween Value(Owner owner, float from, float to, float seconds, std::function<void(float)> set) {
    return Progress(owner, seconds, [=](float progress) { set(std::lerp(from, to, progress)); });
}

Tween Value(Owner owner, Vec2 from, Vec2 to, float seconds, std::function<void(Vec2)> set) {
    return Progress(owner, seconds, [=](float progress) { set(Lerp(from, to, progress)); });
}

Tween Value(Owner owner, Color from, Color to, float seconds, std::function<void(Color)> set) {
    return Progress(owner, seconds, [=](float progress) { set(Lerp(from, to, progress)); });
}

Tween Move(Ref<Node> node, Vec2 to, float seconds) {
    return Straight(node, WorldPosition, to, seconds);
}

Tween MoveX(Ref<Node> node, float to, float seconds) {
    return AlongAxis(node, WorldPosition, X, to, seconds);
}

Tween MoveY(Ref<Node> node, float to, float seconds) {
    return AlongAxis(node, WorldPosition, Y, to, seconds);
}

Tween LocalMove(Ref<Node> node, Vec2 to, float seconds) {
    return Straight(node, LocalPosition, to, seconds);
}

Tween LocalMoveX(Ref<Node> node, float to, float seconds) {
    return AlongAxis(node, LocalPosition, X, to, seconds);
}

Tween LocalMoveY(Ref<Node> node, float to, float seconds) {
    return AlongAxis(node, LocalPosition, Y, to, seconds);
}

Tween AnchorPos(Ref<Node> node, Vec2 to, float seconds) {
    return Straight(node, AnchoredPosition, to, seconds);
}

Tween AnchorPosX(Ref<Node> node, float to, float seconds) {
    return AlongAxis(node, AnchoredPosition, X, to, seconds);
}

Tween AnchorPosY(Ref<Node> node, float to, float seconds) {
    return AlongAxis(node, AnchoredPosition, Y, to, seconds);
}

Tween Scale(Ref<Node> node, Vec2 to, float seconds) {
    return Straight(node, LocalScale, to, seconds);
}

Tween ScaleX(Ref<Node> node, float to, float seconds) {
    return AlongAxis(node, LocalScale, X, to, seconds);
}

Tween ScaleY(Ref<Node> node, float to, float seconds) {
    return AlongAxis(node, LocalScale, Y, to, seconds);
}

Tween Scale(Ref<Node> node, float to, float seconds) {
    return Scale(node, Vec2(to, to), seconds);
}

Tween SizeDelta(Ref<Node> node, Vec2 to, float seconds) {
    return Straight(node, Size, to, seconds);
}

// Interpolates the plain number without looking for the shorter way round: from 350 to 10 it
// passes 180.
Tween Rotate(Ref<Node> node, float to, float seconds) {
    return AlongAxis(node, LocalRotation, X, to, seconds);
}

Tween Path(Ref<Node> node, std::vector<Vec2> points, float seconds, PathType type) {
    return AlongPath(node, WorldPosition, std::move(points), seconds, type);
}

Tween Jump(Ref<Node> node, Vec2 to, float height, int jumps, float seconds) {
    return InArcs(node, WorldPosition, to, height, jumps, seconds);
}

Tween LocalPath(Ref<Node> node, std::vector<Vec2> points, float seconds, PathType type) {
    return AlongPath(node, LocalPosition, std::move(points), seconds, type);
}

Tween LocalJump(Ref<Node> node, Vec2 to, float height, int jumps, float seconds) {
    return InArcs(node, LocalPosition, to, height, jumps, seconds);
}

Tween ShakePosition(Ref<Node> node, float strength, float seconds, int vibrato, float randomness) {
    return Shake(node, LocalPosition, strength, seconds, vibrato, randomness);
}

// The random direction splits the strength between x and y, so the two scales change by different
// amounts.
Tween ShakeScale(Ref<Node> node, float strength, float seconds, int vibrato, float randomness) {
    return Shake(node, LocalScale, strength, seconds, vibrato, randomness);
}

// Without randomness each swing just flips the sign, so the node stays on the line of `punch`.
Tween PunchPosition(Ref<Node> node, Vec2 punch, float seconds, int vibrato) {
    return Swing(node, LocalPosition, punch, seconds, vibrato, 0);
}

// Equal parts keep the push even: at a rest scale of 1, a punch of 0.2 swings to 1.2 first.
Tween PunchScale(Ref<Node> node, float punch, float seconds, int vibrato) {
    return Swing(node, LocalScale, Vec2(punch, punch), seconds, vibrato, 0);
}

// Randomness must be 0 here: turning the offset would move part of the angle into y, which
// `LocalRotation` drops.
Tween PunchRotation(Ref<Node> node, float degrees, float seconds, int vibrato) {
    return Swing(node, LocalRotation, Vec2(degrees, 0), seconds, vibrato, 0);
}

} // namespace Platform::Tweens

#pragma once

#include "Platform/Core/Math.h"
#include "Platform/Tween/Tween.h"

#include <vector>

namespace Platform {

class CanvasGroup;
class Graphic;
class Image;
class Node;
class SpriteRenderer;

enum class PathType {
    Linear,
    Smooth, ///< a curve through the points
};

/// Makes tweens. The first argument is the tween's target and owner; an empty one gives an empty handle. The value to
/// reach comes next, then the seconds.
///
///     Tweens::Scale(icon, 1.2f, 0.15f).SetLoops(2, LoopType::Yoyo);
///     _show = Tweens::Sequence(this)
///                 .Append(Tweens::AnchorPosY(panel, 0, 0.3f).SetEase(Ease::OutBack))
///                 .Join(Tweens::Fade(group, 1, 0.2f))
///                 .AppendCallback([this] { OnShown(); });
///     co_await Tweens::Move(coin, counter->Position(), 0.5f);
namespace Tweens {

/// An empty sequence whose target is `owner`.
Platform::Sequence Sequence(Owner owner);

/// Kills the tweens and sequences of exactly this target: a node's are not those of its image, and those inside a
/// sequence go only with the sequence.
void Kill(Owner target);
/// Completes the same ones.
void Complete(Owner target);
bool IsTweening(Owner target);

Tween Value(Owner owner, float from, float to, float seconds, std::function<void(float)> set);
Tween Value(Owner owner, Vec2 from, Vec2 to, float seconds, std::function<void(Vec2)> set);
Tween Value(Owner owner, Color from, Color to, float seconds, std::function<void(Color)> set);
/// Whole numbers, for counters.
Tween Count(Owner owner, std::int64_t from, std::int64_t to, float seconds, std::function<void(std::int64_t)> set);
/// Any other kind: `begin` runs at the start, reads what it needs and gives the function that shows a progress of
/// 0 to 1 (beyond with an ease that overshoots).
Tween Custom(Owner target, float seconds, std::function<std::function<void(float)>()> begin);

// The X and Y forms leave the other axis to whoever else moves it.

/// World position.
Tween Move(Ref<Node> node, Vec2 to, float seconds);
Tween MoveX(Ref<Node> node, float to, float seconds);
Tween MoveY(Ref<Node> node, float to, float seconds);
Tween LocalMove(Ref<Node> node, Vec2 to, float seconds);
Tween LocalMoveX(Ref<Node> node, float to, float seconds);
Tween LocalMoveY(Ref<Node> node, float to, float seconds);
Tween AnchorPos(Ref<Node> node, Vec2 to, float seconds);
Tween AnchorPosX(Ref<Node> node, float to, float seconds);
Tween AnchorPosY(Ref<Node> node, float to, float seconds);
Tween SizeDelta(Ref<Node> node, Vec2 to, float seconds);
Tween Scale(Ref<Node> node, Vec2 to, float seconds);
Tween Scale(Ref<Node> node, float to, float seconds);
Tween ScaleX(Ref<Node> node, float to, float seconds);
Tween ScaleY(Ref<Node> node, float to, float seconds);
/// Local rotation, to exactly this number of degrees: from 0, 720 is two turns and -10 a small one.
Tween Rotate(Ref<Node> node, float to, float seconds);

/// From where the node is through the points, at an even speed under `Ease::Linear`.
Tween Path(Ref<Node> node, std::vector<Vec2> points, float seconds, PathType type = PathType::Linear);
Tween LocalPath(Ref<Node> node, std::vector<Vec2> points, float seconds, PathType type = PathType::Linear);
/// In `jumps` arcs that rise `height` above the straight way. Linear unless set.
Tween Jump(Ref<Node> node, Vec2 to, float height, int jumps, float seconds);
Tween LocalJump(Ref<Node> node, Vec2 to, float height, int jumps, float seconds);

// These swing `vibrato` times a second, ever less, and end where they began. A shake swings in changing directions, up
// to `randomness` degrees off straight back; a punch along one line.

Tween ShakePosition(Ref<Node> node, float strength, float seconds, int vibrato = 10, float randomness = 90);
Tween ShakeScale(Ref<Node> node, float strength, float seconds, int vibrato = 10, float randomness = 90);
Tween PunchPosition(Ref<Node> node, Vec2 punch, float seconds, int vibrato = 10);
Tween PunchScale(Ref<Node> node, float punch, float seconds, int vibrato = 10);
Tween PunchRotation(Ref<Node> node, float degrees, float seconds, int vibrato = 10);

Tween Fade(Ref<Graphic> graphic, float alpha, float seconds);
Tween Fade(Ref<CanvasGroup> group, float alpha, float seconds);
Tween Fade(Ref<SpriteRenderer> sprite, float alpha, float seconds);
Tween Tint(Ref<Graphic> graphic, Color to, float seconds);
Tween Tint(Ref<SpriteRenderer> sprite, Color to, float seconds);
Tween Fill(Ref<Image> image, float amount, float seconds);

} // namespace Tweens

} // namespace Platform

/*
 * Draws a rope as a chain of overlapping square segments. The public calls only record a target;
 * `LateUpdate` then moves the end, lays the chain out as a wave or a hook and eases the angles.
 * `Show` copies what is visible into `_segments` and `_angles`, from which `OnPopulateMesh` builds
 * the quads. Nothing is laid out until `MoveToTarget` has set a sprite.
 */
#include "GameLogic/Screw/Rope/RopeTexture.h"

#include "GameLogic/Screw/Rope/RopeCommon.h"
#include "GameLogic/Screw/Rope/RopePoolManager.h"
#include "Platform/Core/Time.h"
#include "Platform/Render/Mesh.h"
#include "Platform/Tween/Tweens.h"

namespace GameLogic {
namespace {

constexpr int MinWaveSegments = 5;

/// A hook curls during the last part of its move.
constexpr float CurlStart = 0.95f;

/// Where the `index`th of `count` evenly spread things lies, from 0 to 1.
float Share(int index, int count) {
    return count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0;
}

} // namespace

void RopeTexture::MoveToTarget(Vec2 target, float seconds, ColorIndex type, RopeMoveMode moveMode) {
    // Returning before anything is set also leaves `_canUpdatePoint` off, so later calls to
    // `UpdateTarget` are ignored too.
    if (!RopePoolManager::Instance().HaveRopeAnim())
        return;
    _sprite = RopeCommon::RopeSprite(type);
    _target = target;
    _moveTime = seconds;
    _moveElapsed = 0;
    _moveMode = moveMode;
    _canUpdatePoint = _isMoving = true;
}

void RopeTexture::UpdateTarget(Vec2 target) {
    if (!_canUpdatePoint)
        return;
    _target = target;
    // With no time left to run, the next `LateUpdate` ends the move and uses the target itself,
    // without dividing by `_moveTime`.
    _moveTime = _moveElapsed = 0;
    _isMoving = true;
}

void RopeTexture::DestroyByReset(float hideTime) {
    _canUpdatePoint = false;
    // A second call takes over from the share already hidden.
    Tweens::Kill(this);
    if (hideTime <= 0 || _segments.empty()) {
        GetNode().Destroy();
        return;
    }
    Tweens::Value(this, _hiddenShare, 1.0f, hideTime, [this](float share) { _hiddenShare = share; })
        .SetEase(Ease::Linear)
        .OnComplete([this] { GetNode().Destroy(); });
}

void RopeTexture::LateUpdate() {
    if (!_sprite)
        return;
    if (_isMoving) {
        // The end grows straight out of the origin; a later target is jumped to.
        _moveElapsed += Time::Delta();
        _isMoving = _moveElapsed < _moveTime;
        UpdateEnd(_isMoving ? _target * Clamp01(_moveElapsed / _moveTime) : _target);
    }
    if (_moveMode == RopeMoveMode::Wave)
        _time += Time::Delta();
    Show();
}

void RopeTexture::UpdateEnd(Vec2 end) {
    // A finished move, or a jump to a new target, gives the hook progress 1, its full curl.
    if (_moveMode == RopeMoveMode::Wave)
        LayWave(end);
    else
        LayHook(end, _isMoving && _moveTime > 0 ? Clamp01(_moveElapsed / _moveTime) : 1);

    // A new number of segments starts every turn from upright again.
    const std::size_t count = _originalPositions.size();
    if (_lastAngles.size() != count)
        _lastAngles.assign(count, 0);
    const float share = Clamp01(_smoothSpeed);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        // An upright image points along 90 degrees, hence the subtraction. With a share of 0.3, a
        // segment turning from 0 to -90 reaches -27, then -45.9. The ripple is added later and
        // does not turn segments.
        const float target = AngleOf(_originalPositions[i + 1] - _originalPositions[i]) - 90;
        _lastAngles[i] += (target - _lastAngles[i]) * share;
    }
    if (count > 1)
        _lastAngles.back() = _lastAngles[count - 2];
}

void RopeTexture::LayWave(Vec2 end) {
    const float length = glm::length(end);
    // The amplitude adds segments to cover the ripple's longer path. With the default sizes the
    // step is 4, so a length of 100 gives 25 + 10 = 35.
    const int count =
        std::max(static_cast<int>(std::ceil(length / Step()) + std::ceil(2 * _amplitude / Step())), MinWaveSegments);
    _originalPositions.resize(count);
    for (int i = 0; i < count; ++i)
        _originalPositions[i] = end * Share(i, count);
}

void RopeTexture::LayHook(Vec2 end, float progress) {
    const auto segmentsIn = [this](float length) { return static_cast<int>(std::nearbyint(length / Step())); };
    const int count = std::max(segmentsIn(std::max(glm::length(end), _hookLength)) + 1, 2);
    // `count` is at least 2, which keeps these clamp bounds in order. At the defaults and a length
    // of 100, a finished hook curls 15 of its 26 segments.
    const int curled = std::clamp(segmentsIn(InverseLerp(CurlStart, 1, progress) * _hookLength), 2, count);

    const float span = _hookCurve * 90;
    const float side = end.x < 0 ? 1.0f : -1.0f;
    // The arc is centred on `end`, with a radius that makes it `_hookLength` long: 60 over a
    // quarter turn gives about 38.2.
    const Vec2 spoke = Rotated({_hookLength / (span * DegToRad), 0}, AngleOf(end) + side * 90);
    const Vec2 arcStart = end + spoke;

    _originalPositions.clear();
    for (int i = 0; i < count - curled; ++i)
        _originalPositions.push_back(arcStart * Share(i, count - curled));
    for (int i = 0; i < curled - 1; ++i)
        _originalPositions.push_back(end + Rotated(spoke, -side * span * Share(i, curled)));
    _originalPositions.push_back(arcStart);
}

void RopeTexture::Show() {
    const int count = static_cast<int>(_originalPositions.size());
    // Segments vanish from the origin's side: half of 35 hides 17.
    const auto hidden = static_cast<int>(_hiddenShare * static_cast<float>(count));
    _segments.clear();
    _angles.clear();
    for (int i = hidden; i < count; ++i) {
        Vec2 position = _originalPositions[i];
        if (_moveMode == RopeMoveMode::Wave) {
            // Measured over the whole chain, so hiding segments does not shift the ripple. The
            // first sine is zero at both ends, which keeps them in place.
            const float along = Share(i, count);
            position.x +=
                std::sin(Pi * along) * std::sin(_time * _frequency + 2 * Pi * _waveCount * along) * _amplitude;
        }
        _segments.push_back(position);
        _angles.push_back(_lastAngles[i]);
    }
    SetVerticesDirty();
}

const Texture* RopeTexture::MainTexture() const {
    return _sprite ? _sprite->texture.get() : nullptr;
}

void RopeTexture::OnPopulateMesh(Mesh& mesh) {
    for (std::size_t i = 0; i < _segments.size(); ++i) {
        // Half the segment's height, turned; `right` is the same length at a right angle, so each
        // quad is a square around its centre.
        const Vec2 up = Rotated({0, _segmentSize / 2}, _angles[i]);
        const Vec2 right{up.y, -up.x};
        const auto corner = [&](float x, float y) {
            return Vertex{_segments[i] + right * (2 * x - 1) + up * (2 * y - 1), _sprite->UvAt({x, y}), {}};
        };
        mesh.AddQuad(corner(0, 1), corner(1, 1), corner(1, 0), corner(0, 0));
    }
}

void RopeTexture::Describe(Fields& fields) {
    Graphic::Describe(fields);
    fields("overlap", _overlap)("SEGMENT_SIZE", _segmentSize)("amplitude", _amplitude)("frequency", _frequency);
    fields("waveCount", _waveCount)("hookCurve", _hookCurve)("hookLength", _hookLength);
    fields("SMOOTH_SPEED", _smoothSpeed);
}

REGISTER_COMPONENT(RopeTexture);

} // namespace GameLogic

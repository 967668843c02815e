#include "GameLogic/Screw/Rope/RopeTexture.h"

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
    if (!RopePoolManager::Instance().HaveRopeAnim())
        return;
    _sprite = Sprites::Get(fmt::format("wool/rope_{}", std::max(static_cast<int>(type), 1)));
    _target = target;
    _moveTime = seconds;
    _moveElapsed = 0;
    _moveMode = moveMode;
    _canUpdatePoint = true;
}

void RopeTexture::UpdateTarget(Vec2 target) {
    if (!_canUpdatePoint)
        return;
    _target = target;
    _moveTime = 0;
}

void RopeTexture::DestroyByReset(float hideTime) {
    _canUpdatePoint = false;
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
    _time += Time::Delta();
    _moveElapsed += Time::Delta();
    const float progress = _moveElapsed < _moveTime ? _moveElapsed / _moveTime : 1;

    _segments.clear();
    if (_moveMode == RopeMoveMode::Wave)
        LayWave(_target * progress);
    else
        LayHook(_target * progress, progress);
    _segments.erase(_segments.begin(), _segments.begin() + static_cast<int>(_hiddenShare * _segments.size()));
    SetVerticesDirty();
}

void RopeTexture::LayWave(Vec2 end) {
    const float length = glm::length(end);
    const int count =
        std::max(static_cast<int>(std::ceil(length / Step()) + std::ceil(2 * _amplitude / Step())), MinWaveSegments);

    // The ripple runs across the rope and is damped on a short one. Along it, it would bunch and tear the segments.
    const Vec2 across = Rotated(Normalized(end), -90) * std::min(_amplitude, length / 8);
    for (int i = 0; i < count; ++i) {
        const float along = Share(i, count);
        const float ripple = std::sin(Pi * along) * std::sin(_time * _frequency + 2 * Pi * _waveCount * along);
        _segments.push_back(end * along + across * ripple);
    }
}

void RopeTexture::LayHook(Vec2 end, float progress) {
    const auto segmentsIn = [this](float length) { return static_cast<int>(std::nearbyint(length / Step())); };
    const int count = std::max(segmentsIn(std::max(glm::length(end), _hookLength)) + 1, 2);
    const int curled = std::clamp(segmentsIn(InverseLerp(CurlStart, 1, progress) * _hookLength), 2, count);

    const float span = _hookCurve * 90;
    const float side = end.x < 0 ? 1.0f : -1.0f;
    const Vec2 spoke = Rotated({_hookLength / (span * DegToRad), 0}, AngleOf(end) + side * 90);
    const Vec2 arcStart = end + spoke;

    for (int i = 0; i < count - curled; ++i)
        _segments.push_back(arcStart * Share(i, count - curled));
    for (int i = 0; i < curled - 1; ++i)
        _segments.push_back(end + Rotated(spoke, -side * span * Share(i, curled)));
    _segments.push_back(arcStart);
}

const Texture* RopeTexture::MainTexture() const {
    return _sprite ? _sprite->texture.get() : nullptr;
}

void RopeTexture::OnPopulateMesh(Mesh& mesh) {
    Vec2 up{0, _segmentSize / 2};
    for (std::size_t i = 0; i < _segments.size(); ++i) {
        // Each segment faces the next, so the twist follows the ripple.
        const Vec2 centre = _segments[i];
        if (i + 1 < _segments.size() && _segments[i + 1] != centre)
            up = Normalized(_segments[i + 1] - centre) * (_segmentSize / 2);
        const Vec2 right{up.y, -up.x};
        const auto corner = [&](float x, float y) {
            return Vertex{centre + right * (2 * x - 1) + up * (2 * y - 1), _sprite->UvAt({x, y}), {}};
        };
        mesh.AddQuad(corner(0, 1), corner(1, 1), corner(1, 0), corner(0, 0));
    }
}

void RopeTexture::Describe(Fields& fields) {
    Graphic::Describe(fields);
    fields("overlap", _overlap)("SEGMENT_SIZE", _segmentSize)("amplitude", _amplitude)("frequency", _frequency);
    fields("waveCount", _waveCount)("hookCurve", _hookCurve)("hookLength", _hookLength);
}

REGISTER_COMPONENT(RopeTexture);

} // namespace GameLogic

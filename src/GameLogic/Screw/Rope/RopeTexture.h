#pragma once

#include "GameLogic/Screw/ScrewConstant.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Ui/Graphic.h"

namespace GameLogic {

enum class RopeMoveMode {
    Wave, ///< straight, with a ripple
    Hook, ///< curls around its end as it arrives
};

/// A rope from its node to a moving end, drawn as one mesh of twisted segments. Points are local to the node.
class RopeTexture : public Graphic {
public:
    /// The end grows out of the origin and reaches `target` in `seconds`. Nothing happens while ropes are switched
    /// off in the `RopePoolManager`.
    void MoveToTarget(Vec2 target, float seconds, ColorIndex type, RopeMoveMode moveMode = RopeMoveMode::Wave);
    /// The end jumps there in the next frame; ignored before `MoveToTarget` and after `DestroyByReset`.
    void UpdateTarget(Vec2 target);
    /// The rope is drawn in, from its origin to its end, and its node destroyed.
    void DestroyByReset(float hideTime);

    /// The centres of the segments that show, from the origin's side.
    const std::vector<Vec2>& Segments() const { return _segments; }
    /// Their turns in degrees, 0 with the image upright, in the same order.
    const std::vector<float>& Angles() const { return _angles; }

    const Texture* MainTexture() const override;

    /// Fields: overlap, SEGMENT_SIZE, amplitude, frequency, waveCount, hookCurve, hookLength, SMOOTH_SPEED.
    void Describe(Fields& fields) override;

protected:
    void OnPopulateMesh(Mesh& mesh) override;

private:
    void LateUpdate() override;
    float Step() const { return std::max(_segmentSize - _overlap, 1.0f); }
    /// Lays the chain out anew for an end at `end`, and turns each segment a share of the way towards the next.
    void UpdateEnd(Vec2 end);
    void LayWave(Vec2 end);
    void LayHook(Vec2 end, float progress);
    /// The wave's offset of each segment, along the node's X axis, and the segments that have not been drawn in.
    void Show();

    float _overlap = 28;
    float _segmentSize = 32;
    float _amplitude = 20;
    float _frequency = 2; ///< radians a second
    int _waveCount = 1;
    float _hookCurve = 1; ///< quarter turns
    float _hookLength = 60;
    float _smoothSpeed = 0.3f; ///< share of the remaining turn a segment makes at each new end

    RopeMoveMode _moveMode = RopeMoveMode::Wave;
    SpritePtr _sprite; ///< none until it is fired
    Vec2 _target{0};
    float _moveTime = 0;
    float _moveElapsed = 0;
    float _time = 0;
    float _hiddenShare = 0;
    bool _isMoving = false;
    bool _canUpdatePoint = false;
    /// Of every segment, before the wave.
    std::vector<Vec2> _originalPositions;
    /// Of every segment, smoothed, in degrees.
    std::vector<float> _lastAngles;
    /// What is drawn.
    std::vector<Vec2> _segments;
    std::vector<float> _angles;
};

} // namespace GameLogic

#pragma once

#include "Platform/Animation/EffectRenderer.h"
#include "Platform/Animation/Keyframes.h"
#include "Platform/Core/Signal.h"

namespace Platform {

/// Written "0.5..1", or as one number.
struct FloatRange {
    float low = 0;
    float high = 0;
};

/// Keys from 0 (birth) to 1 (death).
template <CurveKind Kind>
struct LifeCurve : Curve {};

/// What a particle system emits; docs/ANIMATION.md explains each field. A change applies to the particles to come.
struct ParticleSettings {
    std::vector<SpritePtr> sprites;
    std::vector<Color> colors;
    float duration = 1;
    float delay = 0;
    bool loop = false;
    bool playOnEnable = true;
    bool prewarm = false;
    int burst = 0;
    float rate = 0;
    int maxParticles = 500;

    FloatRange radius;
    Vec2 box;
    FloatRange angle{0, 360};
    FloatRange speed;
    float gravity = 0;
    float drag = 0;
    FloatRange life{1, 1};
    FloatRange size{32, 32};
    FloatRange rotation;
    FloatRange spin;
    bool align = false;
    bool additive = false;
    bool trail = false;
    LifeCurve<CurveKind::Pair> sizeOverLife;
    LifeCurve<CurveKind::Number> alphaOverLife;
    LifeCurve<CurveKind::Color> colorOverLife;
};

/// Emits sprites that fly, turn and fade by themselves, in the world or under a canvas. Disabling it removes them.
class ParticleSystem : public EffectRenderer {
public:
    struct Particle {
        size_t sprite = 0;
        Color color{1, 1, 1, 1};
        Vec2 position; ///< in design pixels, in the node's space
        Vec2 velocity;
        float rotation = 0;
        float spin = 0;
        float size = 0;
        float age = 0;
        float life = 0;
    };

    /// Emission has ended, by itself or through `Stop`, and the last particle is gone.
    Signal<> Stopped;

    ParticleSettings& Settings() { return _settings; }
    float Duration() const { return _settings.duration; }
    bool Loops() const { return _settings.loop; }

    // These three act on the systems of the active nodes below as well.

    /// Emits from the beginning; particles that are still there stay.
    void Play();
    /// Emits no more; the particles live out their time.
    void Stop();
    void Clear();

    /// Emitting, or with particles left.
    bool IsPlaying() const { return _playing; }
    const std::vector<Particle>& Particles() const { return _particles; }

    void Describe(Fields& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Paint(SpritePainter& painter) override;

private:
    void LateUpdate() override;
    void Restart();
    void Simulate(float seconds);
    void Emit(int count);
    void LeaveParticlesBehind();

    ParticleSettings _settings;
    /// A looping system that may play at a lower frame rate.
    bool _idle = false;
    std::vector<Particle> _particles;
    bool _playing = false;
    bool _emitting = false;
    bool _stoppedBeforeEnable = false;
    bool _burstIsDue = false;
    float _time = 0; // In the present loop; below zero during the delay.
    float _owed = 0; // The part of a particle that the rate has earned.
    std::optional<Affine2> _lastToWorld;
};

} // namespace Platform

/*
 * Ages, moves, removes and emits particles in `Simulate`, which `LateUpdate` calls with the
 * frame's time and `Restart` calls in fixed steps to prewarm. `_playing` keeps the updates going
 * while `_emitting` allows new particles, so a stopped system runs on until its last particle dies
 * and then raises `Stopped`. Positions stay in the node's design pixels, and `Paint` derives the
 * look from each particle's state and the settings.
 */
#include "Platform/Animation/ParticleSystem.h"

#include "Platform/Core/Pace.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"

namespace Platform {
namespace {

constexpr float PrewarmStep = 0.05f;

float Pick(FloatRange range) {
    return Random::Cosmetic().Range(range.low, range.high);
}

size_t PickIndex(size_t count) {
    return static_cast<size_t>(Random::Cosmetic().Range(0, static_cast<int>(count)));
}

} // namespace

REGISTER_COMPONENT(ParticleSystem);

template <>
struct FieldCodec<FloatRange> {
    static void Read(FloatRange& value, std::string_view text, const FieldContext&) {
        // "0.5..1" splits into 0.5 and 1. Without dots, `substr(0, npos)` takes the whole text and
        // both ends become equal.
        const size_t dots = text.find("..");
        value.low = ReadField<float>(text.substr(0, dots));
        value.high = dots == text.npos ? value.low : ReadField<float>(text.substr(dots + 2));
    }
};

template <CurveKind Kind>
struct FieldCodec<LifeCurve<Kind>> {
    static void Read(Curve& value, std::string_view text, const FieldContext&) { value = Curve::Parse(text, Kind); }
};

void ParticleSystem::Describe(Fields& fields) {
    EffectRenderer::Describe(fields);
    ParticleSettings& s = _settings;
    fields("sprite", s.sprites)("colors", s.colors)("additive", s.additive);
    fields("duration", s.duration)("delay", s.delay)("loop", s.loop)("playOnEnable", s.playOnEnable);
    fields("prewarm", s.prewarm)("burst", s.burst)("rate", s.rate)("maxParticles", s.maxParticles);
    fields("radius", s.radius)("box", s.box)("angle", s.angle)("speed", s.speed)("trail", s.trail);
    fields("gravity", s.gravity)("drag", s.drag)("life", s.life)("size", s.size);
    fields("rot", s.rotation)("spin", s.spin)("align", s.align);
    fields("sizeOverLife", s.sizeOverLife)("alphaOverLife", s.alphaOverLife)("colorOverLife", s.colorOverLife);
    fields("idle", _idle);
}

void ParticleSystem::Play() {
    for (const Ref<ParticleSystem>& system : GetComponentsInChildren<ParticleSystem>())
        system->Restart();
}

void ParticleSystem::Stop() {
    for (const Ref<ParticleSystem>& system : GetComponentsInChildren<ParticleSystem>()) {
        system->_emitting = false;
        // Remembers a stop that reaches a system not yet enabled on an active node; its next
        // `OnEnable` then skips the automatic start, once.
        system->_stoppedBeforeEnable = system->GetNode().ActiveInHierarchy() && !system->IsActiveAndEnabled();
    }
}

void ParticleSystem::Clear() {
    for (const Ref<ParticleSystem>& system : GetComponentsInChildren<ParticleSystem>())
        system->_particles.clear();
}

void ParticleSystem::Restart() {
    _playing = _emitting = _burstIsDue = true;
    _time = -_settings.delay;
    _owed = 0;
    if (_settings.prewarm && _settings.loop) {
        // Runs for the longest possible life: about 40 steps when that is 2 seconds.
        for (float warmed = 0; warmed < _settings.life.high; warmed += PrewarmStep)
            Simulate(PrewarmStep);
    }
}

void ParticleSystem::OnEnable() {
    // A component that wakes together with this one may have stopped it already.
    if (!std::exchange(_stoppedBeforeEnable, false) && _settings.playOnEnable)
        Restart();
}

void ParticleSystem::OnDisable() {
    _particles.clear();
    // With `_playing` off, `LateUpdate` returns early, so disabling does not raise `Stopped`.
    _playing = _emitting = false;
    // Forgotten so that a move made while disabled does not shift the particles of the next run.
    _lastToWorld.reset();
}

void ParticleSystem::LateUpdate() {
    if (!_playing)
        return;
    if (!_settings.loop || !_idle)
        Pace::KeepFullRate();
    // Comes before `Simulate`, because particles born in this frame are already placed in the
    // node's new space and must not be shifted.
    if (_settings.trail)
        LeaveParticlesBehind();
    Simulate(Time::Delta());
    if (!_emitting && _particles.empty()) {
        // Cleared before the signal, so that a listener's call to `Play` is not undone.
        _playing = false;
        Stopped();
    }
}

void ParticleSystem::LeaveParticlesBehind() {
    const Affine2 toWorld = PixelsToWorld();
    // Such a matrix has no inverse. The last usable one is kept, and the shift is made up for
    // later.
    if (toWorld.Determinant() == 0)
        return;
    if (_lastToWorld && *_lastToWorld != toWorld) {
        // Leads from the old node space to the world and into the new node space. When an
        // unrotated node moves 10 pixels right, its particles move 10 left within it and so stay
        // put in the world.
        const Affine2 shift = toWorld.Inverse() * *_lastToWorld;
        for (Particle& particle : _particles) {
            particle.position = shift.Apply(particle.position);
            particle.velocity = shift.ApplyToVector(particle.velocity);
        }
    }
    _lastToWorld = toWorld;
}

void ParticleSystem::Simulate(float seconds) {
    // Exponential, so the loss does not depend on the step: a drag of 1 keeps about 61% over half
    // a second, in one step or in ten.
    const float keptSpeed = std::exp(-_settings.drag * seconds);
    for (Particle& particle : _particles) {
        particle.age += seconds;
        particle.velocity = (particle.velocity - Vec2(0, _settings.gravity * seconds)) * keptSpeed;
        particle.position += particle.velocity * seconds;
        particle.rotation += particle.spin * seconds;
    }
    std::erase_if(_particles, [](const Particle& particle) { return particle.age >= particle.life; });

    _time += seconds;
    if (!_emitting || _time < 0)
        return;
    if (std::exchange(_burstIsDue, false))
        Emit(_settings.burst);
    // In the step that ends the delay, only the part after zero earns particles: going from -0.01
    // to 0.04 counts 0.04 seconds.
    _owed += _settings.rate * std::min(seconds, _time);
    Emit(static_cast<int>(_owed));
    // A rate of 6 earns 1.5 in 0.25 seconds: one particle is emitted and 0.5 carried, so the next
    // such step emits two.
    _owed -= std::floor(_owed);
    if (_time >= _settings.duration) {
        // Keeps the overshoot, so 1.25 in a duration of 1 becomes 0.25 and the delay does not
        // recur. A duration of 0 is handled apart because `fmod` by zero gives NaN.
        _time = _settings.duration > 0 ? std::fmod(_time, _settings.duration) : 0;
        _emitting = _burstIsDue = _settings.loop;
    }
}

void ParticleSystem::Emit(int count) {
    const ParticleSettings& s = _settings;
    // Particles beyond the room left are dropped, not owed. Negative room, after the maximum was
    // lowered, just skips the loop.
    for (count = std::min(count, s.maxParticles - static_cast<int>(_particles.size())); count > 0; --count) {
        // Shared by position and velocity, so a particle flies outward along the line on which its
        // radius places it.
        const Vec2 direction = Rotated({1, 0}, Pick(s.angle));
        const Vec2 inBox{Pick({-0.5f, 0.5f}), Pick({-0.5f, 0.5f})};
        _particles.push_back({.sprite = PickIndex(s.sprites.size()),
                              .color = s.colors.empty() ? Color() : s.colors[PickIndex(s.colors.size())],
                              .position = direction * Pick(s.radius) + s.box * inBox,
                              .velocity = direction * Pick(s.speed),
                              .rotation = Pick(s.rotation),
                              .spin = Pick(s.spin),
                              .size = Pick(s.size),
                              .life = Pick(s.life)});
    }
}

void ParticleSystem::Paint(SpritePainter& painter) {
    const ParticleSettings& s = _settings;
    for (const Particle& particle : _particles) {
        // The index was picked at birth, and the list may have become shorter since.
        if (particle.sprite >= s.sprites.size() || !s.sprites[particle.sprite])
            continue;
        const Sprite& sprite = *s.sprites[particle.sprite];
        const float lived = InverseLerp(0, particle.life, particle.age);
        const float rotation = particle.rotation + (s.align ? AngleOf(particle.velocity) : 0);
        // A particle's size is its width: 32 with a sprite 64 wide scales both axes by 0.5, which
        // keeps the proportions.
        const Vec2 scale = s.sizeOverLife.PairAt(lived) * particle.size / sprite.size.x;
        const Color color = particle.color * s.colorOverLife.ColorAt(lived);
        painter.Add(sprite, Affine2::From(particle.position, rotation, scale), sprite.size,
                    color.WithAlpha(color.a * s.alphaOverLife.NumberAt(lived)), s.additive);
    }
}

} // namespace Platform

#pragma once

#include "GameLogic/Anim/EffectComponents.h"

namespace GameLogic {

/// Removes the particle effect on its node once it has played. One that loops stays until it is stopped.
class ParticleController : public RemovableEffect {
public:
    void SetScale(float scale);

    /// Ends the emission, and removes the effect when its particles have had their time.
    void Stop();
    void StopAfter(float seconds);

protected:
    void OnAwake() override;

private:
    void RemoveWhenPlayed();
};

/// Scales the particle systems below it by the design height over the canvas's height.
class UIParticleScale : public Component {
public:
    void Resize();

    /// Field: AutoStart.
    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;
    void OnStart() override;

private:
    bool _autoStart = true;
    /// With their authored scales.
    std::vector<std::pair<Ref<Node>, Vec2>> _scaleDatas;
};

/// Scales its node between `scale1`, where the canvas follows the screen's width, and `scale2`, where it follows the
/// height and on tablets.
class UIParticleScale2 : public Component {
public:
    void Describe(Fields& fields) override;

protected:
    void OnStart() override;

private:
    float _scale1 = 1;
    float _scale2 = 1;
};

} // namespace GameLogic

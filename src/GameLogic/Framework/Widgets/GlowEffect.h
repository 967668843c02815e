#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Scene/Component.h"

namespace GameLogic {

/// A soft halo around the image on its node. The halo is a node of its own, the first among the image's siblings; it
/// does not follow the image, and is not destroyed with it. The template fields are the public members.
class GlowEffect : public Component {
public:
    /// The room for the halo: five pixels on each side for each unit. Takes effect with `ForceGenerate`.
    float glowRange = 5;
    /// These three take effect with `UpdateEffect`; see `Material`.
    float glowSize = 1.5f;
    float glowStrength = 0.5f;
    Color glowColor;
    /// Makes the halo when the component starts.
    bool autoGeneral = true;

    Ref<Node> GlowObject() const { return _glowObject; }

    /// Does nothing while there is a halo, or while the image has no sprite.
    void GenerateGlowObject();
    /// Replaces the halo, as after a change of sprite.
    void ForceGenerate();
    void UpdateEffect();

    void Describe(Fields& fields) override;

private:
    void OnStart() override;

    Ref<Node> _glowObject;
};

} // namespace GameLogic

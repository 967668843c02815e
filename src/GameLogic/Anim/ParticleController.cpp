/*
 * Times the removal of particle effects and fits their scale to the canvas. The controller decides
 * on waking whether an effect ends by itself; a looping one waits for Stop, which goes through the
 * same timed removal. The two scaling components work independently of it, both reading the
 * nearest canvas scaler above them when they start.
 */
#include "GameLogic/Anim/ParticleController.h"

#include "GameBase/CUtility.h"
#include "GameBase/Utils.h"
#include "Platform/Animation/ParticleSystem.h"
#include "Platform/Ui/Canvas.h"

namespace GameLogic {

using CUtility::Node::GetParentFirstComponent;

// A single looping system keeps the whole effect alive. With no systems at all the test also
// holds, and the effect goes after a delay of 0.
void ParticleController::OnAwake() {
    if (std::ranges::none_of(GetComponentsInChildren<ParticleSystem>(), &ParticleSystem::Loops))
        RemoveWhenPlayed();
}

// Systems of 1 and 2.5 seconds give a removal after 2.5. Calls do not cancel one another, so Stop
// cannot postpone a removal that waking has already scheduled.
void ParticleController::RemoveWhenPlayed() {
    float longest = 0;
    for (const Ref<ParticleSystem>& system : GetComponentsInChildren<ParticleSystem>())
        longest = std::max(longest, system->Duration());
    Timer::After(this, longest, [this] { Remove(); });
}

void ParticleController::SetScale(float scale) {
    for (const Ref<ParticleSystem>& system : GetComponentsInChildren<ParticleSystem>())
        system->GetNode().SetLocalScale(scale);
}

void ParticleController::Stop() {
    for (const Ref<ParticleSystem>& system : GetComponentsInChildren<ParticleSystem>())
        system->Stop();
    RemoveWhenPlayed();
}

void ParticleController::StopAfter(float seconds) {
    Timer::After(this, seconds, [this] { Stop(); });
}

void UIParticleScale::Describe(Fields& fields) {
    fields("AutoStart", _autoStart);
}

// Resize multiplies these stored scales rather than the current ones, so repeated calls do not
// compound. Inactive systems are included and have the right size when they are shown later.
void UIParticleScale::OnAwake() {
    for (const Ref<ParticleSystem>& system : GetComponentsInChildren<ParticleSystem>(Inactive::Include))
        _scaleDatas.emplace_back(system->GetNode(), system->GetNode().LocalScale());
}

void UIParticleScale::OnStart() {
    if (_autoStart)
        Resize();
}

void UIParticleScale::Resize() {
    const Ref<CanvasScaler> scaler = GetParentFirstComponent<CanvasScaler>(GetNode());
    const Ref<Canvas> canvas = scaler ? scaler->GetComponent<Canvas>() : nullptr;
    if (!canvas)
        return;
    // With a design height of 1920, a scale factor of 0.5 and 1200 pixels, the canvas is 2400
    // units high and the factor is 0.8.
    const float factor = scaler->ReferenceResolution().y * canvas->ScaleFactor() / canvas->PixelSize().y;
    for (const auto& [node, beginScale] : _scaleDatas) {
        if (node)
            node->SetLocalScale(beginScale * factor);
    }
}

void UIParticleScale2::Describe(Fields& fields) {
    fields("scale1", _scale1)("scale2", _scale2);
}

void UIParticleScale2::OnStart() {
    const Ref<CanvasScaler> scaler = GetParentFirstComponent<CanvasScaler>(GetNode());
    // Without a scaler the match is 0, which selects `scale1` unless the device is a tablet.
    const float match = scaler ? Clamp01(scaler->Match()) : 0;
    GetNode().SetLocalScale(Lerp(_scale1, _scale2, Utils::IsPadDevice() ? 1 : match));
}

REGISTER_COMPONENT(ParticleController);
REGISTER_COMPONENT(UIParticleScale);
REGISTER_COMPONENT(UIParticleScale2);

} // namespace GameLogic

#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/Component.h"

namespace Platform {
class Animator;
class Image;
class Text;
} // namespace Platform

namespace GameLogic {

/// The look of a sliding switch: a track, a knob, a label for each state and an animator with the states "ON" and
/// "OFF". It holds no state; a toggle on the same node usually does.
class ONOFF : public Component {
public:
    /// Slides to the state.
    void SetText(bool isOn) { Show(isOn, 0); }
    /// Shows the state at once, and gives it back.
    bool InitTurn(bool isOn);

    /// Fields: T_ON, T_OFF (labels), S_ON, S_OFF (knobs), S_diON, S_diOFF (tracks), I_di, I_cube, animator.
    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;

private:
    void Show(bool isOn, float normalizedTime);

    Ref<Text> _onLabel;
    Ref<Text> _offLabel;
    SpritePtr _onKnob;
    SpritePtr _offKnob;
    SpritePtr _onTrack;
    SpritePtr _offTrack;
    Ref<Image> _track;
    Ref<Image> _knob;
    Ref<Animator> _animator;
};

} // namespace GameLogic

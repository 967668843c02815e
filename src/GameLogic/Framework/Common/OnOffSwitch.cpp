/*
 * Draws a two-state switch by swapping labels and sprites and playing the animator state that
 * matches. Both public ways in go through `Show` and differ only in where the animation starts.
 */
#include "GameLogic/Framework/Common/OnOffSwitch.h"

#include "Platform/Animation/Animator.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

void ONOFF::Describe(Fields& fields) {
    fields("T_ON", _onLabel)("T_OFF", _offLabel)("S_ON", _onKnob)("S_OFF", _offKnob);
    fields("S_diON", _onTrack)("S_diOFF", _offTrack)("I_di", _track)("I_cube", _knob)("animator", _animator);
    fields.Method("SetText", this, &ONOFF::SetText);
}

void ONOFF::OnAwake() {
    _onLabel->SetKey("setting_switch_on");
    _offLabel->SetKey("setting_switch_off");
}

bool ONOFF::InitTurn(bool isOn) {
    // Time 1 is the end of the clip, so the knob stands in place without sliding; `SetText` passes
    // 0 and plays it whole.
    Show(isOn, 1);
    return isOn;
}

void ONOFF::Show(bool isOn, float normalizedTime) {
    _onLabel->GetNode().SetActive(isOn);
    _offLabel->GetNode().SetActive(!isOn);
    _animator->Play(isOn ? "ON" : "OFF", normalizedTime);
    _track->SetSprite(isOn ? _onTrack : _offTrack);
    _knob->SetSprite(isOn ? _onKnob : _offKnob);
}

REGISTER_COMPONENT(ONOFF);

} // namespace GameLogic

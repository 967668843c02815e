/*
 * Turns frame times into ticks of one second for VemtRecord, and has the online time recorded on
 * pause and on quitting.
 */
#include "GameLogic/Analytics/UserOnlineTicker.h"

#include "GameLogic/Analytics/VemtRecord.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Time.h"

#include <cmath>

namespace GameLogic {

void UserOnlineTicker::Initial() {
    VemtRecord::SetOnlineCheckEnable(true);
}

void UserOnlineTicker::OnFirstUse() {
    Engine::On(Phase::Update).Connect(this, &UserOnlineTicker::Update);
    Engine::PauseChanged().Connect(this, &UserOnlineTicker::OnPauseChanged);
    // A phone always pauses the game before it ends it; a desktop does not.
    Engine::Quitting().Connect(this, VemtRecord::Record_user_online_time);
}

void UserOnlineTicker::Update() {
    _timer += Time::Delta();
    // At most one tick a frame: after a frame of 2.5 seconds, 1.5 remain for the following frames.
    if (_timer >= 1) {
        _timer -= 1;
        VemtRecord::Record_user_online_tick();
    }
}

void UserOnlineTicker::OnPauseChanged(bool paused) {
    if (paused)
        VemtRecord::Record_user_online_time();
    // Drops whole seconds not yet ticked and keeps the fraction, so 1.5 becomes 0.5.
    _timer -= std::floor(_timer);
}

} // namespace GameLogic

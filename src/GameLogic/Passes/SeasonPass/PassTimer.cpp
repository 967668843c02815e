/*
 * Writes the season's remaining time to a text every second while enabled and, once less than a
 * second is left, hands control to a callback that is used up by running.
 */
#include "GameLogic/Passes/SeasonPass/PassTimer.h"

#include "GameBase/Utils.h"
#include "GameLogic/Passes/SeasonPass/FashionDataHelper.h"
#include "GameProto/GenConfig/TbFashionPass.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

void PassTimer::Describe(Fields& fields) {
    fields("m_TxtTimer", _txtTimer);
}

void PassTimer::OnEnable() {
    DoTimer();
    _repeat.Cancel();
    _repeat = Timer::Repeat(this, 1, 1, [this] { DoTimer(); });
}

void PassTimer::OnDestroy() {
    _callback = {};
    _repeat.Cancel();
}

void PassTimer::DoTimer() {
    const int64_t remain = FashionPassHelper::GetTimeRemain_C();
    if (_txtTimer)
        _txtTimer->SetText(Utils::FormatSeconds(std::max<int64_t>(remain, 0), true));
    if (remain < 1)
        OnFinished();
}

void PassTimer::OnFinished() {
    _repeat.Cancel();
    // The callback is emptied before it is called, so it may set a new one.
    if (auto callback = std::exchange(_callback, {}))
        callback();
}

REGISTER_COMPONENT(PassTimer);

} // namespace GameLogic

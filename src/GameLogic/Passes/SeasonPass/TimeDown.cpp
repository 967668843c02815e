/*
 * Counts a stored number of seconds down by one per real-time second, shows it, and reloads it
 * when it runs out.
 */
#include "GameLogic/Passes/SeasonPass/TimeDown.h"

#include "GameBase/Utils.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

void TimeDown::Describe(Fields& fields) {
    fields("timeDownText", _timeDownText);
}

void TimeDown::StartTimer(int64_t seconds, std::function<void()> onEnd) {
    OnTimeDownEnd = std::move(onEnd);
    _time = seconds;
    _timer.Cancel();
    _timer = Timer::Start(
        this, {.duration = 1, .onComplete = [this] { RefreshCountDownText(); }, .looped = true, .realTime = true});
    RefreshCountDownText();
}

void TimeDown::StopTimer() {
    _timer.Cancel();
}

void TimeDown::RefreshCountDownText() {
    const int64_t old = _time;
    _time = old - 1;
    // An old value of 1 or less reloads the count, and this happens before the end action runs, so
    // that action already reads the new Time().
    if (old == 1 || _time < 0) {
        _time = Utils::GetTimestampMonthEnd(Utils::GetServerSeconds());
        if (OnTimeDownEnd)
            OnTimeDownEnd();
    }
    if (_timeDownText)
        _timeDownText->SetText(Utils::FormatSeconds(_time, true));
}

REGISTER_COMPONENT(TimeDown);

} // namespace GameLogic

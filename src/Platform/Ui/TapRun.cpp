/*
 * Holds a coroutine until two waits are both over, one counted from the call and one from the
 * latest press.
 */
#include "Platform/Ui/TapRun.h"

#include "Platform/Core/Time.h"
#include "Platform/Host/Input.h"

namespace Platform {

Task<> TapRun::UntilOver(double standSeconds) {
    const double shownAt = Time::Now();
    co_await WaitUntil([shownAt, standSeconds] {
        return Time::Now() - shownAt >= standSeconds && Time::Now() - Input::LastPressTime() >= GapSeconds;
    });
}

} // namespace Platform

/*
 * Runs a countdown to the end of the current month, reckoned from the server's clock, while the
 * dialog is open: opening starts it and closing stops it, and both go on without it when no timer
 * is bound.
 */
#include "GameLogic/Passes/SeasonPass/UIPassportStart.h"

#include "GameBase/Utils.h"

namespace GameLogic {

void UIPassportStart::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("timeDown", _timeDown);
    fields.Method("OnClickCloseBtn", this, &UIPassportStart::OnClickCloseBtn);
    fields.Method("OnClickContinueBtn", this, &UIPassportStart::OnClickContinueBtn);
}

void UIPassportStart::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    if (_timeDown)
        _timeDown->StartTimer(Utils::GetTimestampMonthEnd(Utils::GetServerSeconds()));
}

void UIPassportStart::OnClosed() {
    BaseDialog::OnClosed();
    if (_timeDown)
        _timeDown->StopTimer();
}

REGISTER_COMPONENT(UIPassportStart);

} // namespace GameLogic

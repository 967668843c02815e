#pragma once

// The notice of a new season.

#include "GameLogic/Framework/Forms/BaseDialog.h"
#include "GameLogic/Passes/SeasonPass/TimeDown.h"

namespace GameLogic {

/// The notice of a new season, with the time to the next month's start.
class UIPassportStart : public BaseDialog {
public:
    void OnClickCloseBtn() { CloseWithSound(); }
    void OnClickContinueBtn() { CloseWithSound(); }
    Ref<TimeDown> Countdown() const { return _timeDown; }

    /// Fields: timeDown.
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;
    void OnClosed() override;

private:
    Ref<TimeDown> _timeDown;
};

} // namespace GameLogic

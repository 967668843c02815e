#pragma once

// A countdown to the next month.

#include "GameBase/Namespaces.h"
#include "Platform/Scene/Component.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

/// Counts down to the start of the next month, and runs its end action each time it gets there.
class TimeDown : public Component {
public:
    std::function<void()> OnTimeDownEnd;

    int64_t Time() const { return _time; }
    void StartTimer(int64_t seconds, std::function<void()> onEnd = {});
    virtual void StopTimer();
    virtual void RefreshCountDownText();

    /// Fields: timeDownText.
    void Describe(Fields& fields) override;

private:
    Ref<Text> _timeDownText;
    int64_t _time = 0;
    Timer _timer;
};

} // namespace GameLogic

#pragma once

// The season's countdown.

#include "GameBase/Namespaces.h"
#include "Platform/Scene/Component.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

/// The season's time left, once a second while shown; the callback runs once when it has run out.
class PassTimer : public Component {
public:
    void SetFinishedCallback(std::function<void()> callback) { _callback = std::move(callback); }
    void DoTimer();

    /// Fields: m_TxtTimer.
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override { _repeat.Cancel(); }
    void OnDestroy() override;
    void OnFinished();

    std::function<void()> _callback;
    Ref<Text> _txtTimer;
    Timer _repeat;
};

} // namespace GameLogic

#pragma once

// An effect that goes once it has played.

#include "GameBase/Namespaces.h"
#include "Platform/Scene/Component.h"

namespace GameLogic {

/// Runs its callback and destroys its node once the skeleton on it, or under it, has played its animation through. An
/// effect without a skeleton goes at once.
class SpineController : public Component {
public:
    void SetCallback(std::function<void()> callback) { _callback = std::move(callback); }

private:
    void OnStart() override;
    void Finish();

    std::function<void()> _callback;
    bool _done = false;
};

} // namespace GameLogic

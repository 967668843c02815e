#pragma once

#include "GameBase/Singleton.h"

namespace GameLogic {

/// Counts the seconds of play, and has them recorded whenever the application pauses or quits.
class UserOnlineTicker : public Singleton<UserOnlineTicker> {
public:
    /// Counting begins here and never ends.
    void Initial();

private:
    void OnFirstUse() override;
    void Update();
    void OnPauseChanged(bool paused);

    float _timer = 0;
};

} // namespace GameLogic

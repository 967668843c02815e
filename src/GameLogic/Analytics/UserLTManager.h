#pragma once

#include "GameBase/Singleton.h"
#include "GameBase/Utils.h"

namespace GameLogic {

/// When the game was first run and last updated on this device. Times are local. They are preferences,
/// which the caller saves: the settings are cleared during every first start.
class UserLTManager : public Singleton<UserLTManager> {
public:
    /// The form in which times are recorded, such as "12/20/2026 13:05:09".
    static std::string Written(const DateTime& time);

    // For the first run only.
    void RecordActivateTime();
    void RecordInitVersion();

    /// For every launch: notes when a new version is first seen.
    void CheckVersionTime();

    // The current time when nothing readable is recorded.
    DateTime ActivateTime() const;
    DateTime LastUpdateDateTime() const;

    /// The player's lifetime in calendar days: 1 on the day of the first run.
    int LT() const;
};

} // namespace GameLogic

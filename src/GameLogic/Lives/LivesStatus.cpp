/*
 * Reads the lives and both countdowns afresh from the received game data on each call, so callers
 * poll it for a running clock.
 */
#include "GameLogic/Lives/LivesStatus.h"

#include "GameBase/Utils.h"
#include "GameProto/Network/GameData.h"

namespace GameLogic {

LivesStatus LivesStatus::Now() {
    // An end time already past gives 0: end 100 at server second 130 is 0, not -30.
    const auto secondsUntil = [](int64_t time) { return std::max<int64_t>(time - Utils::GetServerSeconds(), 0); };
    const GameData& data = GameData::Instance();
    LivesStatus status;
    if (const auto player = data.GetPlayerInfo())
        status.lives = std::min(player->counter().live(), player->livelimit());
    if (const auto progress = data.GetScrewInfo())
        status.infiniteSeconds = secondsUntil(progress->infiniteliveendtime());
    if (const auto tick = data.GetTick(); tick && !GameData::IsLiveLimit())
        status.recoverSeconds = secondsUntil(tick->livecdendtime());
    return status;
}

} // namespace GameLogic

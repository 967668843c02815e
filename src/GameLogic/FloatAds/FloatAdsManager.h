#pragma once

#include "GameBase/SceneSingleton.h"
#include "GameLogic/Data/RewardItem.h"
#include "GameProto/GenConfig/TbFloatAdsConfig.h"
#include "Platform/Core/Timer.h"

namespace GameLogic {

class FloatAds;

/// Decides, once a second while a level is played, whether the level's floating ad bubble may fly, and keeps the times
/// that pace it. It lives for the whole run, so an ad that is watched across a change of scene still pays.
class FloatAdsManager : public SceneSingleton<FloatAdsManager> {
public:
    /// Settings that hold server seconds as decimal text; absent or unreadable reads as 0.
    static constexpr const char* FinishKey = "_last_float_ads_finish_ts_";
    static constexpr const char* ClickKey = "_last_float_ads_click_ts_";
    static constexpr float FirstCheckSeconds = 5;
    static constexpr float CheckSeconds = 1;

    /// Registers the bubble, or with null forgets it; a registered bubble is hidden at once.
    void SetFloatAds(Ref<FloatAds> panel);
    Ref<FloatAds> FloatAdsPanel() const { return _floatAdsPanel; }

    /// The first row, or null: without one the bubble never shows.
    static const DRFloatAdsConfig* GetConfig();
    /// The pause after the last bubble before the next, in seconds; -1 without a configuration.
    static int64_t GetAdsInterval();
    /// Shows the bubble when every condition holds.
    void Check();
    /// Whether checks are scheduled: only while a level is played.
    bool IsChecking() const { return _check.IsRunning(); }

    /// What the next bubble pays where its reward row is fixed in advance, as a newcomer's first bubbles are; the
    /// others are drawn by weight when claimed, and give nothing to show beforehand.
    std::optional<RewardItem> KnownReward() const;

    /// Asks for the bubble's rewarded ad; its reward is requested when the ad grants it.
    void PlayAds();
    void RequestReward();
    void CancelAds();
    void FlyOver();

protected:
    void OnLoad() override;
    void OnDestroy() override;

private:
    /// Starts the schedule over: the first check after `FirstCheckSeconds`, then every `CheckSeconds`.
    void Arm();
    /// Runs the schedule while a level is played and pauses it otherwise, on the beat that `Arm` set.
    void Resume();
    static int64_t ReadTime(const char* key);
    static void WriteTime(const char* key, int64_t seconds);

    Ref<FloatAds> _floatAdsPanel;
    Timer _check;
    double _firstCheckAt = 0;
    bool _inLevel = false;
    /// Bubble rewards answered since the player's statistics last came, each of which counted one there.
    int _rewardsSinceStatistics = 0;
};

} // namespace GameLogic

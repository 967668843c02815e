#pragma once

#include "GameBase/Singleton.h"
#include "GameLogic/Ads/AdPlatform.h"
#include "Platform/Services/Consent.h"

namespace GameLogic {

/// Where in the game an ad is asked for. The key goes to the mediation and into every record of that ad.
namespace AdPlacement {

// Rewarded.
inline constexpr const char* FloatingBubble = "float_ads";
inline constexpr const char* LevelTool = "level_claim_free_tool";
inline constexpr const char* LevelOrder = "screw_paint_free_order";
inline constexpr const char* LevelRevive = "qvb_level_revive";
inline constexpr const char* LevelWinDouble = "screw_win_double_diamond";
inline constexpr const char* LuckySpin = "qvb_luckyspin_free";
inline constexpr const char* DressItem = "qvb_beauty_item_free";
inline constexpr const char* HouseItem = "qvb_studio_item_free";
inline constexpr const char* StoreDiamonds = "qvb_shop_gem_free";
inline constexpr const char* StoreLives = "tz_shop_energy_free";
inline constexpr const char* StoreFreeDiamonds = "screw_store_free_diamond";
inline constexpr const char* StoreDailyRefresh = "tz_shop_item_free";
inline constexpr const char* RefillLives = "qvb_refill_lives_free";
inline constexpr const char* SeasonPassExtra = "qvb_pass_extra_reward";
inline constexpr const char* LevelPassExtra = "tz_levelpass_item_free";

// Interstitial.
inline constexpr const char* LevelRestart = "level_restart_interstitial";
inline constexpr const char* LevelFail = "level_fail_interstitial";
inline constexpr const char* LevelExit = "level_exit_interstitial";
inline constexpr const char* LevelWin = "level_win_interstitial";

} // namespace AdPlacement

/// The two occasions on which the no-ads offer opens by itself. Each is a setting: 0 idle, 1 due, -1 done.
namespace NoAdOfferTrigger {

inline constexpr const char* SaveShowAdKey = "ShowInterstitialAd";
inline constexpr const char* SaveShowAdKey2 = "ShowInterstitialAd2";

// Two automatic shows of the no-ads offer, each idle (0), due (1) or done (-1) in the settings store. Every opening
// of the offer finishes the first for good, and the second when it is due: an opening before the second level leaves
// that one to come.

/// Makes the first due, unless it is done.
void SaveShowAdRecord();
/// Likewise the second, once the player has come far enough.
void SaveShowAdSecond();
bool NeedFirstShow();
bool NeedSecondShow();
/// The offer has opened: the first show is done, and so is the second if it was due.
void SaveFirstShow();
void SaveSecondShow();

} // namespace NoAdOfferTrigger

/// The only way to ads. It also gathers the player's consent, and starts the outside services after that.
///
/// A request for a full-screen ad ends with either `onAdClosed` or `onAdFailed`; `onAdRewarded` comes as well when the
/// ad was watched to its end. The callbacks run on the main thread, may be empty, and end with `owner`.
class AdManager : public Singleton<AdManager> {
public:
    using Action = std::function<void()>;

    /// Once, at start-up, which then waits for `IsConsentFlowFinished`. A failure also finishes the flow.
    void Init();
    bool IsConsentFlowFinished() const { return _isConsentFlowFinished; }
    /// The player has answered the consent form, so the game need not show its own.
    bool CanSkipDefaultPrivacyFlow() const;
    bool ShouldShowPrivacyOptions() const;
    void ShowPrivacyOptionsForm();
    void RecordCmpOptions() const;

    /// Also for a player who has bought the ads away.
    void ShowRewardedAd(Owner owner, const std::string& placementName, Action onAdRewarded, Action onAdClosed = {},
                        Action onAdFailed = {});
    /// The same in a level, where the banner comes back afterwards.
    void ShowRewardedAdInScrew(Owner owner, const std::string& placementName, Action onAdRewarded,
                               Action onAdClosed = {}, Action onAdFailed = {});

    /// For a no-ads player it fails before it returns.
    void ShowInterstitialAd(Owner owner, const std::string& placementName, Action onAdClosed, Action onAdFailed);
    /// It also fails before it returns below the remote level. Shown or not, it makes the no-ads offer due, and brings
    /// the banner back unless the level is being left.
    void ShowInterstitialAdInScrew(Owner owner, const std::string& placementName, Action onAdClosed, Action onAdFailed,
                                   bool isExitScrew);

    void ShowBannerAd();
    /// Only in the puzzle's scene, and from the remote level on.
    void ShowBannerAdInScrew();
    /// Whether that would show one, so that the level can leave room for it.
    bool HasBannerInScrew() const;
    void HideBannerAd();
    /// False on a tablet so wide that its banner would cover the game.
    bool IsBannerAdapter() const;
    bool IsNoAdsUser() const;

    bool IsRewardedAdReady() const;
    bool IsInterstitialAdReady() const;
    void LoadRewardedAd();
    void LoadInterstitialAd();
    int UserAdShownCount() const { return AdPlatform::UserAdShownCount(); }
    AdPlatform& GetAdPlatform() { return _platform; }

    // For developers; both outlast the run.

    /// No ad is reported as ready.
    bool BlockAdCache() const;
    void SetBlockAdCache(bool block);
    /// The mediation's debugger opens at the next start.
    bool OpenMediaDebug() const;
    void SetOpenMediaDebug(bool open);

private:
    using CmpError = std::optional<Consent::Failure>;

    void StartCheckConsentState();
    void OnConsentInfoUpdated(const CmpError& error);
    void OnConsentFormEnded(const CmpError& error);
    void FinishConsentFlow(const CmpError& error);
    void StartServices();

    AdPlatform _platform;
    bool _areServicesStarted = false;
    bool _isConsentFlowFinished = false;
};

} // namespace GameLogic

/*
 * Applies the game's rules to ad requests before they reach `_platform`: no-ads players, level
 * limits, the scene and the width of a tablet. In a level the caller's callbacks are wrapped, so
 * that the banner returns and the no-ads offer triggers move before the caller hears of the end.
 * The triggers live in the settings store and the developer switches in Preferences, so neither is
 * held in the object.
 */
#include "GameLogic/Ads/AdManager.h"

#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/SDK/OutsideServices.h"
#include "GameLogic/SDK/RemoteConfigManager.h"
#include "GameLogic/Utility/CurrentScene.h"
#include "GameMain/GameModule.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Core/Math.h"
#include "Platform/Storage/KeyValueStore.h"

namespace GameLogic {
namespace {

constexpr const char* BlockAdCacheKey = "kAdManagerBlockAdCache";
constexpr const char* MediaDebugKey = "kAdManagerMediaDebug";

// A tablet's banner keeps this shape across the screen, and the game leaves this many pixels for it.
constexpr Vec2 TabletBannerShape{1024, 90};
constexpr float MaxBannerHeight = 150;

// Each move goes one way only: idle to due, and due (or, for the first, idle) to done.
void MoveTrigger(const char* trigger, int from, int to) {
    KeyValueStore& settings = GameModule::Setting();
    const int state = settings.GetInt(trigger);
    // `from` is the lowest state that may move, not the only one. With `from` 0 and `to` -1, both
    // idle (0) and due (1) become done; with `from` 1, idle stays idle. Done (-1) lies below
    // either `from`, so nothing leads out of it.
    if (state == to || state < from)
        return;
    settings.SetInt(trigger, to);
    settings.SaveSoon();
}

// `MoveTrigger` compares states by size, so done must stay below idle, and idle below due.
constexpr int Done = -1;
constexpr int Due = 1;

void MakeDue(const char* trigger) {
    MoveTrigger(trigger, 0, Due);
}

/// Runs `before` whatever has become of `owner`, and then the owner's callback.
AdManager::Action Preceded(AdManager::Action before, Owner owner, AdManager::Action callback) {
    // Captures copies, as the action runs long after this call has returned. An empty callback
    // still lets `before` run.
    return [=] {
        before();
        if (callback && owner.IsAlive())
            callback();
    };
}

} // namespace

void NoAdOfferTrigger::SaveShowAdRecord() {
    MakeDue(SaveShowAdKey);
}

void NoAdOfferTrigger::SaveShowAdSecond() {
    // Below that level the trigger is left as it is, and a later occasion can still make it due.
    if (GameData::IsLevelProgressReached(TableConfigHelper::GetGiftNoAdSecondOpenLevel()))
        MakeDue(SaveShowAdKey2);
}

bool NoAdOfferTrigger::NeedFirstShow() {
    return GameModule::Setting().GetInt(SaveShowAdKey) == Due;
}

bool NoAdOfferTrigger::NeedSecondShow() {
    return GameModule::Setting().GetInt(SaveShowAdKey2) == Due;
}

void NoAdOfferTrigger::SaveFirstShow() {
    // Starts from idle, so an offer opened before any ad occasion also uses up the first automatic
    // show.
    MoveTrigger(SaveShowAdKey, 0, Done);
}

void NoAdOfferTrigger::SaveSecondShow() {
    MoveTrigger(SaveShowAdKey2, Due, Done);
}

void AdManager::ShowRewardedAd(Owner owner, const std::string& placementName, Action onAdRewarded, Action onAdClosed,
                               Action onAdFailed) {
    _platform.ShowRewardedAd(placementName, {owner, onAdRewarded, onAdClosed, onAdFailed});
}

void AdManager::ShowRewardedAdInScrew(Owner owner, const std::string& placementName, Action onAdRewarded,
                                      Action onAdClosed, Action onAdFailed) {
    const Action showBanner = [this] { ShowBannerAdInScrew(); };
    // The platform gets `this` as owner, so the banner comes back even when the caller is gone by
    // then. The caller's own owner is checked inside `Preceded`; the reward is wrapped with an
    // empty step for that check alone.
    ShowRewardedAd(this, placementName, Preceded([] {}, owner, onAdRewarded), Preceded(showBanner, owner, onAdClosed),
                   Preceded(showBanner, owner, onAdFailed));
}

void AdManager::ShowInterstitialAd(Owner owner, const std::string& placementName, Action onAdClosed,
                                   Action onAdFailed) {
    // Fails within the call, so a caller must be ready for `onAdFailed` before the next line of
    // its own runs.
    if (!IsNoAdsUser())
        _platform.ShowInterstitialAd(placementName, {.owner = owner, .onClosed = onAdClosed, .onFailed = onAdFailed});
    else if (onAdFailed)
        onAdFailed();
}

void AdManager::ShowInterstitialAdInScrew(Owner owner, const std::string& placementName, Action onAdClosed,
                                          Action onAdFailed, bool isExitScrew) {
    // Runs before the caller's callback, which therefore already finds the offer due if it asks
    // `NeedFirstShow` or `NeedSecondShow`.
    const Action afterOccasion = [this, isExitScrew] {
        NoAdOfferTrigger::SaveShowAdRecord();
        NoAdOfferTrigger::SaveShowAdSecond();
        if (!isExitScrew)
            ShowBannerAdInScrew();
    };
    const Action failed = Preceded(afterOccasion, owner, onAdFailed);
    // Below the level limit no ad is asked for, yet the occasion counts: `failed` moves the
    // triggers and restores the banner just as a real failure does.
    if (GameData::IsLevelProgressReached(RemoteConfigManager::Instance().GetInterstitialLevelLimit()))
        ShowInterstitialAd(this, placementName, Preceded(afterOccasion, owner, onAdClosed), failed);
    else
        failed();
}

void AdManager::ShowBannerAd() {
    if (IsBannerAdapter() && !IsNoAdsUser())
        _platform.ShowBannerAd();
}

void AdManager::ShowBannerAdInScrew() {
    if (HasBannerInScrew())
        _platform.ShowBannerAd();
}

// Worked out anew at each call, because an ad can end after the scene has changed or the player
// has become a no-ads user.
bool AdManager::HasBannerInScrew() const {
    return CurrentScene::IsMergeScene() && OutsideServices::Get().ads->HasBanner() && IsBannerAdapter() &&
           !IsNoAdsUser() && GameData::IsLevelProgressReached(RemoteConfigManager::Instance().GetBannerLevelLimit());
}

void AdManager::HideBannerAd() {
    _platform.HideBanner();
}

bool AdManager::IsBannerAdapter() const {
    const std::optional<int> width = OutsideServices::Get().ads->TabletWidth();
    // The banner's height follows from the width: 1706 pixels give 1706 * 90 / 1024, about 149.9,
    // which fits, while 1707 give just over 150 and do not. Without a tablet width there is no
    // limit.
    return !width || *width * TabletBannerShape.y / TabletBannerShape.x <= MaxBannerHeight;
}

bool AdManager::IsNoAdsUser() const {
    return GameData::IsNoAdValid();
}

// Blocking changes this answer, not the showing: `ShowRewardedAd` asks the platform itself and can
// still show a loaded ad.
bool AdManager::IsRewardedAdReady() const {
    return !BlockAdCache() && _platform.IsReady(AdType::Reward);
}

bool AdManager::IsInterstitialAdReady() const {
    return !BlockAdCache() && _platform.IsReady(AdType::Interstitial);
}

void AdManager::LoadRewardedAd() {
    _platform.Load(AdType::Reward);
}

void AdManager::LoadInterstitialAd() {
    // A no-ads player is refused interstitials, so none is fetched for one here. Rewarded ads stay
    // open to such a player and load regardless.
    if (!IsNoAdsUser())
        _platform.Load(AdType::Interstitial);
}

bool AdManager::BlockAdCache() const {
    return Preferences().GetBool(BlockAdCacheKey);
}

void AdManager::SetBlockAdCache(bool block) {
    Preferences().SetBool(BlockAdCacheKey, block);
}

// `StartServices` reads this once, when it starts the platform, so a change made after that waits
// for the next run.
bool AdManager::OpenMediaDebug() const {
    return Preferences().GetBool(MediaDebugKey);
}

void AdManager::SetOpenMediaDebug(bool open) {
    Preferences().SetBool(MediaDebugKey, open);
}

} // namespace GameLogic

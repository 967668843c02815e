#pragma once

#include "GameBase/Singleton.h"
#include "Platform/Services/Analytics.h"
#include "Platform/Services/RemoteConfig.h"

#include <functional>
#include <set>
#include <string_view>

namespace GameLogic {

/// Events that the event analytics no longer wants from installs up to a version.
struct TASwitchConfig {
    int versionCode = 0;
    std::set<std::string, std::less<>> events;
};

struct RecordCacheItem {
    std::string path; ///< The event's name.
    Properties args;
};

/// The values that can be tuned after a release. They are fetched once a run, starting at the first use; until that has
/// succeeded, and when it fails, each getter gives its built-in value. The app analytics becomes available together
/// with them, so its early events wait here.
/// What the remote configuration tells the analytics: the records it held back until the analytics was ready, the user
/// once the values have come, and the groups of the tests. The analytics registers it (`Data/Wiring.h`).
struct RemoteConfigReports {
    std::function<void(const RecordCacheItem& item)> record;
    std::function<void()> fetched;
    std::function<void(int count)> freeToolCount;
    std::function<void(std::string_view group)> testGroup;
};

class RemoteConfigManager : public Singleton<RemoteConfigManager> {
public:
    static void SetReports(RemoteConfigReports reports);
    /// For start-up, which only needs the instance to exist.
    void Init() {}

    bool RemoteConfigFetchFinished() const { return _isFetchFinished; }
    bool RemoteConfigFetchSuccessed() const { return _isFetchSucceeded; }
    bool IsAppAnalyticsReady() const { return _isAvailable; }

    /// The puzzle levels from which these ads show.
    int GetBannerLevelLimit() const;
    int GetInterstitialLevelLimit() const;
    /// The least milliseconds between an interstitial and the full-screen ad before it.
    int GetInterstitialIntervalTime() const;
    /// Revives by ad in one level.
    int GetLevelFreeReviveCount() const;
    /// How often each tool may be got by ad in one level.
    int GetLevelFreeToolCount() const;
    /// Whether tools may be got by ad at all. The last run's answer holds until the fetch; the first run's is no.
    bool HasAdBuyBooster() const;

    bool IsShowGuideSkipBtn() const;
    bool AdUnitTestIsOpen() const;
    int SoftGuideLevel() const;
    std::string OpenAppStore() const;
    /// JSON that tells, for each operating system, whether to ask for a rating.
    std::string EvaluationShouldShow() const;
    /// The operating systems that get no local notifications, separated by commas.
    std::string GetNotificationSkipOS() const;
    /// The version of the configuration tables.
    static std::string GetMergeDataVersion() { return "V1"; }

    /// Whether the event analytics hears only from the allowed countries. The first fetched answer holds for good.
    bool IsAnalyticsCountryLimited();
    void SetAnalyticsCountryLimited(bool limited);
    /// Null when there is none, or it cannot be read.
    const TASwitchConfig* GetTASwitchVersionConfig();

    /// 0 until the fetch has ended, and for a value that is not a whole number.
    int64_t GetValueLong(const std::string& key) const;
    /// Until the fetch has ended, the built-in text if the service is available.
    std::string GetValueString(const std::string& key) const;
    /// Empty until the fetch has ended.
    RemoteConfig::Value GetValue(const std::string& key) const;
    /// What the service says, whatever the state of the fetch.
    static int64_t GetLongValue(const std::string& key);
    static std::string GetStringValue(const std::string& key);

    /// Keeps an event until the app analytics is ready, or drops it when that will not happen.
    void CacheRecord(RecordCacheItem item);

    /// Records the test group, if the remote side has chosen one.
    static void CheckABTestActiveEvent();
    static void LogAllConfigValue();

private:
    void OnFirstUse() override;
    void OnAvailabilityChecked(const std::optional<std::string>& obstacle);
    void OnFetched(bool succeeded);

    bool _isCheckFinished = false;
    bool _isAvailable = false;
    bool _isFetchFinished = false;
    bool _isFetchSucceeded = false;
    std::vector<RecordCacheItem> _cacheRecords;
    std::optional<TASwitchConfig> _taSwitchConfig;
};

} // namespace GameLogic

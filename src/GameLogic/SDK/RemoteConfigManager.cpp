/*
 * Fetches the remotely tunable values once and answers for them at each stage of that fetch. The
 * first use starts an availability check; if it passes, the defaults are set, the fetch begins and
 * the records that waited are released, and `OnFetched` then activates the values. The service's
 * answers arrive through `OnMainThread`, so the flags are changed by those callbacks on the main
 * thread alone. The getters with a built-in value go through `Read`, which trusts the service only
 * after a successful fetch.
 */
#include "GameLogic/SDK/RemoteConfigManager.h"

#include "GameBase/StringUtils.h"
#include "GameBase/Utils.h"
#include "GameLogic/Data/Wiring.h"
#include "GameLogic/SDK/OutsideServices.h"
#include "GameProto/Network/Http/HttpRestful.h"
#include "Platform/Core/Log.h"
#include "Platform/Storage/KeyValueStore.h"

#include <nlohmann/json.hpp>

#include <climits>

namespace GameLogic {
namespace {

PerRun<RemoteConfigReports> reports;

// The wiring has to run first: it is what fills in the functions, and calling an empty
// `std::function` throws.
const RemoteConfigReports& Reports() {
    Wiring::EnsureWired();
    return *reports;
}

struct NumberKey {
    const char* name;
    int builtIn;
};

struct TextKey {
    const char* name;
    const char* builtIn;
};

constexpr NumberKey GuideSkip{"AplGuideSkipAndroid", 0};
constexpr NumberKey AdUnitTest{"adunit_android", 0};
constexpr NumberKey SoftGuide{"kSoftGuideLevel", 4};
constexpr NumberKey BannerLevel{"ad_banner_limit_level_android", 31};
constexpr NumberKey InterstitialLevel{"ad_interstitial_limit_level_android", 22};
constexpr NumberKey InterstitialInterval{"ad_interstitial_interval_time_android", 180000};
constexpr NumberKey RecordNetwork{"record_network_to_td", 1};
constexpr NumberKey CountryLimit{"thinking_data_country_limit_android", 0};
constexpr NumberKey AdRevives{"ad_revive_limit_android", 5};
constexpr NumberKey AdTools{"has_ad_buy_booster_android", 1};
constexpr TextKey DataVersion{"merge_data_version_android", "V1"};
constexpr TextKey AppStore{"kOpenAppStore", "0"};
constexpr TextKey Evaluation{"kEvaluationShouldShow",
                             R"({"ios":{"version":0,"should_show":true},"android":{"version":0,"should_show":true}})"};

// A new key belongs in one of these lists too. Without that `Read` still knows its built-in value,
// but `Defaults` does not pass it to the service, and `GetValueString` gives "" for it during the
// fetch.
constexpr NumberKey NumberKeys[] = {
    GuideSkip,     AdUnitTest,   SoftGuide, BannerLevel, InterstitialLevel, InterstitialInterval,
    RecordNetwork, CountryLimit, AdRevives, AdTools};
constexpr TextKey TextKeys[] = {DataVersion, AppStore, Evaluation};

RemoteConfig& Service() {
    return *OutsideServices::Get().remoteConfig;
}

RemoteConfig::Values Defaults() {
    RemoteConfig::Values defaults;
    for (const NumberKey& key : NumberKeys)
        defaults[key.name] = std::to_string(key.builtIn);
    for (const TextKey& key : TextKeys)
        defaults[key.name] = key.builtIn;
    return defaults;
}

int Read(const RemoteConfigManager& config, NumberKey key) {
    if (!config.RemoteConfigFetchSuccessed())
        return key.builtIn;
    // Clamped rather than cut off: 3000000000 becomes 2147483647, where a plain cast would turn it
    // negative. After a successful fetch, text that is no whole number reads as 0, not as the
    // built-in value.
    return static_cast<int>(std::clamp<int64_t>(config.GetValueLong(key.name), INT_MIN, INT_MAX));
}

std::string Read(const RemoteConfigManager& config, TextKey key) {
    const std::string text = config.RemoteConfigFetchSuccessed() ? config.GetValueString(key.name) : "";
    // An empty text counts as not set, even after a successful fetch.
    return text.empty() ? key.builtIn : text;
}

// Reads an object such as {"version":"1.2.0","events":"a, b"} into a version code and the names
// "a" and "b". A missing field counts as empty text; a field of another type, or JSON that is no
// object, throws and gives no config.
std::optional<TASwitchConfig> ParseSwitch(const std::string& text) {
    try {
        const auto json = nlohmann::json::parse(text);
        TASwitchConfig config{Utils::GetVersionCode(json.value("version", ""))};
        const std::string events = json.value("events", "");
        for (const std::string_view event : Split(events, ','))
            config.events.emplace(Trim(event));
        return config;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

} // namespace

void RemoteConfigManager::OnFirstUse() {
    Service().CheckAvailability(OnMainThread(this, [this](const auto& obstacle) { OnAvailabilityChecked(obstacle); }));
}

void RemoteConfigManager::OnAvailabilityChecked(const std::optional<std::string>& obstacle) {
    // From here on `CacheRecord` keeps nothing. The list is moved out at once, so on an obstacle
    // the waiting records are dropped when this method returns.
    _isCheckFinished = true;
    const std::vector<RecordCacheItem> waiting = std::exchange(_cacheRecords, {});
    if (obstacle) {
        Log::Error("Could not resolve all remote configuration dependencies: {}", *obstacle);
        return;
    }
    Service().SetDefaults(Defaults());
    Service().Fetch(OnMainThread(this, [this](bool succeeded) { OnFetched(succeeded); }));
    // Set before the records go out, so that `IsAppAnalyticsReady` is already true for whoever
    // receives them. The fetch cannot answer in between, since its callback comes a frame later at
    // the earliest.
    _isAvailable = true;
    for (const RecordCacheItem& item : waiting)
        Reports().record(item);
}

void RemoteConfigManager::OnFetched(bool succeeded) {
    _isFetchFinished = true;
    // Told after a failed fetch too, and before the new values are activated.
    Reports().fetched();
    if (!succeeded)
        return;
    Service().Activate();
    // Has to precede the reads below: until it is set, `GetLevelFreeToolCount` gives the built-in
    // 1 instead of the fetched count, and that would be stored.
    _isFetchSucceeded = true;

    if (!GetValueString(AdTools.name).empty()) {
        // Stored for the next run, where `HasAdBuyBooster` needs an answer before its fetch has
        // ended.
        Preferences().SetInt(AdTools.name, GetLevelFreeToolCount());
        Reports().freeToolCount(GetLevelFreeToolCount());
    }
    HttpRestful::SetLogEnable(Read(*this, RecordNetwork) > 0);
}

int RemoteConfigManager::GetBannerLevelLimit() const {
    return Read(*this, BannerLevel);
}

int RemoteConfigManager::GetInterstitialLevelLimit() const {
    return Read(*this, InterstitialLevel);
}

int RemoteConfigManager::GetInterstitialIntervalTime() const {
    return Read(*this, InterstitialInterval);
}

int RemoteConfigManager::GetLevelFreeReviveCount() const {
    return Read(*this, AdRevives);
}

int RemoteConfigManager::GetLevelFreeToolCount() const {
    return Read(*this, AdTools);
}

bool RemoteConfigManager::HasAdBuyBooster() const {
    // The stored count wins over the built-in one: a stored 0 means no, although the built-in
    // value is 1.
    if (Preferences().Has(AdTools.name))
        return Preferences().GetInt(AdTools.name) > 0;
    return _isFetchSucceeded && GetLevelFreeToolCount() > 0;
}

bool RemoteConfigManager::IsShowGuideSkipBtn() const {
    return Read(*this, GuideSkip) > 0;
}

bool RemoteConfigManager::AdUnitTestIsOpen() const {
    return Read(*this, AdUnitTest) > 0;
}

int RemoteConfigManager::SoftGuideLevel() const {
    return Read(*this, SoftGuide);
}

std::string RemoteConfigManager::OpenAppStore() const {
    return Read(*this, AppStore);
}

std::string RemoteConfigManager::EvaluationShouldShow() const {
    return Read(*this, Evaluation);
}

std::string RemoteConfigManager::GetNotificationSkipOS() const {
    return GetValueString("notification_skip_os");
}

bool RemoteConfigManager::IsAnalyticsCountryLimited() {
    // Only a successful fetch may fill the gap, so a built-in value is never stored as the lasting
    // answer. Once something is stored, also by `SetAnalyticsCountryLimited`, later fetches leave
    // it alone.
    if (_isFetchSucceeded && !Preferences().Has(CountryLimit.name))
        SetAnalyticsCountryLimited(Read(*this, CountryLimit) > 0);
    return Preferences().GetInt(CountryLimit.name) > 0;
}

void RemoteConfigManager::SetAnalyticsCountryLimited(bool limited) {
    Preferences().SetBool(CountryLimit.name, limited);
    Preferences().SaveSoon();
}

const TASwitchConfig* RemoteConfigManager::GetTASwitchVersionConfig() {
    // Parsed once and then kept, so the returned pointer stays valid as long as the manager.
    // Absent or unreadable text is not remembered, and the next call tries again.
    if (!_taSwitchConfig) {
        if (const std::string text = GetValueString("ta_switch_version"); !text.empty())
            _taSwitchConfig = ParseSwitch(text);
    }
    return _taSwitchConfig ? &*_taSwitchConfig : nullptr;
}

int64_t RemoteConfigManager::GetValueLong(const std::string& key) const {
    return _isFetchFinished ? GetLongValue(key) : 0;
}

std::string RemoteConfigManager::GetValueString(const std::string& key) const {
    // A failed fetch ends the wait as well; the service then answers from what it has, including
    // the defaults given to it.
    if (_isFetchFinished)
        return GetStringValue(key);
    if (!_isAvailable)
        return "";
    const RemoteConfig::Values defaults = Defaults();
    const auto known = defaults.find(key);
    return known != defaults.end() ? known->second : "";
}

RemoteConfig::Value RemoteConfigManager::GetValue(const std::string& key) const {
    return _isFetchFinished ? Service().Get(key) : RemoteConfig::Value{};
}

int64_t RemoteConfigManager::GetLongValue(const std::string& key) {
    return StringUtils::ParseLong(GetStringValue(key)).value_or(0);
}

std::string RemoteConfigManager::GetStringValue(const std::string& key) {
    return Service().Get(key).text;
}

void RemoteConfigManager::SetReports(RemoteConfigReports given) {
    *reports = std::move(given);
}

void RemoteConfigManager::CacheRecord(RecordCacheItem item) {
    if (!_isCheckFinished)
        _cacheRecords.push_back(std::move(item));
}

void RemoteConfigManager::CheckABTestActiveEvent() {
    // The default "V1" also has text, so `isRemote` is what keeps it from being reported as a test
    // group.
    if (const RemoteConfig::Value group = Service().Get(DataVersion.name); group.isRemote && !group.text.empty())
        Reports().testGroup(group.text);
}

void RemoteConfigManager::LogAllConfigValue() {
    for (const auto& [key, value] : Service().All())
        Log::Info("RemoteConfig: Key={}, Value={}", key, value);
}

} // namespace GameLogic

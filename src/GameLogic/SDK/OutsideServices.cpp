/*
 * Builds the run's providers from the deployment settings. Each kind of service gets an object
 * even when its setting is "none" or unknown, so callers need no null test for it; the choice only
 * decides which file path or options that object receives. The vibrator is the exception and stays
 * null here.
 */
#include "GameLogic/SDK/OutsideServices.h"

#include "GameBase/Cipher.h"
#include "GameMain/DeploymentSettings.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Services/AnalyticsFiles.h"
#include "Platform/Services/PlaceholderAds.h"
#include "Platform/Storage/KeyValueStore.h"

namespace GameLogic {
namespace {

PerRun<OutsideServices> services;

/// Whether the setting names that provider. A name that is not known counts as "none", so that the game still starts.
bool IsChosen(std::string_view provider, const std::string& choice, std::string_view setting) {
    // "none" is a valid choice and gives false silently; a misspelt name gives false as well, but
    // is logged.
    if (choice != provider && choice != "none")
        Log::Error("The setting \"{}\" names no known provider: \"{}\"", setting, choice);
    return choice == provider;
}

// Makes the identifier at the first call and stores it, so later calls with the same key return
// the same one. Each key has its own.
std::string InstallId(const char* key) {
    if (Preferences().GetString(key).empty())
        Preferences().SetString(key, Cipher::NewGuid());
    return Preferences().GetString(key);
}

PlaceholderAds::Options PlaceholderOptions(const DeploymentSettings& settings) {
    PlaceholderAds::Options options{.failToDisplay = settings.placeholderAdsFail,
                                    .seconds = static_cast<float>(settings.placeholderAdSeconds)};
    // Returning here leaves `filled` empty, so no type of ad is on offer, whatever the three
    // switches below say.
    if (!IsChosen("placeholder", settings.adProvider, "adProvider"))
        return options;
    if (settings.placeholderRewardedAds)
        options.filled.insert(AdType::Reward);
    if (settings.placeholderInterstitials)
        options.filled.insert(AdType::Interstitial);
    if (settings.placeholderBanners)
        options.filled.insert(AdType::Banner);
    return options;
}

} // namespace

OutsideServices& OutsideServices::Get() {
    return *services;
}

OutsideServices::OutsideServices() {
    const DeploymentSettings& settings = Deployment();
    // An unwanted file becomes an empty path, which is handed on in place of a real one.
    const auto fileIf = [](bool isWanted, const char* name) {
        return isWanted ? Engine::DataFolder() / name : std::filesystem::path();
    };

    const bool records = IsChosen("files", settings.analyticsProvider, "analyticsProvider");
    eventAnalytics =
        AnalyticsFiles::OpenEventAnalytics(fileIf(records, "analytics/events.jsonl"),
                                           InstallId("analytics_distinct_id"), InstallId("analytics_device_id"));
    appAnalytics = AnalyticsFiles::OpenAppAnalytics(fileIf(records, "analytics/app.jsonl"));
    attribution = AnalyticsFiles::OpenAttribution(fileIf(records, "analytics/attribution.jsonl"));

    const bool readsValues = IsChosen("file", settings.remoteConfigProvider, "remoteConfigProvider");
    remoteConfig = std::make_unique<RemoteConfigFile>(fileIf(readsValues, "remote_config.json"));

    // Called only for its log line: the result is dropped, because consent is handled the same way
    // for each setting.
    IsChosen("none", settings.consentProvider, "consentProvider");
    consent = std::make_unique<ConsentNotRequired>();
    ads = std::make_unique<PlaceholderAds>(PlaceholderOptions(settings));
}

} // namespace GameLogic

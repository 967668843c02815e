/*
 * Starts the event analytics and then the install attribution, and keeps the media source and
 * campaign in the preferences. The order matters, because the attribution is given the distinct id
 * and device id that come from the event analytics. When the service reports a new source, the
 * callback goes through the main thread, and the value is written a little later through the
 * dispatcher. Delivery reports and deep links end in the debug log and change nothing else.
 */
#include "GameLogic/Analytics/AttributionManager.h"

#include "GameLogic/Analytics/Recorder.h"
#include "GameLogic/SDK/OutsideServices.h"
#include "GameMain/DeploymentSettings.h"
#include "Platform/Core/Log.h"
#include "Platform/Storage/KeyValueStore.h"

namespace GameLogic {
namespace {

// Both keys name values already stored on devices, so renaming one would lose what existing
// installs have recorded.
constexpr const char* MediaSourceKey = "kAttributionMediaSource";
constexpr const char* CampaignKey = "kAttributionCampaign";

// Empty fields are left out, so a report with only a network and a campaign gives two lines. The
// views point into the caller's strings and are not kept after the call.
void LogPresent(std::initializer_list<std::pair<std::string_view, std::string_view>> fields) {
    for (const auto& [label, value] : fields) {
        if (!value.empty())
            Log::Debug("{}: {}", label, value);
    }
}

void LogSource(const Attribution::Source& source) {
    Log::Debug("Attribution changed!");
    LogPresent({{"Tracker name", source.trackerName},
                {"Tracker token", source.trackerToken},
                {"Network", source.network},
                {"Campaign", source.campaign},
                {"Adgroup", source.adgroup},
                {"Creative", source.creative},
                {"Click label", source.clickLabel}});
}

// Serves events and sessions alike: `what` is bound when the service is started, and a field that
// one kind leaves empty is not printed.
void LogDelivery(std::string_view what, const Attribution::Delivery& delivery) {
    Log::Debug("{} {}", what, delivery.succeeded ? "tracked successfully!" : "tracking failed!");
    LogPresent({{"Message", delivery.message},
                {"Timestamp", delivery.timestamp},
                {"Adid", delivery.adid},
                {"EventToken", delivery.eventToken},
                {"CallbackId", delivery.callbackId},
                {"JsonResponse", delivery.jsonResponse}});
    if (!delivery.succeeded)
        Log::Debug("WillRetry: {}", delivery.willRetry ? "True" : "False");
}

void LogDeepLink(const std::string& url) {
    Log::Debug("Deferred deeplink reported!");
    Log::Debug("{}", url.empty() ? "Deeplink URL is null!" : "Deeplink URL: " + url);
}

} // namespace

void AttributionManager::Init() {
    ThinkingDataHelper::Init();
    InitAttribution();
}

void AttributionManager::InitAttribution() {
    // Without a token the attribution is not started, but the event analytics already is, and a
    // source stored earlier stays readable.
    if (Deployment().attributionAppToken.empty()) {
        Log::Error("attribution token is empty!");
        return;
    }
    // The tracker name, not the network, becomes the media source, so it is what FromChannel
    // compares as a whole.
    const auto onSourceChanged = [this](const Attribution::Source& source) {
        SetMediaSource(source.trackerName);
        LogSource(source);
    };
    Attribution& service = *OutsideServices::Get().attribution;
    // Set before Start, so that the parameter is in place when the service begins to send.
    service.AddCallbackParameter("ta_distinct_id", ThinkingDataHelper::GetDistinctId());
    // Only the source change touches the game's stored state, so only that callback is wrapped in
    // OnMainThread. The others just log.
    service.Start({.appToken = Deployment().attributionAppToken,
                   .socialAppId = Deployment().socialAppId,
                   .externalDeviceId = ThinkingDataHelper::GetDeviceId(),
                   .verbose = IsDebugBuild,
                   .sourceChanged = OnMainThread(this, onSourceChanged),
                   .eventDelivered = std::bind_front(LogDelivery, "Event"),
                   .sessionDelivered = std::bind_front(LogDelivery, "Session"),
                   .deferredDeepLink = LogDeepLink});

    const Consent::Status consent = OutsideServices::Get().consent->Current().status;
    // Obtained counts as regulated too, because a player who has already answered still falls
    // under the rules. Any other status sends "0". The status is read once here, so it has to be
    // settled before Init.
    const bool isRegulated = consent == Consent::Status::Required || consent == Consent::Status::Obtained;
    service.ShareWithPartner("google_dma",
                             {{"eea", isRegulated ? "1" : "0"}, {"ad_personalization", "1"}, {"ad_user_data", "1"}});
}

// The hash is the same one that UpdateAccountId gives the event analytics, so both services know
// the account by one id.
void AttributionManager::Login(std::string_view deviceGuid) {
    OutsideServices::Get().attribution->AddCallbackParameter("ta_account_id", VemtRecord::HashGuid(deviceGuid));
}

std::string AttributionManager::MediaSource() const {
    return Preferences().GetString(MediaSourceKey);
}

std::string AttributionManager::Campaign() const {
    return Preferences().GetString(CampaignKey);
}

void AttributionManager::SetMediaSource(const std::string& source) {
    Log::Debug("AttributionManage_SetMediaSource:{}", source);
    StoreLater(MediaSourceKey, source);
}

void AttributionManager::SetCampaign(const std::string& campaign) {
    Log::Debug("AttributionManage_SetCampaign:{}", campaign);
    StoreLater(CampaignKey, campaign);
}

// The key is captured as a pointer, so it must outlive the call, as the constants above do; the
// value is copied. Until the queued write runs, the getters still return the old value.
void AttributionManager::StoreLater(const char* key, const std::string& value) {
    MainThreadDispatcher::Enqueue([key, value] { Preferences().SetString(key, value); }, 1, this);
}

} // namespace GameLogic

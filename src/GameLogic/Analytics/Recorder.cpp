/*
 * Routes recorded events to the event analytics, the app analytics and the attribution. The event
 * analytics sits behind a version and a country filter, and events that come before
 * VemtRecord::Init wait in a queue which Init sends in order. The app analytics gets every value
 * as text, through a cache in RemoteConfigManager while it is not ready. The attribution gets only
 * a token, which a mapping asset assigns to the event. The event service itself is started by
 * ThinkingDataHelper::Init, not by VemtRecord::Init.
 */
#include "GameLogic/Analytics/Recorder.h"

#include "GameBase/Cipher.h"
#include "GameBase/StringUtils.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/SDK/GlobalConfig.h"
#include "GameLogic/SDK/OutsideServices.h"
#include "GameLogic/SDK/RemoteConfigManager.h"
#include "GameLogic/Utility/VersionDataHelp.h"
#include "GameMain/Constant.h"
#include "GameMain/DeploymentSettings.h"
#include "GameProto/GenConfig/Enums.h"
#include "Platform/Core/Log.h"
#include "Platform/Resource/Assets.h"
#include "Platform/Storage/KeyValueStore.h"

#include <nlohmann/json.hpp>

namespace GameLogic {
namespace {

EventAnalytics& EventService() {
    return *OutsideServices::Get().eventAnalytics;
}

} // namespace

namespace VemtRecord {
namespace {

constexpr const char* MappingAsset = "cmn_adjust_record_cfg";

// Only these forms are recorded as shown pages; a new page has to be added here to be counted.
constexpr EUIFormType Pages[] = {EUIFormType::UIMain,       EUIFormType::UILuckySpin,  EUIFormType::UILevelPass,
                                 EUIFormType::UIGallery,    EUIFormType::UIStore,      EUIFormType::UIStory,
                                 EUIFormType::UIHouseDress, EUIFormType::UIHumanDress, EUIFormType::UIPass};

/// Gives an event its attribution token, perhaps only when one of its properties is a certain text.
struct RecordStruct {
    std::string originalEvent;
    std::string token;
    std::string conditionKey;
    std::string conditionValue;

    // The condition applies only when both its key and its value are filled in. A row with a key
    // but a blank value matches every event of its name.
    bool Matches(std::string_view event, const Properties& properties) const {
        if (event != originalEvent)
            return false;
        return StringUtils::IsBlank(conditionKey) || StringUtils::IsBlank(conditionValue) ||
               std::ranges::count(properties, Property(conditionKey, conditionValue)) > 0;
    }
};

struct State {
    bool isStarted = false;
    // Holds its own copies of the names, since callers pass only views.
    std::vector<std::pair<std::string, Properties>> earlyEvents;
    // Empty until a load succeeds, so a failed load is tried again at the next lookup.
    std::optional<std::vector<RecordStruct>> mapping;
};
PerRun<State> state;

// All or nothing: a missing "config" list or a field of the wrong type discards the whole mapping,
// not just one row. A field that is merely absent becomes an empty text.
std::optional<std::vector<RecordStruct>> LoadMapping() {
    const std::optional<std::string> text = Assets::Read(MappingAsset, ".json");
    if (!text) {
        Log::Debug("[VemtRecord] Can not find RecordConfig, path -> {}", MappingAsset);
        return std::nullopt;
    }
    try {
        const auto root = nlohmann::json::parse(*text);
        std::vector<RecordStruct> rows;
        for (const auto& row : root.at("config"))
            rows.push_back({row.value("originalEvent", ""), row.value("adjustEvent", ""), row.value("conditionKey", ""),
                            row.value("conditionValue", "")});
        return rows;
    } catch (const nlohmann::json::exception& error) {
        Log::Debug("[VemtRecord] Can not find RecordConfig -> {}", error.what());
        return std::nullopt;
    }
}

// The first matching row wins, even if its token is empty. A row with a condition must therefore
// stand before a row for the same event without one, or it is never reached.
std::string FindToken(std::string_view event, const Properties& properties) {
    if (!state->mapping && !(state->mapping = LoadMapping()))
        return {};
    for (const RecordStruct& row : *state->mapping) {
        if (row.Matches(event, properties))
            return row.token;
    }
    return {};
}

// The result tells RecordToAttributionOnce whether it may mark the token as sent. An exception
// from the service stops here and does not reach the game code that recorded the event.
bool TrackToken(const std::string& token) {
    try {
        OutsideServices::Get().attribution->TrackEvent(token);
        return true;
    } catch (const std::exception& error) {
        Log::Warning("RecordToAttribution Failed: {}", error.what());
        return false;
    }
}

// Compares the configured version with the install's initial one. With versionCode 120, a listed
// event is dropped for an initial version of 100 or 120 and kept for 121. Without a config nothing
// is dropped.
bool IsFilteredByVersion(std::string_view event) {
    const TASwitchConfig* config = RemoteConfigManager::Instance().GetTASwitchVersionConfig();
    return config && config->events.contains(event) && config->versionCode >= VersionDataHelp::GetInitVersion();
}

bool IsFilteredByCountry() {
    return RemoteConfigManager::Instance().IsAnalyticsCountryLimited() &&
           !AppGlobalConfigManager::IsAllowReportToThinkingDataCountry();
}

// A bool is handled first, because fmt would write it as "true" in lower case.
std::string ToText(const Property::Value& value) {
    if (const bool* flag = std::get_if<bool>(&value))
        return *flag ? "True" : "False";
    return std::visit([](const auto& content) { return fmt::to_string(content); }, value);
}

} // namespace

void Init() {
    // The flag is set on the first call, so a second one neither sends again nor adds a second
    // listener.
    if (std::exchange(state->isStarted, true))
        return;
    // The queue is emptied before sending. Its events go straight to the service, since they
    // passed the filters when they were queued; a remote config that arrives later does not remove
    // them.
    for (const auto& [event, properties] : std::exchange(state->earlyEvents, {}))
        EventService().Track(event, properties);
    GameEvent::AddEventListener(Events::UGUIFormOpen, Owner::Run(), [](EUIFormType form) {
        if (std::ranges::count(Pages, form) > 0)
            Record_page_show(EnumName(form));
    });
}

bool IsVemtRecordInit() {
    return state->isStarted;
}

void Record(std::string_view event, const Properties& properties, bool toAppAnalytics, bool toAttribution) {
    RecordToThinkingData(event, properties);
    // In debug mode the event analytics has already received the event, while the other two
    // services are spared.
    if (TestConfig::IsDebugMode())
        return;
    if (toAppAnalytics)
        RecordToAppAnalytics(event, properties);
    if (toAttribution)
        RecordToAttribution(event, properties);
}

void RecordToThinkingData(std::string_view event, const Properties& properties) {
    // Checked before the queue, so a filtered event is not kept for later either.
    if (IsFilteredByVersion(event) || IsFilteredByCountry())
        return;
    if (state->isStarted)
        EventService().Track(event, properties);
    else
        state->earlyEvents.emplace_back(event, properties);
}

// This and the two user property calls go directly to the service, past both the filters and the
// queue of early events.
void StartTimeEvent(std::string_view event) {
    EventService().TimeEvent(event);
}

void UserSet(const Properties& properties) {
    EventService().UserSet(properties);
}

void UserSetOnce(const Properties& properties) {
    EventService().UserSetOnce(properties);
}

// Values become text before the readiness check, so a cached record has the same form as one sent
// at once.
void RecordToAppAnalytics(std::string_view event, const Properties& properties) {
    Properties texts;
    for (const Property& property : properties)
        texts.emplace_back(property.key, ToText(property.value));
    if (RemoteConfigManager::Instance().IsAppAnalyticsReady())
        LogToAppAnalytics(event, texts);
    else
        RemoteConfigManager::Instance().CacheRecord({std::string(event), std::move(texts)});
}

void LogToAppAnalytics(std::string_view event, const Properties& parameters) {
    try {
        OutsideServices::Get().appAnalytics->LogEvent(event, parameters);
    } catch (const std::exception& error) {
        Log::Warning("RecordToAppAnalytics Failed: [{}] {}", event, error.what());
    }
}

// An id given while the service is not ready is not remembered, so the caller has to give it again
// later.
void SetUserId(const std::string& id) {
    try {
        if (RemoteConfigManager::Instance().IsAppAnalyticsReady())
            OutsideServices::Get().appAnalytics->SetUserId(id);
    } catch (const std::exception& error) {
        Log::Debug("[VemtRecord] SetUserId Failed: {}", error.what());
    }
}

void RecordToAttribution(std::string_view event, const Properties& properties) {
    if (const std::string token = FindToken(event, properties); !token.empty())
        TrackToken(token);
}

// The flag is written only after the service took the token, so a failed try is repeated at the
// next call. It belongs to the token, not to the milestone: two milestones with the same token
// send it once between them.
void RecordToAttributionOnce(const std::string& token) {
    const std::string key = "adjust_recorded_" + token;
    if (!StringUtils::IsBlank(token) && Preferences().GetInt(key) != 1 && TrackToken(token))
        Preferences().SetInt(key, 1);
}

std::string HashGuid(std::string_view guid) {
    // An empty GUID stays empty. Hashing it would give all such devices one common account id.
    return guid.empty() ? "" : Cipher::Sha256(guid);
}

} // namespace VemtRecord

namespace ThinkingDataHelper {

void Init() {
    EventService().Start({.appId = Deployment().analyticsAppId,
                          .receiverUrl = Deployment().analyticsUrl,
                          .automaticEvents = true,
                          .verbose = IsDebugBuild});
    EventService().SetSuperProperties(IsDebugBuild ? Properties{{"is_debug", 1}} : Properties{});
}

std::string GetDistinctId() {
    return EventService().DistinctId();
}

std::string GetDeviceId() {
    return EventService().DeviceId();
}

bool GetSimulator() {
    return EventService().IsEmulator();
}

void UpdateAccountId(std::string_view deviceGuid) {
    EventService().Login(VemtRecord::HashGuid(deviceGuid));
}

} // namespace ThinkingDataHelper
} // namespace GameLogic

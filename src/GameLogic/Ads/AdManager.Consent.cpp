/*
 * Settles the player's consent at start-up and then starts the attribution, recording and ad
 * services. `Init` asks the consent service for an update, then for its form; each outcome, good
 * or bad, ends in `FinishConsentFlow`, which a frame later marks the flow finished and calls
 * `StartServices`. If ads may already be requested, `Init` starts the services without waiting,
 * and a flag turns the later call into nothing. Preferences remember between runs that a form has
 * ended well and that a success was recorded.
 */
#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Analytics/AttributionManager.h"
#include "GameLogic/Analytics/Recorder.h"
#include "GameLogic/SDK/OutsideServices.h"
#include "Platform/Core/Log.h"
#include "Platform/Storage/KeyValueStore.h"

namespace GameLogic {
namespace {

/// A form has ended without an error, so later starts do not wait for the service.
constexpr const char* CachedStateKey = "cached_cmp_state";
// Read with a default of 1: the first request is recorded as `first_time` 1, and later ones as 0.
constexpr const char* IsFirstRequestKey = "cmp_requested";
/// A success has been recorded, after which no request or result is.
constexpr const char* SuccessRecordedKey = "cmp_result_consent";

Consent& Service() {
    return *OutsideServices::Get().consent;
}

// Reads the consent state at the moment of recording, so a request and its result can carry
// different states.
void RecordWithState(std::string_view event, Properties properties) {
    const Consent::State state = Service().Current();
    properties.insert(properties.end(),
                      {{"consent_status", static_cast<int>(state.status)},
                       {"is_consent_form_available", state.isFormAvailable},
                       {"can_request_ads", state.canRequestAds},
                       {"privacy_options_requirement_status", static_cast<int>(state.privacyOptions)}});
    VemtRecord::RecordToThinkingData(event, properties);
}

void RecordCmpRequest() {
    if (Preferences().GetBool(SuccessRecordedKey))
        return;
    RecordWithState("ump_req", {{"first_time", Preferences().GetInt(IsFirstRequestKey, 1)}});
    Preferences().SetInt(IsFirstRequestKey, 0);
}

// A failure leaves the success key unset, so failures go on being recorded at later starts until
// one flow succeeds.
void RecordCmpResult(std::string_view stage, const std::optional<Consent::Failure>& error) {
    if (Preferences().GetBool(SuccessRecordedKey))
        return;
    const auto [code, message] = error.value_or(Consent::Failure{});
    RecordWithState("ump_result",
                    {{"result", error ? 0 : 1}, {"stage", stage}, {"err_msg", message}, {"err_code", code}});
    if (!error)
        Preferences().SetBool(SuccessRecordedKey, true);
}

} // namespace

void AdManager::Init() {
    StartCheckConsentState();
    // The finish of the flow comes a frame later at the earliest, so this start goes first when
    // ads are already allowed.
    if (Service().Current().canRequestAds)
        StartServices();
}

void AdManager::StartCheckConsentState() {
    // An exception from the service must still finish the flow, as start-up waits for it.
    try {
        if (Preferences().GetBool(CachedStateKey)) {
            FinishConsentFlow(std::nullopt);
            // Refreshes the service's state for this run. The result is ignored because the flow
            // has already been finished from the cached answer.
            Service().Update([](const CmpError&) {});
            Log::Info("CheckCmpState# Use Cached Cmp Consent State");
            return;
        }
        RecordCmpRequest();
        Service().Update(OnMainThread(this, [this](const CmpError& error) { OnConsentInfoUpdated(error); }));
        const Consent::State state = Service().Current();
        Log::Info("CheckCmpState# status {}, form available {}, can request ads {}, privacy options {}",
                  static_cast<int>(state.status), state.isFormAvailable, state.canRequestAds,
                  static_cast<int>(state.privacyOptions));
    } catch (const std::exception& error) {
        RecordCmpResult("cmp init", Consent::Failure{.message = error.what()});
        FinishConsentFlow(Consent::Failure{.message = fmt::format("InitError | {}", error.what())});
    }
}

void AdManager::OnConsentInfoUpdated(const CmpError& error) {
    if (error) {
        FinishConsentFlow(error);
        RecordCmpResult("cmp update", error);
        return;
    }
    // A form that throws takes the same path as one that reports an error, so the flow ends here
    // too.
    try {
        Service().ShowFormIfRequired(
            OnMainThread(this, [this](const CmpError& result) { OnConsentFormEnded(result); }));
    } catch (const std::exception& failure) {
        OnConsentFormEnded(Consent::Failure{.message = failure.what()});
    }
}

void AdManager::OnConsentFormEnded(const CmpError& error) {
    FinishConsentFlow(error);
    RecordCmpResult("cmp form", error);
    if (!error) {
        // Set after a success alone: after a failed form the next start goes through the update
        // and the form again.
        Preferences().SetBool(CachedStateKey, true);
        Preferences().SaveSoon();
    }
}

// The error reaches the log and nothing else here; the services start either way.
void AdManager::FinishConsentFlow(const CmpError& error) {
    const auto [code, message] = error.value_or(Consent::Failure{});
    Log::Info("CheckCmpState: Finish {} {}", code, message);
    Timer::NextFrame(this, [this] {
        _isConsentFlowFinished = true;
        StartServices();
    });
}

void AdManager::StartServices() {
    // `exchange` returns the old value: the first call gets false and goes on, a later one gets
    // true and leaves.
    if (std::exchange(_areServicesStarted, true))
        return;
    AttributionManager::Instance().Init();
    VemtRecord::Init();
    // Handed over as a callback because loading has to wait until the mediation has started.
    const auto preload = [this] {
        _platform.Load(AdType::Reward);
        _platform.Load(AdType::Interstitial);
    };
    _platform.Init(preload, OpenMediaDebug());
}

bool AdManager::CanSkipDefaultPrivacyFlow() const {
    return Service().Current().status == Consent::Status::Obtained;
}

bool AdManager::ShouldShowPrivacyOptions() const {
    return Service().Current().privacyOptions == Consent::PrivacyOptions::Required;
}

void AdManager::ShowPrivacyOptionsForm() {
    Service().ShowPrivacyOptionsForm([](const CmpError& error) {
        if (error)
            Log::Warning("CheckCmpState# Error showing privacy options form with error: {}", error->message);
    });
}

// Unlike requests and results, this is also recorded after a success.
void AdManager::RecordCmpOptions() const {
    RecordWithState("ump_options_click", {});
}

} // namespace GameLogic

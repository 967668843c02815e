/*
 * Keeps a running revenue total for each type in the preferences and sends attribution tokens as
 * milestones are reached. RecordArp adds to a stored total, then both totals are read back and
 * compared with the rows of the milestone asset. Rows already reached are matched again on later
 * calls, and RecordToAttributionOnce is what keeps their tokens from being sent twice. The
 * milestones for ads shown and for fame work the same way, but pair fixed thresholds with token
 * lists from the deployment settings.
 */
#include "GameLogic/Analytics/UserArpManager.h"

#include "GameLogic/Analytics/Recorder.h"
#include "GameLogic/Analytics/UserLTManager.h"
#include "GameMain/DeploymentSettings.h"
#include "Platform/Core/Log.h"
#include "Platform/Resource/Assets.h"
#include "Platform/Storage/KeyValueStore.h"

#include <nlohmann/json.hpp>

#include <span>

namespace GameLogic::UserArpManager {
namespace {

constexpr const char* MilestoneAsset = "cmn_user_arp_event_cfg";
// Both lists must stay in ascending order, because CheckThresholds stops at the first threshold
// not reached. The position links a threshold to its token, so inserting a number shifts all the
// tokens after it.
constexpr int AdShownThresholds[] = {10, 15, 20, 30};
constexpr int FameThresholds[] = {100, 400, 500, 600, 700, 800, 900, 1000};

struct UserArpEvent {
    std::string name;
    std::string token;
    double targetArp = 0;
    int arpTypes = 0;

    // With arpTypes 1 only ads count, with 2 only purchases, and with 3 their sum.
    bool Counts(ArpType type) const { return arpTypes & static_cast<int>(type); }
};

struct UserArpEventConfig {
    std::vector<UserArpEvent> arpEvents;
    /// Checked only on the day of the first run.
    std::vector<UserArpEvent> arpEventsDay0;
};
PerRun<std::optional<UserArpEventConfig>> config;

// The enumerator's name is part of the stored key, as in "user_arp_AD", so renaming it would start
// that total again from 0.
std::string TotalKey(ArpType type) {
    return fmt::format("user_arp_{}", EnumName(type));
}

/// Nine decimals at most, which drops the error that binary fractions pick up in a sum.
std::string ToDecimal(double amount) {
    std::string text = fmt::format("{:.9f}", amount);
    // Nine decimals are always written, so trimming stops at the point at the latest and cannot
    // eat into the whole number: 10 becomes "10.000000000", then "10.", then "10".
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with('.'))
        text.pop_back();
    return text;
}

double FromDecimal(std::string_view text) {
    return ParseNumber<double>(text).value_or(0);
}

// The name and the token may be absent, but a row without targetArp or arpType throws, and
// LoadConfig then gives up the whole config.
std::vector<UserArpEvent> ReadRows(const nlohmann::json& list) {
    std::vector<UserArpEvent> rows;
    for (const auto& row : list)
        rows.push_back({row.value("name", ""), row.value("adjustEventAndroid", ""), row.at("targetArp").get<double>(),
                        row.at("arpType").get<int>()});
    return rows;
}

std::optional<UserArpEventConfig> LoadConfig() {
    try {
        if (const std::optional<std::string> text = Assets::Read(MilestoneAsset, ".json")) {
            const auto root = nlohmann::json::parse(*text);
            return UserArpEventConfig{ReadRows(root.at("arpEvents")), ReadRows(root.at("arpEventsDay0"))};
        }
        Log::Warning("Can not find UserArpEventConfig, path -> {}", MilestoneAsset);
    } catch (const nlohmann::json::exception& error) {
        Log::Error("{}: {}", MilestoneAsset, error.what());
    }
    return std::nullopt;
}

void CheckArpEvents(const std::vector<UserArpEvent>& rows, double ad, double iap) {
    for (const UserArpEvent& row : rows) {
        // The sum is rounded before the comparison. 0.7 from ads plus 0.1 from purchases gives
        // 0.7999999999999999 in binary, which would miss a target of 0.8; through the text it
        // becomes exactly the number that 0.8 is read as.
        const double matched =
            FromDecimal(ToDecimal((row.Counts(ArpType::AD) ? ad : 0) + (row.Counts(ArpType::IAP) ? iap : 0)));
        // Goes on to the next row instead of stopping, so the rows need no particular order.
        if (matched < row.targetArp)
            continue;
        Log::Debug("UserArpManager#RecordArp name={} targetValue={} matchValue={} token={}", row.name, row.targetArp,
                   matched, row.token);
        VemtRecord::RecordToAttributionOnce(row.token);
    }
}

void OnUserArpChanged() {
    const double ad = GetCurrentArpValue(ArpType::AD);
    const double iap = GetCurrentArpValue(ArpType::IAP);
    Log::Debug("UserArpManager#OnUserArpChanged adArp={} iapArp={}", ad, iap);
    std::optional<UserArpEventConfig>& milestones = *config;
    // The asset is read at the first change of revenue. After a failure the totals are still
    // stored, and the next change tries to load it again.
    if (!milestones && !(milestones = LoadConfig()))
        return;
    CheckArpEvents(milestones->arpEvents, ad, iap);
    if (UserLTManager::Instance().LT() == 1)
        CheckArpEvents(milestones->arpEventsDay0, ad, iap);
}

// The shorter of the two lists sets the limit. For the ad thresholds, the tokens "a, b" and a
// value of 20, both a and b are sent, and the third threshold has no token to send.
void CheckThresholds(std::span<const int> thresholds, std::string_view tokenList, int value) {
    const std::vector<std::string_view> tokens = Split(tokenList, ',');
    for (size_t i = 0; i < std::min(thresholds.size(), tokens.size()) && thresholds[i] <= value; ++i)
        VemtRecord::RecordToAttributionOnce(std::string(Trim(tokens[i])));
}

} // namespace

void RecordArp(ArpType type, double amount) {
    Log::Debug("UserArpManager#RecordArp type={} value={}", EnumName(type), amount);
    if (type == ArpType::NONE)
        return;
    // A negative, infinite or NaN amount adds 0, so it cannot spoil the stored total. The
    // milestones are still checked, which gives a token that failed earlier another chance.
    SetCurrentArpValue(type, GetCurrentArpValue(type) + (std::isfinite(amount) && amount > 0 ? amount : 0));
    OnUserArpChanged();
}

void RecordArp(ArpType type, float amount) {
    // Goes through the shortest text of the float. Widened directly, 0.99f would be about
    // 0.9900000095; its text "0.99" is read back as the double 0.99.
    RecordArp(type, FromDecimal(fmt::to_string(amount)));
}

double GetCurrentArpValue(ArpType type) {
    const double total = FromDecimal(Preferences().GetString(TotalKey(type), "0"));
    Log::Debug("UserArpManager#GetCurrentArpValue type={} arpValue={}", EnumName(type), total);
    return total;
}

// Rounding at each store keeps small binary errors from piling up over many additions. Setting a
// total does not check the milestones; only RecordArp does.
void SetCurrentArpValue(ArpType type, double total) {
    Log::Debug("UserArpManager#SetCurrentArpValue type={} arpValue={}", EnumName(type), total);
    Preferences().SetString(TotalKey(type), ToDecimal(total));
}

// May be called at every count from the target on, since the token is sent only once.
void CheckAdIpuEvent(const UserAdIpuEvent& milestone, int adCount) {
    if (adCount < milestone.targetCount)
        return;
    Log::Debug("UserArpManager#RecordAdIpu name={} targetValue={} token={}", milestone.name, milestone.targetCount,
               milestone.token);
    VemtRecord::RecordToAttributionOnce(milestone.token);
}

void CheckAdShownMilestones(int adCount) {
    CheckThresholds(AdShownThresholds, Deployment().attributionAdShownTokens, adCount);
}

void CheckFameMilestones(int fame) {
    CheckThresholds(FameThresholds, Deployment().attributionFameTokens, fame);
}

} // namespace GameLogic::UserArpManager

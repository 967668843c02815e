/*
 * Builds the property lists of the analytics events and passes them on. Most functions here go
 * through Send, which turns the destination into a user-property call or into an event with two
 * destination flags; a few call UserSet, UserSetOnce or RecordToAppAnalytics directly. The per-run
 * state remembers what has already been recorded, so that some events are sent once or not too
 * often. It also holds running tallies, which grow between flushes and go back to zero when they
 * are sent.
 */
#include "GameLogic/Analytics/VemtRecord.h"

#include "GameLogic/Utility/VersionDataHelp.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Core/Time.h"

#include <fmt/format.h>

#include <set>

namespace GameLogic::VemtRecord {
namespace {

// An inclusive run of levels, of which every step-th counts, starting at first. The step must not
// be zero, as Contains divides by it. With {30, 100, 5}, level 45 counts because 15 % 5 is 0, and
// level 47 does not because 17 % 5 is 2.
struct Milestones {
    int first, last, step;

    bool Contains(int level) const { return level >= first && level <= last && (level - first) % step == 0; }
};

// The runs do not overlap, so a level matches at most one. The gaps between them are not
// milestones: 26 to 29 match nothing, nor does 105, while 250 matches the run from 200.
constexpr Milestones PuzzleMilestones[] = {{5, 25, 1}, {30, 100, 5}, {110, 150, 10}, {200, 300, 50}, {400, 1000, 100}};
constexpr Milestones PlayerMilestones{7, 25, 1};
constexpr double LaunchErrorQuietSeconds = 1;

struct State {
    bool isHomeShowRecorded = false;
    // Empty until the first launch error, so that one is never taken for a repeat, even if its
    // place is an empty string.
    std::optional<std::string> lastLaunchErrPlace;
    double lastLaunchErrTime = 0;
    std::set<int> recordedBatchIds;
    bool onlineCheckEnable = false;
    int onlineSeconds = 0;
    int mergeBuilderTimes = 0;
    int mergeEnergyCost = 0;
};
PerRun<State> state;

// Record_level_success drops entries by the key prefix "screw_", so a new key that starts this way
// will be missing from that event.
Properties LevelList(const LevelRecord& level) {
    return {{"current_level", level.level},
            {"win_steak", level.winStreak},
            {"level_config", level.levelConfig},
            {"time_spend", level.secondsSpent},
            {"hummer", level.toolsUsed.hammer},
            {"clean", level.toolsUsed.clean},
            {"box", level.toolsUsed.box},
            {"coil", level.toolsUsed.coil},
            {"revive_cnt", level.reviveCount},
            {"refresh_cnt", level.refreshCount},
            {"screw_cnt", level.screwsLeft},
            {"screw_layer_cnt", level.layersLeft},
            {"ad_revive_cnt", level.adReviveCount},
            {"ad_buy_hummer", level.toolsByAd.hammer},
            {"ad_buy_clean", level.toolsByAd.clean},
            {"ad_buy_box", level.toolsByAd.box},
            {"ad_buy_coil", level.toolsByAd.coil},
            {"first_fail_progress", level.firstFailProgress}};
}

// Without player info the balance is given as 0, and the event that asked for it is still sent.
int Diamonds() {
    const auto player = GameData::Instance().GetPlayerInfo();
    return player ? static_cast<int>(player->counter().diamond()) : 0;
}

// Takes the tally by reference and zeroes it while the properties are being built, so it is
// already reset when Send runs. A tally of 90 is sent as 90 and left at 0; a tally of 0 sends
// nothing.
void SendTally(To to, Text event, Text key, int& tally) {
    if (tally > 0)
        Send(to, event, {{key, std::exchange(tally, 0)}});
}

} // namespace

// The user-property destinations ignore the event name, which is why their entries in the header
// leave it empty. For the others, the first flag is set for EP and EPA and the second for EA and
// EPA. E sets neither, so EA gives false and true.
void Send(To to, std::string_view event, const Properties& properties) {
    if (to == To::UserProperty)
        UserSet(properties);
    else if (to == To::UserPropertyOnce)
        UserSetOnce(properties);
    else
        Record(event, properties, to == To::EP || to == To::EPA, to == To::EA || to == To::EPA);
}

void Record_start_loading() {
    Send(To::EA, "start_loading");
    // The name comes from the entry itself, so the clock and the event that it times cannot drift
    // apart.
    StartTimeEvent(Record_finish_loading.event);
}

void StartTimeEvent_HomeShow() {
    if (!state->isHomeShowRecorded)
        StartTimeEvent("home_show");
}

void Record_home_show() {
    // The flag is set before sending, and the old value decides. From then on
    // StartTimeEvent_HomeShow does nothing either.
    if (!std::exchange(state->isHomeShowRecorded, true))
        Send(To::EA, "home_show");
}

void Record_version_check(int code, Text msg) {
    Send(To::E, "version_check", {{"code", std::to_string(code)}, {"msg", msg}});
}

void Record_launch_progress(Text place, Text msg) {
    Send(To::EA, "launch_progress", {{"msg", msg}, {"place", place}});
}

void Record_launch_err(Text place, Text msg) {
    // Dropped repeats do not renew the time: errors of one place at 0, 0.6 and 1.2 seconds send
    // the first and the third. Just the latest place is remembered, so A, B, A within a second
    // sends three events.
    if (state->lastLaunchErrPlace == place && Time::RealNow() - state->lastLaunchErrTime <= LaunchErrorQuietSeconds)
        return;
    state->lastLaunchErrPlace = place;
    state->lastLaunchErrTime = Time::RealNow();
    Send(To::EA, "launch_error", {{"msg", msg}, {"place", place}});
}

void Record_localserver_log_batch_large_id(int count) {
    // Other counts pass on the first test and never enter the set. For 1000 and 2000, insert
    // reports true the first time alone.
    if ((count != 1000 && count != 2000) || state->recordedBatchIds.insert(count).second)
        Send(To::EA, "localserver_log_batch_large_id", {{"current_count", count}});
}

void Record_network_error(Text status, Text code, Text msg) {
    Send(To::EA, "network_error", {{"sever_status", status}, {"code", code}, {"msg", msg}});
}

void Record_network_error(Text uri, int64_t httpCode, Text svrMessage, Text errMessage, bool isHttpError,
                          bool isNetworkError) {
    // Shares the event name "http_error" with Record_restful_error, which sends a different set of
    // keys.
    Send(To::E, "http_error",
         {{"uri", uri},
          {"httpCode", httpCode},
          {"svrMessage", svrMessage},
          {"errMessage", errMessage},
          {"isHttpError", isHttpError},
          {"isNetworkError", isNetworkError}});
}

void Record_network_start(Text requestId, Text uri) {
    Send(To::E, "http_start", {{"uri", uri}, {"requestid", requestId}});
}

void Record_network_end(Text requestId, Text uri, bool ok, Text endMsg, float seconds) {
    Send(To::E, "http_end",
         {{"uri", uri}, {"ok", ok}, {"endMsg", endMsg}, {"requestid", requestId}, {"duration", seconds}});
}

void Record_level_success(const LevelRecord& level) {
    Properties properties = LevelList(level);
    // Removes screw_cnt and screw_layer_cnt, leaving 16 of the 18 properties.
    std::erase_if(properties, [](const Property& entry) { return entry.key.starts_with("screw_"); });
    Send(To::EP, "level_success", properties);
    Record_GameLevelEvent(level.level);
}

void Record_level_fail(const LevelRecord& level) {
    Send(To::EP, "level_failed", LevelList(level));
}

void Record_level_exit(const LevelRecord& level) {
    Send(To::EP, "level_exit", LevelList(level));
}

void Record_level_end(Text outcome, const LevelRecord& level) {
    Properties properties = LevelList(level);
    properties.insert(properties.begin(), Property("start_state", outcome));
    Send(To::EP, "level_end", properties);
}

void Record_GameLevelEvent(int levelId) {
    // Nothing remembers which milestones were sent, so finishing level 30 twice sends
    // "gamelevel_30" twice.
    if (std::ranges::any_of(PuzzleMilestones, [&](const Milestones& run) { return run.Contains(levelId); }))
        Send(To::EPA, fmt::format("gamelevel_{}", levelId));
}

void Record_item_buy_success(Text buyId, int diamondsSpent) {
    Send(To::EA, "item_buy_success", {{"buy_id", buyId}, {"cost_num", diamondsSpent}, {"remain_num", Diamonds()}});
}

void Record_gem_get_success(Text getId, int diamondsGot) {
    Send(To::EA, "gem_get_success", {{"get_id", getId}, {"get_num", diamondsGot}, {"remain_num", Diamonds()}});
}

void Record_levelup(int playerLevel, Amounts current, Amounts everUsed, Amounts everGot) {
    Properties properties{{"role_level", playerLevel}};
    // The prefix makes three keys from one set of amounts: "cur_" gives cur_coin, cur_diamond and
    // cur_live. With role_level, the event carries ten properties.
    const auto add = [&](const std::string& prefix, Amounts amounts) {
        properties.emplace_back(prefix + "coin", amounts.coin);
        properties.emplace_back(prefix + "diamond", amounts.diamond);
        properties.emplace_back(prefix + "live", amounts.live);
    };
    add("cur_", current);
    add("sum_used_", everUsed);
    add("sum_got_", everGot);
    Send(To::EA, "levelup", properties);
    Record_LevelEvent(playerLevel);
}

void Record_LevelEvent(int playerLevel) {
    if (PlayerMilestones.Contains(playerLevel))
        Send(To::EPA, fmt::format("level{}", playerLevel));
}

void Record_packpage_show(Text pageName, bool isAutoPopup) {
    Send(To::EA, "packpage_show", {{"page_name", pageName}, {"show_type", isAutoPopup ? "auto_popup" : "click_entry"}});
}

void Record_core_init_version() {
    RecordToAppAnalytics(fmt::format("core_init_version_{}", VersionDataHelp::GetInitVersion()));
}

void Record_active_abtest(Text group) {
    RecordToAppAnalytics(fmt::format("active_abtest_{}", group));
}

void TD_UserSetOnce_UserId(int64_t userId) {
    UserSetOnce({{"user_id", std::to_string(userId)}});
}

void TD_UserSetOnce_UserGuid(Text deviceGuid) {
    UserSetOnce({{"user_guid", HashGuid(deviceGuid)}});
}

void TD_DeviceId(Text deviceId, Text distinctId) {
    // The same two values go out under two sets of keys: the init_ ones through UserSetOnce, the
    // cur_ ones through UserSet.
    UserSetOnce({{"init_deviceid", deviceId}, {"init_distinctid", distinctId}});
    UserSet({{"cur_deviceid", deviceId}, {"cur_distinctid", distinctId}});
}

void TD_UserSet_ab_group() {
    UserSetOnce({{"ab_group", "V1"}});
}

bool OnlineCheckEnable() {
    return state->onlineCheckEnable;
}

void SetOnlineCheckEnable(bool enabled) {
    state->onlineCheckEnable = enabled;
}

void Record_user_online_tick() {
    // Switching the check off stops the count but keeps the seconds so far, which stay until
    // Record_user_online_time sends them.
    if (state->onlineCheckEnable)
        ++state->onlineSeconds;
}

void Record_user_online_time() {
    SendTally(To::E, "game_span", "duration", state->onlineSeconds);
}

void Add_merge_builder_times() {
    ++state->mergeBuilderTimes;
}

void Add_merge_energy_cost(int cost) {
    // A negative cost counts as 0, so the tally never goes down: 5 followed by -3 stays 5.
    state->mergeEnergyCost += std::max(cost, 0);
}

void TD_OnApplicationPause() {
    // A second pause with no merges in between sends nothing, as both tallies are then 0. The
    // online seconds are not sent here but by Record_user_online_time.
    SendTally(To::EA, "merge_builder_times", "create_times", state->mergeBuilderTimes);
    SendTally(To::EA, "merge_energy_cost", "energy_cost_count", state->mergeEnergyCost);
}

} // namespace GameLogic::VemtRecord

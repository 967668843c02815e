#pragma once

#include "GameLogic/Analytics/Recorder.h"

#include <array>

/// The catalogue of analytics events. Every entry is called like a function: `VemtRecord::Record_plot_start(12)`.
/// Reports are built on these names and keys, so the misspelt ones stay as they are.
namespace GameLogic::VemtRecord {

/// Where an entry goes. E is the event analytics, P the app analytics, A the attribution.
enum class To { E, EP, EA, EPA, UserProperty, UserPropertyOnce };

void Send(To to, std::string_view event, const Properties& properties = {});

/// An event whose arguments become its properties, in order.
template <class... Values>
struct Entry {
    To to;
    const char* event;
    std::array<const char*, sizeof...(Values)> keys;

    void operator()(Values... values) const {
        [[maybe_unused]] auto key = keys.begin();
        Send(to, event, {Property(*key++, values)...});
    }
};

using Text = std::string_view;

// Start-up and loading.

inline constexpr Entry<Text> Record_device_activate{To::EA, "device_activate", {"country"}};
/// Also starts the clock of "finish_loading".
void Record_start_loading();
inline constexpr Entry<> Record_finish_loading{To::EA, "finish_loading"};
inline constexpr Entry<> Record_show_play{To::EA, "show_play"};
inline constexpr Entry<> Record_click_play{To::EA, "click_play"};
inline constexpr Entry<> Record_login{To::EA, "login"};
/// Both do nothing once the home screen has been recorded in this run.
void StartTimeEvent_HomeShow();
void Record_home_show();
void Record_version_check(int code, Text msg);
inline constexpr Entry<Text> Record_ipaddress_error{To::E, "ipaddress_error", {"msg"}};
void Record_launch_progress(Text place, Text msg = {});
/// Not within a second of the last one of the same place.
void Record_launch_err(Text place, Text msg = {});
inline constexpr Entry<> Record_low_memory{To::E, "low_memory"};
inline constexpr Entry<> Record_mv_load_result{To::EA, "mv_load_result"};

// The local server.

inline constexpr Entry<Text> Record_localserver_init_fail{To::EA, "localserver_init_fail", {"msg"}};
inline constexpr Entry<int, Text, Text> Record_localserver_use_counter_err{
    To::EPA, "localserver_use_counter_err", {"current_count", "coin_type", "tag"}};
/// The counts 1000 and 2000 only once a run.
void Record_localserver_log_batch_large_id(int count);
inline constexpr Entry<Text> Record_time_unreliable{To::EPA, "time_unreliable", {"msg"}};
inline constexpr Entry<Text> Record_box_error{To::EA, "open_box_error", {"msg"}};
inline constexpr Entry<Text> Record_builder_error{To::EA, "open_builder_error", {"msg"}};

// The network, the cloud save and accounts.

/// The status is "server_stop" or "server_error".
void Record_network_error(Text status, Text code, Text msg);
void Record_network_error(Text uri, int64_t httpCode, Text svrMessage, Text errMessage, bool isHttpError,
                          bool isNetworkError);
inline constexpr Entry<int> Record_network_reconnect{To::EA, "network_reconnect", {"count"}};
void Record_network_start(Text requestId, Text uri);
void Record_network_end(Text requestId, Text uri, bool ok, Text endMsg, float seconds);
inline constexpr Entry<Text, int, Text, Text> Record_restful_error{
    To::E, "http_error", {"uri", "httpCode", "errMessage", "result"}};
inline constexpr Entry<bool, Text> Record_CosPullArchieve{To::EPA, "cos_pull_archieve", {"result", "msg"}};
inline constexpr Entry<bool, Text> Record_CosPushArchieve{To::EPA, "cos_push_archieve", {"result", "msg"}};
inline constexpr Entry<Text> Record_AccountLoginClick{To::EPA, "account_login_click", {"click_channel"}};
inline constexpr Entry<Text> Record_AccountLogoutClick{To::EPA, "account_logout_click", {"channel"}};
inline constexpr Entry<Text> Record_AccountLoginSuccess{To::EPA, "account_login_success", {"success_channel"}};
inline constexpr Entry<Text, Text> Record_AccountLoginFailed{
    To::EPA, "account_login_fail", {"fail_channel", "fail_info"}};
inline constexpr Entry<Text> Record_redirect_login{To::EA, "redirect_login", {"reason"}};

// Puzzle levels.

struct ToolCounts {
    int hammer = 0;
    int clean = 0; ///< Clearing the holding row.
    int box = 0;   ///< The colour refresh.
    int coil = 0;  ///< The extra holding slot.
};

/// How the level in play stands.
struct LevelRecord {
    int level = 0;
    int winStreak = 0;
    int levelConfig = 0;
    int64_t secondsSpent = 0;
    ToolCounts toolsUsed;
    int reviveCount = 0;
    int refreshCount = 0;
    int screwsLeft = 0;
    int layersLeft = 0;
    int adReviveCount = 0;
    ToolCounts toolsByAd;
    int firstFailProgress = 0;
};

inline constexpr Entry<int, int, int, int, Text> Record_level_start{
    To::EP, "level_start", {"current_level", "win_steak", "level_config", "refresh_cnt", "start_state"}};
/// Also records the level's milestone.
void Record_level_success(const LevelRecord& level);
void Record_level_fail(const LevelRecord& level);
void Record_level_exit(const LevelRecord& level);
/// The outcome is "success", "fail", "exit" or "refresh".
void Record_level_end(Text outcome, const LevelRecord& level);
/// Only for the levels that are milestones.
void Record_GameLevelEvent(int levelId);
inline constexpr Entry<int> Record_level_chest_claim{To::E, "level_chest_claim", {"level"}};

// Guides and plots.

inline constexpr Entry<> Record_new_guide_finished{To::EA, "new_guide_done"};
inline constexpr Entry<Text> Record_user_guide{To::EA, "user_guide", {"step_id"}};
inline constexpr Entry<Text> Record_user_guide_shouldshow{To::EA, "user_guide_shouldshow", {"step_id"}};
inline constexpr Entry<Text> Record_user_guide_skip{To::EA, "guide_skip", {"user_guide_skip"}};
inline constexpr Entry<> Record_startplot_finish{To::EA, "startplot_finish"};
inline constexpr Entry<int> Record_plot_start{To::EA, "plot_start", {"plot_id"}};
inline constexpr Entry<int> Record_plot_finish{To::EA, "plot_finish", {"plot_id"}};
inline constexpr Entry<Text> Record_plot_detail{To::EA, "plots_detail", {"plot_key"}};

// Economy and progress.

/// Both add the diamonds that the player now has.
void Record_item_buy_success(Text buyId, int diamondsSpent);
void Record_gem_get_success(Text getId, int diamondsGot);
inline constexpr Entry<> Record_freegift_buy{To::EA, "freegift_buy"};
inline constexpr Entry<Text, Text> Record_redeem_reward{To::EA, "redeem_reward", {"code", "result"}};
inline constexpr Entry<int> Record_signin_claim{To::EA, "signin_claim", {"day_cnt"}};
inline constexpr Entry<int> Record_fashionpass_show{To::EA, "fashionpass_show", {"fashionpass_point"}};
inline constexpr Entry<int> Record_fashionpass_reward{To::EA, "fashionpass_reward", {"fashionpass_num"}};
inline constexpr Entry<int, int, int> Record_beauty_task_done{
    To::EA, "beauty_task_done", {"acc_id", "chapter_id", "task_id"}};
inline constexpr Entry<int> Record_chapter_done{To::EA, "chapter_done", {"chapter_id"}};
inline constexpr Entry<int, int, int> Record_shop_token_buy{
    To::EA, "shop_token_buy", {"token_id", "cost_num", "remain_num"}};
inline constexpr Entry<int, int, int> Record_exp_reset{To::EA, "reset_exp_by_level", {"level", "oldexp", "newexp"}};
inline constexpr Entry<> Record_reset_collection_for_npc{To::EA, "reset_collection_for_npc"};
inline constexpr Entry<int> Record_Repair_map{To::EA, "repair_succ", {"repair_id"}};

struct Amounts {
    int coin = 0;
    int diamond = 0;
    int live = 0;
};

/// Also records the player level's milestone.
void Record_levelup(int playerLevel, Amounts current, Amounts everUsed, Amounts everGot);
/// Only for the player levels that are milestones.
void Record_LevelEvent(int playerLevel);

// Screens and offers.

inline constexpr Entry<Text> Record_page_show{To::EA, "page_show", {"page_name"}};
inline constexpr Entry<Text> Record_home_click{To::EA, "home_click", {"btn_id"}};
inline constexpr Entry<> Record_setting_show{To::EA, "setting_show"};
inline constexpr Entry<> Record_rename_show{To::EA, "rename_show"};
inline constexpr Entry<> Record_changeavatar_pop_show{To::EA, "changeavatar_pop_show"};
inline constexpr Entry<> Record_changeframe_pop_show{To::EA, "changeframe_pop_show"};
inline constexpr Entry<> Record_rating_pop_show{To::EA, "rating_pop_show"};
inline constexpr Entry<int> Record_rating_pop_submit{To::EA, "rating_pop_submit", {"rate_submit"}};
inline constexpr Entry<> Record_rating_pop_gp{To::EA, "rating_pop_gp"};
inline constexpr Entry<> Record_rating_pop_close{To::EA, "rating_pop_close"};
void Record_packpage_show(Text pageName, bool isAutoPopup);
inline constexpr Entry<int> Record_limit_gift_ui_open_auto{To::EA, "limit_gift_ui_open_auto", {"gift_id"}};
inline constexpr Entry<int> Record_limit_gift_ui_open_click{To::EA, "limit_gift_ui_open_click", {"gift_id"}};
inline constexpr Entry<Text, int> Record_limit_gift_ui_banner{
    To::EA, "limit_gift_ui_banner", {"banner_name", "gift_id"}};
inline constexpr Entry<int> Record_limit_gift_pay_gift{To::EA, "limit_gift_pay_gift", {"gift_id"}};
inline constexpr Entry<Text> Record_shop_tab_select{To::EA, "shop_tab_select", {"tab_name"}};

// For the app analytics alone.

void Record_core_init_version();
void Record_active_abtest(Text group);

// Properties of the user.

void TD_UserSetOnce_UserId(int64_t userId);
void TD_UserSetOnce_UserGuid(Text deviceGuid);
void TD_DeviceId(Text deviceId, Text distinctId);
void TD_UserSet_ab_group();
inline constexpr Entry<int> TD_UserSet_init_version{To::UserPropertyOnce, "", {"init_version"}};
inline constexpr Entry<int> TD_UserSet_ab_ad_pop_buy_booster{To::UserPropertyOnce, "", {"ad_pop_buy_booster"}};
inline constexpr Entry<int> TD_UserSet_user_level{To::UserProperty, "", {"user_level"}};
inline constexpr Entry<int> TD_UserSet_user_gamelevelid{To::UserProperty, "", {"cur_game_level_id"}};
inline constexpr Entry<float> TD_UserSet_user_totalpay{To::UserProperty, "", {"user_totalpay"}};

// Tallies, which are recorded as one event and begun anew.

bool OnlineCheckEnable();
void SetOnlineCheckEnable(bool enabled);
/// One more second of play, if counting is on.
void Record_user_online_tick();
void Record_user_online_time();

void Add_merge_builder_times();
void Add_merge_energy_cost(int cost);
/// Records those two.
void TD_OnApplicationPause();

} // namespace GameLogic::VemtRecord

/// The events and keys from which the ad layer builds its own records.
namespace GameLogic::VemtRecordConst {

inline constexpr const char* FB_AD_QUERY = "ad_request";
inline constexpr const char* FB_AD_SHOWN = "ad_shown";
inline constexpr const char* FB_AD_CLICK = "ad_click_call";
inline constexpr const char* FB_AD_REWARD = "ad_reward_call";
inline constexpr const char* AD_SHOULD_SHOW = "ad_should_show";
inline constexpr const char* AD_CLOSE = "ad_close";
inline constexpr const char* AD_PLAT = "ad_platform";
inline constexpr const char* AD_PLACEMENT_ID = "placement";
inline constexpr const char* AD_TYPE = "ad_type";
inline constexpr const char* AD_UNIT_ID = "ad_unit";
inline constexpr const char* AD_IS_FREE = "isVIP";
inline constexpr const char* AD_REVENUE = "ad_revenue";
inline constexpr const char* AD_SCENE_NAME = "ad_scene_name";

} // namespace GameLogic::VemtRecordConst

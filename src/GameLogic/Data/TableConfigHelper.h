#pragma once

#include "GameBase/Namespaces.h"
#include "GameProto/GenConfig/Enums.h"
#include "GameProto/GenConfig/Tables.h"

#include <cstdint>
#include <functional>
#include <optional>

/// The configuration lookups that several features share. "First" is first in table order; a pointer is null when no
/// row qualifies. Include the header of a row's table to read its fields.
namespace GameLogic::TableConfigHelper {

// The global configuration. A missing key, or a value that is not a number, reads as "" or 0.

const DRGlobalConfig* GetGlobalConfigItem(const std::string& key);
std::string GetGlobalConfigValueString(const std::string& key);
int GetGlobalConfigValueInt(const std::string& key);
float GetGlobalConfigValueFloat(const std::string& key);
std::vector<const DRGlobalConfig*> GetGlobalConfigGroup(std::string_view group);

/// A named key of the global configuration, read by calling it: `GetTickSpan()`.
template <auto Read>
struct NamedKey {
    const char* key;
    auto operator()() const { return Read(key); }
};
using TextKey = NamedKey<&GetGlobalConfigValueString>;
using IntKey = NamedKey<&GetGlobalConfigValueInt>;
using FloatKey = NamedKey<&GetGlobalConfigValueFloat>;

// Lives, the player and progress.

inline constexpr IntKey GetTickSpan{"tick_seconds"};
inline constexpr IntKey GetLiveCostPerClick{"live_cost_per_click"};
inline constexpr IntKey GetPlayerInitLiveCd{"player_init_live_cd"};
inline constexpr IntKey GetMaxChapterId{"max_chapter_id"};
inline constexpr IntKey GetMergeFiniteLiveGetTimes{"merge_finite_live_get_times"};
inline constexpr IntKey GetMergeFiniteLiveCount{"merge_finite_live_count"};
inline constexpr IntKey GetChangeNameFreeTimes{"change_name_free_times"};
inline constexpr IntKey GetChangeNameCost{"change_name_cost"};
inline constexpr IntKey GetCommunityMailLevel{"community_mail_level"};
inline constexpr IntKey CloseFreeBuildRegionId{"closefreebuild_regionid"};
inline constexpr IntKey GetScoreGuideShowLevel{"score_guide_show_level"};

// Guides and hints of the main screen.

inline constexpr FloatKey GetWaitIdleTime{"guidebegin_noopearatime"};
inline constexpr FloatKey GetTipArrowShowSeconds{"tip_arrow_show_seconds"};
inline constexpr IntKey GetBottomShowSoftFingerLevel{"ui_main_bottom_show_soft_finger"};
inline constexpr IntKey FinishOrderOptionalGuideMaxLv{"mergetask_softguide_closelevel"};
inline constexpr IntKey GoodsCacheItemOptionalGuideMaxLv{"temp_softguide_closelevel"};
inline constexpr IntKey TriggerMergeOptionalGuideMaxLv{"grayitem_softguide_closelevel"};
inline constexpr IntKey TriggerMergeOptionalGuideFingerMaxLv{"merge_softguide_hidehand"};
inline constexpr IntKey ClickBuilderOptionalGuideMaxLv{"builder_softguide_closelevel"};
inline constexpr IntKey BackDressUpOptionalGuideMaxLv{"switchscene_softguide_closelevel"};

// The store, gift packs and timed offers. The "shopid_gift_" texts are product keys; the pack lists are
// store slot ids, separated by commas and tried in order.

inline constexpr TextKey GetShopId_GiftNewPlayer1{"shopid_gift_newplayer1"};
inline constexpr TextKey GetShopId_GiftNewPlayer2{"shopid_gift_newplayer2"};
inline constexpr TextKey GetShopId_GiftNewPlayer3{"shopid_gift_newplayer3"};
inline constexpr TextKey GetShopId_GiftLevelPass{"shopid_gift_levelpass"};
inline constexpr TextKey GetGiftEnergyPack1{"shopid_gift_livepack1"};
inline constexpr TextKey GetGiftNoAdPack1{"shopid_gift_noad1"};
inline constexpr TextKey GetGiftLuckPack1{"shopid_gift_luckpack1"};
inline constexpr TextKey GetGiftLuckPack2{"shopid_gift_luckpack2"};
inline constexpr TextKey GetGiftLuckPack3{"shopid_gift_luckpack3"};
inline constexpr TextKey GetGiftLuckPack4{"shopid_gift_luckpack4"};
inline constexpr TextKey GetLevelBuyToolPackList{"level_buy_tool_pack_list"};
inline constexpr TextKey GetLevelExitPackList{"level_exit_pack_list"};
inline constexpr IntKey GetShopEnergyDiamond{"shopid_slot_live_diamond"};
inline constexpr IntKey GetShopEnergyAd{"shopid_slot_live_ad"};
inline constexpr IntKey GetGiftNewPlayerInvalidTimes{"newplayer_invalid_time"};
inline constexpr IntKey GetGiftStarterPackInvalidTimes{"starter_pack_invalid_time"};
inline constexpr IntKey GetGiftTravelPackInvalidTimes{"travel_pack_invalid_time"};
inline constexpr IntKey GetGiftDailyShowDelaySecond{"gift_daily_show_delay_second"};
inline constexpr IntKey GetGiftNoAdSecondOpenLevel{"no_ad_second_oepn_level"};
inline constexpr IntKey GetStoreDailyItemOpenLevel{"store_daily_item_open_Level"};
inline constexpr IntKey GetStoreFreeDaimondOpenLevel{"store_free_diamond_unlock_level"};
inline constexpr IntKey GetStoreDailyItemRefreshInterval{"store_daily_item_refresh_interval"};
inline constexpr IntKey GetLimitGiftUnlockLevel_Live{"limitgift_unlock_level_live"};
inline constexpr IntKey GetLimitGiftUnlockLevel_Coin{"limitgift_unlock_level_coin"};
inline constexpr IntKey GetLimitGiftUnlockLevel_Slot{"limitgift_unlock_level_slot"};
inline constexpr IntKey GetLimitGiftShowLimit_Live{"limitgift_show_limit_live"};
inline constexpr IntKey GetLimitGiftShowLimit_Coin{"limitgift_show_limit_coin"};
inline constexpr IntKey GetLimitGiftShowLimit_Slot{"limitgift_show_limit_slot"};
inline constexpr IntKey GetLimitGiftTriggerCnt_Live{"limitgift_trigger_cnt_live"};
inline constexpr IntKey GetLimitGiftTriggerCnt_Coin{"limitgift_trigger_cnt_coin"};
inline constexpr IntKey GetLimitGiftTriggerCnt_Slot{"limitgift_trigger_cnt_slot"};

// Weekly and monthly cards.

inline constexpr IntKey GetWeekCardShopItemId{"shopid_card_week"};
inline constexpr IntKey GetWeekCardMaxEnergy{"weekly_card_max_energy"};
inline constexpr IntKey GetWeekCardSeedDiscount{"weekly_card_seed_discount"};
inline constexpr IntKey GetWeekCardDailyDiamond{"weekly_card_daily_gems"};
inline constexpr IntKey GetWeekCardDailyLive{"weekly_card_daily_energy"};
inline constexpr IntKey GetMonthCardShopItemId{"shopid_card_month"};
inline constexpr IntKey GetMonthCardMaxEnergy{"monthly_card_max_energy"};
inline constexpr IntKey GetMonthCardSeedDiscount{"monthly_card_seed_discount"};
inline constexpr IntKey GetMonthCardDailyDiamond{"monthly_card_daily_gems"};
inline constexpr IntKey GetMonthCardDailyLive{"monthly_card_daily_energy"};
inline constexpr IntKey GetMonthCardHeadIcon{"monthly_card_head_icon"};
inline constexpr IntKey GetMonthCardHeadFrame{"monthly_card_head_frame"};
inline constexpr IntKey GetMonthCardDays{"monthly_card_days"};

// Values derived from keys and from the player's state.

/// Never below 2.
int GetUIMainTaskTipShowSeconds();
/// Seconds until the lives are full, counting whole recoveries.
int GetFullLiveSpan();
/// Whether the lives will be full at `time`, in Unix seconds of the device's clock.
bool CheckIfFullLive(int64_t time);
/// The coins for finishing every daily task.
int FinishAllDailyTaskCoin(int level);
/// The body of a mail: a text key when the template has a sender, else plain text.
std::string MailModDesc(const DRMailContent& drMailContent);
bool GetLockState(int64_t mask, int bit);

/// Unix seconds of the server's clock.
struct ActivityWindow {
    int64_t startTime = 0;
    int64_t endTime = 0;
};

/// The window that the activity's schedule opens now, given its previous one (0 and 0 for none). Nothing while the
/// previous one runs, when ten minutes or less would be left, or when the starts would be too close together.
std::optional<ActivityWindow> TryStartNewActivity(GameConfig::ActivityType activityType, int64_t oldStartTime,
                                                  int64_t oldEndTime);

// Rows of other tables.

int GetFuncUnlockLevel(EGameFuncType gameFuncType);
const DRScene* GetSceneByName(std::string_view assetName);
const DRScene* GetSceneByType(ESceneType sceneType);

/// Throws TableError for an unknown id.
const DRScrewLevel& GetScrewLevelConfig(int key);
/// The last level that has a gallery page.
int GetLevelMax();
const DRGalleryPageReward* GetGalleryRewardByPageIndex(int pageIndex);

std::vector<const DRScrewBuyTool*> GetScrewBuToolsByGoodId(int goodId);
/// Throws TableError for an unknown id.
const DRScrewBuyTool& GetScrewBuyToolByConfigId(int configId);

/// The first step from `step` on of the loss dialog (`isFail`) or the exit dialog whose function can be entered.
const DRScrewExitConfig* GetExitConfig(bool isFail, int step);
/// Whether no step is left from `step` on.
bool IsLastExitConfig(bool isFail, int step);
/// The gate of the main screen registers here whether a function can be entered, for the exit steps.
void SetFunctionGate(std::function<bool(EGameFuncType)> canEnter);

const DRLevelAdvance* GetAdvanceConfigByLevel(int level);
/// The next two unlocks after `curLevel`, or as many as are left.
std::vector<const DRLevelAdvance*> GetTwoByLevel(int curLevel);
/// The level of the latest unlock reached; 1 before the first.
int GetLastLevelByLevel(int curLevel);

const DRStoreItem* GetItemBySlotId(int slotId);
std::vector<const DRStoreSku*> GetSkuListByPrivilegeType(EInAppPrivilegeType privilegeType);

/// Diamonds to skip a cooldown; the last bracket prices everything longer. Throws TableError without any bracket.
int GetCDPrice(int64_t cdSeconds);

/// The price of the day's n-th paid spin, counted from 1; the last price holds from there on. 0 without a spin
/// configuration; throws TableError when it has no such price.
int GetLuckySpinCostDiamond(int useDiamondCount);
int GetLuckySpinAdCount();
int GetLuckySpinAdCd();

} // namespace GameLogic::TableConfigHelper

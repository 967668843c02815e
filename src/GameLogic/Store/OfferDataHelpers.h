#pragma once

#include "GameLogic/Store/StoreDataHelper.h"

// What the home screen and the popups ask about offers, answered from the cached replies. What has not been received
// reads as nothing, false or 0. Times are the server's Unix seconds, and a countdown that has run out gives 0.

namespace GameLogic {

/// The gift packs. Each popup opens by itself once a day for each player, and saves the time when it opens.
namespace GiftDataHelper {

inline constexpr const char* NEW_PLAYER = "NEW_PLAUER";
inline constexpr const char* DAILY = "GIFT_DAILY_KEY";
inline constexpr const char* ENERGY = "ENERGY";
inline constexpr const char* LUCK = "LUCK";
inline constexpr const char* NOAD = "NOAD";
inline constexpr const char* TRAVEL_PACK = "TRAVEL_PACK";
inline constexpr const char* STARTER_PACK = "STARTER_PACK";

/// The setting that holds when this player last opened that popup.
std::string GetSaveKey(std::string_view key);

/// Called with the time: `SaveOpenUIGiftDaily(now)`.
struct SaveOpenTime {
    const char* key;
    void operator()(int64_t timeStamp) const;
};

/// Called without arguments: whether the popup has yet to open today.
struct AutoOpenTest {
    const char* key;
    bool operator()() const;
};

inline constexpr SaveOpenTime SaveOpenUINewPlayerTime{NEW_PLAYER};
inline constexpr AutoOpenTest IsNeedAutoOpenGiftNewPlayer{NEW_PLAYER};
bool IsCanShowGiftNewPlayer();
/// Runs on after the pack has been bought.
int64_t GetGiftNewPlayerRemainSecond();

inline constexpr SaveOpenTime SaveOpenUIGiftDaily{DAILY};
inline constexpr AutoOpenTest IsNeedAutoOpenGiftDaily{DAILY};
bool IsCanShowGiftDaily();
/// Those whose time has come and that are not bought.
std::vector<StoreDataHelper::Offer> GetGiftDailyList();
/// Until the first gift of the list that is still to come.
int64_t GetGiftDailyMinNextShowGiftRemain();
/// The entry's red point: a gift has come since the popup last listed them.
bool IsNeedShowRedPoint_GiftDaily();
/// A row's red point.
bool IsGiftDailyItemNeedShowRedPoint(int slotId);

inline constexpr SaveOpenTime SaveOpenUIGiftEnergyTime{ENERGY};
/// Some of its items are in stock.
bool HasGiftEnergy();
/// Only on a day on which its popup has been opened.
bool IsCanShowGiftEnergy();

inline constexpr SaveOpenTime SaveOpenUIGiftLuckTime{LUCK};
inline constexpr AutoOpenTest IsNeedAutoOpenGiftLuck{LUCK};
/// All of its items are in stock.
bool HasGiftLuck();
inline constexpr auto& IsCanShowGiftLuck = HasGiftLuck;

inline constexpr SaveOpenTime SaveOpenUIGiftNoAdTime{NOAD};
inline constexpr AutoOpenTest IsNeedAutoOpenGiftNoAd{NOAD};
bool HasGiftNoAd();
inline constexpr auto& IsCanShowGiftNoAd = HasGiftNoAd;

inline constexpr SaveOpenTime SaveOpenUITravelPackTime{TRAVEL_PACK};
inline constexpr AutoOpenTest IsNeedAutoOpenGiftTravelPack{TRAVEL_PACK};
bool IsCanShowGiftTravelPack();
int64_t GetGiftTravelPackRemainSecond();

inline constexpr SaveOpenTime SaveOpenUIStarterPackTime{STARTER_PACK};
inline constexpr AutoOpenTest IsNeedAutoOpenGiftStarterPack{STARTER_PACK};
bool IsCanShowGiftStarterPack();
bool IsFinishGiftStarterPack();
int64_t GetGiftStarterPackRemainSecond();

/// A chest lies ahead, or the last one has just been won and waits to be claimed.
bool IsCanShowLevelChest();

} // namespace GiftDataHelper

/// The limited gifts that have neither ended nor been finished, the soonest to end first.
namespace LimitGiftDataHelper {

/// The tags are in LimitGiftConstant; an empty one matches all.
std::vector<LimitGiftItemData> GetLimitGiftByTag(std::string_view tag, bool isDescendingSort = false);
std::vector<LimitGiftItemData> GetAllGiftDataList();
std::vector<LimitGiftItemData> GetGiftDataListByLimitGiftId(int limitGiftId);

std::optional<LimitGiftItemData> GetLiveLimitGift();
std::optional<LimitGiftItemData> GetCoinLimitGift();
std::optional<LimitGiftItemData> GetSlotLimitGift();

int64_t GetRemainSecondsMin();
int64_t GetRemainSecondsMax();

} // namespace LimitGiftDataHelper

namespace PiggyBankDataHelper {

/// How many of the bank's two offers its diamonds have reached: 0, 1 or 2.
int GetPiggyBankStep();
bool IsCanShowPiggyBank();
int64_t GetPiggyBankRemainSecond();

/// The popup opens by itself once for each step of each round, whatever the day. The key is empty at step 0.
std::string GetSaveKey();
void SaveOpenUIPiggyBank();
bool IsNeedAutoOpenPiggyBank();

} // namespace PiggyBankDataHelper

/// The offers on the banners of the lives and coins dialogs.
namespace UIMoreHelper {

struct BannerGift {
    int slotId = 0;
    EGameFuncType function = EGameFuncType::Default;

    bool operator==(const BannerGift&) const = default;
};

/// The coins dialog has none.
inline BannerGift GetMoreCoinBannerGiftInfo() {
    return {};
}
BannerGift GetMoreLiveBannerGiftInfo();
/// The product's slot, while it is in stock.
std::optional<int> IsGiftEnergyCanBuy(const std::string& giftEnergyProductId);

} // namespace UIMoreHelper
} // namespace GameLogic

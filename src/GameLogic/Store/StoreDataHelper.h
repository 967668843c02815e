#pragma once

#include "GameProto/GenConfig/Enums.h"
#include "GameProto/Network/Messages.h"

#include <functional>
#include <vector>

/// The store as the client last received it. What has not been received reads as nothing, false or 0.
namespace GameLogic::StoreDataHelper {

/// Points into the cached store, which the next reply may change: copy what you keep.
using Offer = const StoreItemInfo*;

inline constexpr auto STORE_ENTRY_RP = "_store_entry_red_point_key_";

// Lookups, in the store's order.
Offer GetStoreItemInfoBySlotId(int slotId);
Offer GetGiftItemInfoBySection(EStoreSection section);
/// Only what the store screen itself sells.
std::vector<Offer> GetStoreItemInfoByTabSection(EStoreTab tab, EStoreSection section);
std::vector<Offer> GetUIGiftEnergyItems();
std::vector<Offer> GetUIGiftLuckItems();
Offer GetUIGiftNoAdItems();
/// The daily item that grants these goods.
Offer GetDailyItemInfoByRewardId(int goodsId);
/// The lives dialog lists no store items.
inline std::vector<Offer> GetUIMoreLiveItems() {
    return {};
}
int64_t GetDailyItemNextRefreshTimeStamp();
bool IsDailyItemSectionEnable();

/// When they are not enough, turns an open store to its diamonds and says so in a toast.
bool IsCostDiamondEnough(int diamondCount);
/// Sends the player for diamonds: opens the store at its diamonds, if it can be entered.
void TestOpenStoreDiamond(bool isNeedToast);

/// The store's entry has a red point until its first visit of the day, and while something is free.
void SetLaseOpenTimeStamp();
bool IsNeedShowRedPoint();
bool IsNeedShowStoreTabRedPoint(EStoreTab tab);
bool CheckStoreTabIsLock(EStoreTab tab, bool isToastLockMsg);
/// Whether to remind the player of the free diamonds.
bool IsNeedTriggerNotification();

void ShowStoreLoading();
/// With nothing to show, `onClose` runs at once.
void ShowStoreRewards(const Reward& reward, std::function<void()> onClose);
inline void ShowShopRewards(const Reward& reward, std::function<void()> onClose) {
    ShowStoreRewards(reward, std::move(onClose));
}

} // namespace GameLogic::StoreDataHelper

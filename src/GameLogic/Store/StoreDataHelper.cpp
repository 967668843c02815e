/*
 * Answers questions about the store by scanning the cached offer list on each call, so a new reply
 * takes effect without any refresh here. The lookups share FindAll and differ only in their
 * predicate; the pointers they return belong to the cached store. On top of them sit the
 * availability tests behind the red points and the reminder, which combine stock, cooldown, price
 * type and level locks. The time of the last store visit is kept in the settings, and a few
 * helpers lead the player to the diamonds or show rewards.
 */
#include "GameLogic/Store/StoreDataHelper.h"

#include "GameBase/StringUtils.h"
#include "GameBase/Utils.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Data/UIEventArgs.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Store/UIStoreData.h"
#include "GameMain/Constant.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbStoreTab.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Storage/KeyValueStore.h"

namespace GameLogic::StoreDataHelper {
namespace {

// Used for the reminder alone; the Bank tab's red point searches the whole FreeDiamond section
// instead.
constexpr int FreeDiamondsSlotId = 2101;

// The loop must bind each offer by reference: the addresses of copies would be dangling once it
// moved on. Before the store arrives the result is empty.
template <class Predicate>
std::vector<Offer> FindAll(Predicate matches) {
    std::vector<Offer> offers;
    if (const auto store = GameData::Instance().GetStoreData())
        for (const StoreItemInfo& offer : store->infolist())
            if (matches(offer))
                offers.push_back(&offer);
    return offers;
}

// If several offers match, the first in the store's order wins; none gives null.
template <class Predicate>
Offer FindFirst(Predicate matches) {
    const auto offers = FindAll(matches);
    return offers.empty() ? nullptr : offers.front();
}

// Captures the section by value, because the predicate is used after this function has returned.
auto InSection(EStoreSection section) {
    return [section](const StoreItemInfo& offer) { return offer.itemsec() == static_cast<int>(section); };
}

// Watching an ad counts as free here, since it takes nothing from the player's balance.
bool CostsNothing(const StoreItemInfo& offer) {
    return offer.costtype() == StoreCost_Free || offer.costtype() == StoreCost_Ad;
}

// The cooldown must lie strictly in the past: one ending at 1000 makes the offer available from
// 1001. An offer with no cooldown has 0 and passes.
bool IsAvailable(Offer offer) {
    return offer && offer->leftnum() > 0 && offer->cdendtime() < Utils::GetServerSeconds();
}

bool CanEnterStore() {
    return GameFuncMgr::IsCanEnterFunction(EGameFuncType::Store);
}

void ToastNoDiamonds() {
    UiMgr::Toast(LocalizationSet::FormatStringByKey("comm_nogem"));
}

} // namespace

Offer GetStoreItemInfoBySlotId(int slotId) {
    return FindFirst([&](const StoreItemInfo& offer) { return offer.slotid() == slotId; });
}

Offer GetGiftItemInfoBySection(EStoreSection section) {
    return FindFirst(InSection(section));
}

std::vector<Offer> GetStoreItemInfoByTabSection(EStoreTab tab, EStoreSection section) {
    return FindAll([&](const StoreItemInfo& offer) {
        return offer.itemtype() == static_cast<int>(EStoreType::Store) && offer.itemtab() == static_cast<int>(tab) &&
               InSection(section)(offer);
    });
}

std::vector<Offer> GetUIGiftEnergyItems() {
    return FindAll(InSection(EStoreSection::GiftEnergy));
}

std::vector<Offer> GetUIGiftLuckItems() {
    return FindAll(InSection(EStoreSection::GiftLuck));
}

Offer GetUIGiftNoAdItems() {
    return GetGiftItemInfoBySection(EStoreSection::GiftNoAds);
}

Offer GetDailyItemInfoByRewardId(int goodsId) {
    return FindFirst([&](const StoreItemInfo& offer) {
        return InSection(EStoreSection::DailyItem)(offer) && FindEntry(offer.reward().goods(), goodsId);
    });
}

int64_t GetDailyItemNextRefreshTimeStamp() {
    const auto store = GameData::Instance().GetStoreData();
    return store ? store->dailyitemnextrefreshtime() : 0;
}

bool IsDailyItemSectionEnable() {
    return CanEnterStore() && GameData::IsLevelReached(TableConfigHelper::GetStoreDailyItemOpenLevel());
}

// Only checks the balance and deducts nothing. A shortfall has visible effects, so call it when
// the player tries to spend, not to decide how a price is drawn.
bool IsCostDiamondEnough(int diamondCount) {
    if (GameData::IsDiamondFull(diamondCount))
        return true;
    GameEvent::Send(Events::UIShopSelectTabEvent, UIShopSelectTabArgs{EStoreTab::Bank, EStoreSection::Diamond});
    ToastNoDiamonds();
    return false;
}

void TestOpenStoreDiamond(bool isNeedToast) {
    if (GameFuncMgr::IsCanEnterFunction(EGameFuncType::Store))
        UIExtension::OpenUIForm(EUIFormType::UIStore, UIStoreData::GetDiamondData());
    // The toast does not depend on whether the store could be opened.
    if (isNeedToast)
        ToastNoDiamonds();
}

void SetLaseOpenTimeStamp() {
    Settings().SetString(STORE_ENTRY_RP, std::to_string(Utils::GetServerSeconds()));
}

bool IsNeedShowRedPoint() {
    // The level gate comes first, so below it neither the daily reminder nor a free offer lights
    // the entry.
    if (!GameData::IsLevelProgressReached(TableConfigHelper::GetStoreFreeDaimondOpenLevel()))
        return false;
    const auto lastVisit = StringUtils::ParseLong(Settings().GetString(STORE_ENTRY_RP, "0"));
    // A store never visited reads as "0", a day in 1970, and so shows the point. After today's
    // visit it stays lit only while a free Bank offer is available.
    return (lastVisit && !Utils::InSameDay(*lastVisit)) || IsNeedShowStoreTabRedPoint(EStoreTab::Bank);
}

bool IsNeedShowStoreTabRedPoint(EStoreTab tab) {
    // Tabs other than Bank have no red point. Passing false keeps the lock check silent, as this
    // is a query and not a click.
    return tab == EStoreTab::Bank && !CheckStoreTabIsLock(tab, false) &&
           IsAvailable(FindFirst([](const StoreItemInfo& offer) {
               return InSection(EStoreSection::FreeDiamond)(offer) && CostsNothing(offer);
           }));
}

bool CheckStoreTabIsLock(EStoreTab tab, bool isToastLockMsg) {
    const DRStoreTab* row = TableMgr::Table().TbStoreTab().GetOrDefault(tab);
    // A tab without a table row counts as unlocked.
    if (!row || GameData::IsLevelReached(row->UnLockLevel))
        return false;
    if (isToastLockMsg)
        UiMgr::Toast(LocalizationSet::FormatStringByKey("comm_lockedtoast", row->UnLockLevel));
    return true;
}

bool IsNeedTriggerNotification() {
    const Offer offer = GetStoreItemInfoBySlotId(FreeDiamondsSlotId);
    // IsAvailable has to come before CostsNothing, because it rules out the null offer that is
    // dereferenced there.
    return CanEnterStore() && IsAvailable(offer) && CostsNothing(*offer);
}

void ShowStoreLoading() {
    UiMgr::ShowTransparentLoading();
}

void ShowStoreRewards(const Reward& reward, std::function<void()> onClose) {
    UiMgr::OpenUISimpleReward(reward, std::move(onClose));
}

} // namespace GameLogic::StoreDataHelper

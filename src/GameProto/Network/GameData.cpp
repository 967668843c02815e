/*
 * Stores the last reply of each listed route and answers questions about the player from those
 * replies. A packet enters through TryAddData, which replaces the stored one or raises a ready
 * flag. Getters look the route up, check the message type and hand out a pointer that shares the
 * stored message, so a change made through it shows in later reads. Bag and collection also have
 * an index of raw pointers into their message, built on lookup and dropped when the packet is
 * replaced or removed. A question whose reply has not arrived answers with a default, which
 * differs from question to question.
 */
#include "GameProto/Network/GameData.h"

#include "GameBase/Utils.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Strings.h"

namespace GameProto {
namespace {

/// The routes whose last reply is kept. Updates are not: their handlers fold them into these.
constexpr RouteType WhiteList[] = {
    CMD_ThirdAccountList,    CMD_BagInfo,        CMD_PlayerInfo,     CMD_UserInfo,        CMD_PlayerStatistics,
    CMD_UserStatistics,      CMD_Tick,           CMD_DaySignInfo,    CMD_LimitGiftData,   CMD_DressTaskInfo,
    CMD_LevelPassInfo,       CMD_CollectionInfo, CMD_MailListInfo,   CMD_LuckySpinInfo,   CMD_HouseInfo,
    CMD_HumanInfo,           CMD_StoreData,      CMD_PlayerGiftData, CMD_FashionPassInfo, CMD_ActivityList,
    CMD_UpdateHeadFrameInfo, CMD_ScrewInfo,      CMD_GalleryUpdate,  CMD_PiggyBankInfo};

/// A part of a cached message that keeps the whole alive.
template <class Whole, class Part>
std::shared_ptr<Part> PartOf(const std::shared_ptr<Whole>& whole, Part* part) {
    // The result shares ownership with `whole` but points at `part`, so a HouseItem in a caller's
    // hands outlives the replacement of its reply. A null part gives a wholly empty pointer, which
    // does not hold the message in memory.
    return part ? std::shared_ptr<Part>(whole, part) : nullptr;
}

/// The element of `list` under `id`, through an index that is built on demand.
template <class Item>
Item* FindIndexed(std::unordered_map<int, Item*>& index, google::protobuf::RepeatedPtrField<Item>& list, int id) {
    // Empty stands for "not built", so entries added to the list elsewhere stay unseen until the
    // index is cleared. Growing a RepeatedPtrField leaves its elements at their addresses, but
    // removing one or freeing the message leaves dangling pointers here. Where two elements share
    // an id, the later one wins.
    if (index.empty()) {
        for (Item& item : list)
            index[item.id()] = &item;
    }
    const auto found = index.find(id);
    return found == index.end() ? nullptr : found->second;
}

} // namespace

void GameData::TryAddData(const PacketCommon& packet) {
    // The two ready routes only raise a flag and their packets are not kept; a packet of any other
    // unlisted route is ignored.
    if (std::ranges::count(WhiteList, packet.routeId) > 0) {
        AddData(packet);
    } else if (packet.routeId == CMD_LocalReady) {
        _localIsReady = true;
        NotifyIfReady();
    } else if (packet.routeId == CMD_DataReady) {
        _remoteIsReady = true;
        NotifyIfReady();
    }
}

// Stores whatever route it is given, without asking the list.
void GameData::AddData(const PacketCommon& packet) {
    // The index goes first, because its pointers lead into the message that the assignment below
    // may free.
    DropIndexOf(packet.routeId);
    _dataCache[packet.routeId] = packet;
}

// The pointer stays good while other routes come and go, as the map does not move its elements.
// AddData overwrites the packet behind it, and RemoveData for this route ends it.
const PacketCommon* GameData::GetData(RouteType route) const {
    const auto found = _dataCache.find(route);
    return found == _dataCache.end() ? nullptr : &found->second;
}

void GameData::RemoveData(RouteType route) {
    DropIndexOf(route);
    _dataCache.erase(route);
}

void GameData::DropIndexOf(int route) {
    if (route == CMD_BagInfo)
        ClearBagDictionary();
    else if (route == CMD_CollectionInfo)
        ClearCollectionCache();
}

void GameData::RequireType(const NetMessage& message, const google::protobuf::Descriptor& type) {
    // A generated message type has one descriptor, so comparing addresses is enough. As relies on
    // this check before its static cast.
    if (message.GetDescriptor() == &type)
        return;
    Log::Error("类型转换失败：{}", type.full_name());
    throw Error("The cached {} is not a {}", message.GetTypeName(), type.full_name());
}

void GameData::AddReadyListener(std::function<void()> callback) {
    _callback = std::move(callback);
}

void GameData::ResetDataReady() {
    // The callback stays registered, so it runs again once both flags are back.
    _localIsReady = _remoteIsReady = false;
}

void GameData::SetDataReadyForce() {
    _localIsReady = _remoteIsReady = true;
    // Runs the callback at once, even if both flags were set before.
    NotifyIfReady();
}

void GameData::NotifyIfReady() {
    // A copy is called, so the callback may replace itself through AddReadyListener while it runs.
    // The flags stay set afterwards: local, remote, remote gives two calls, one at the second
    // reply and one at the third.
    if (const auto callback = _callback; callback && DataIsReady())
        callback();
}

void GameData::SetConfig(const std::string& key, std::string value) {
    _dictConfig[key] = std::move(value);
}

void GameData::SetConfig(const std::map<std::string, std::string>& values) {
    // Merges: given keys are added or overwritten, and keys not in `values` keep their text.
    for (const auto& [key, value] : values)
        SetConfig(key, value);
}

std::string GameData::GetConfig(const std::string& key) const {
    const auto found = _dictConfig.find(key);
    return found == _dictConfig.end() ? std::string() : found->second;
}

int GameData::GetConfigInt(const std::string& key) const {
    // Text that does not parse also gives 0, so a caller cannot tell it from a stored "0".
    return ParseNumber<int>(Trim(GetConfig(key))).value_or(0);
}

GameData::Cached<S2C_HTTP_Login> GameData::GetHttpLoginInfo() const {
    // This reply has no route; it is found under its type's full name, where CacheCommData puts it
    // by default.
    return GetCommCache<S2C_HTTP_Login>();
}

GameData::Cached<S2C_PlayerInfo> GameData::GetPlayerInfo() const {
    return GetMessage<S2C_PlayerInfo>(CMD_PlayerInfo);
}

GameData::Cached<S2C_BagInfo> GameData::GetBagInfo() const {
    return GetMessage<S2C_BagInfo>(CMD_BagInfo);
}

GameData::Cached<S2C_StoreData> GameData::GetStoreData() const {
    return GetMessage<S2C_StoreData>(CMD_StoreData);
}

GameData::Cached<S2C_PlayerGiftData> GameData::GetPlayerGiftData() const {
    return GetMessage<S2C_PlayerGiftData>(CMD_PlayerGiftData);
}

GameData::Cached<S2C_PlayerStatistics> GameData::GetPlayerStatistics() const {
    return GetMessage<S2C_PlayerStatistics>(CMD_PlayerStatistics);
}

GameData::Cached<S2C_UserStatistics> GameData::GetUserStatistics() const {
    return GetMessage<S2C_UserStatistics>(CMD_UserStatistics);
}

GameData::Cached<S2C_ThirdAccountList> GameData::GetThirdAccountList() const {
    return GetMessage<S2C_ThirdAccountList>(CMD_ThirdAccountList);
}

GameData::Cached<S2C_UserInfo> GameData::GetUserInfo() const {
    return GetMessage<S2C_UserInfo>(CMD_UserInfo);
}

GameData::Cached<S2C_DaySignInfo> GameData::GetDaySignInfo() const {
    return GetMessage<S2C_DaySignInfo>(CMD_DaySignInfo);
}

GameData::Cached<S2C_LevelPassInfo> GameData::GetLevelPassInfo() const {
    return GetMessage<S2C_LevelPassInfo>(CMD_LevelPassInfo);
}

GameData::Cached<S2C_CollectionInfo> GameData::GetCollectionInfo() const {
    return GetMessage<S2C_CollectionInfo>(CMD_CollectionInfo);
}

GameData::Cached<S2C_MailListInfo> GameData::GetMailListInfo() const {
    return GetMessage<S2C_MailListInfo>(CMD_MailListInfo);
}

GameData::Cached<S2C_LuckySpinInfo> GameData::GetLuckySpinInfo() const {
    return GetMessage<S2C_LuckySpinInfo>(CMD_LuckySpinInfo);
}

GameData::Cached<S2C_ActivityList> GameData::GetActList() const {
    return GetMessage<S2C_ActivityList>(CMD_ActivityList);
}

GameData::Cached<S2C_HeadFrameInfo> GameData::GetHeadFrameInfo() const {
    // The head frames are cached under their update route, so that is the key to ask for.
    return GetMessage<S2C_HeadFrameInfo>(CMD_UpdateHeadFrameInfo);
}

GameData::Cached<S2C_Tick> GameData::GetTick() const {
    return GetMessage<S2C_Tick>(CMD_Tick);
}

GameData::Cached<S2C_DressTaskInfo> GameData::GetDressTaskInfo() const {
    return GetMessage<S2C_DressTaskInfo>(CMD_DressTaskInfo);
}

GameData::Cached<S2C_LimitGiftData> GameData::GetLimitGiftData() const {
    return GetMessage<S2C_LimitGiftData>(CMD_LimitGiftData);
}

GameData::Cached<S2C_FashionPassInfo> GameData::GetFashionPassInfo() const {
    return GetMessage<S2C_FashionPassInfo>(CMD_FashionPassInfo);
}

GameData::Cached<S2C_GalleryUpdate> GameData::GetGalleryUpdateInfo() const {
    return GetMessage<S2C_GalleryUpdate>(CMD_GalleryUpdate);
}

GameData::Cached<ScrewInfo> GameData::GetScrewInfo() const {
    const auto reply = GetMessage<S2C_ScrewInfo>(CMD_ScrewInfo);
    // has_info must be asked first: on a reply without the part, mutable_info would create an
    // empty one inside the cached message, and from then on it would read as present.
    return reply && reply->has_info() ? PartOf(reply, reply->mutable_info()) : nullptr;
}

GameData::Cached<PiggyBankInfo> GameData::GetPiggyBankInfo() const {
    const auto reply = GetMessage<S2C_PiggyBankInfo>(CMD_PiggyBankInfo);
    return reply && reply->has_piggybankinfo() ? PartOf(reply, reply->mutable_piggybankinfo()) : nullptr;
}

GameData::Cached<HouseInfo> GameData::GetHouseInfo() const {
    const auto reply = GetMessage<S2C_HouseInfo>(CMD_HouseInfo);
    return reply && reply->has_info() ? PartOf(reply, reply->mutable_info()) : nullptr;
}

GameData::Cached<HumanInfo> GameData::GetHumanInfo() const {
    const auto reply = GetMessage<S2C_HumanInfo>(CMD_HumanInfo);
    return reply && reply->has_info() ? PartOf(reply, reply->mutable_info()) : nullptr;
}

GameData::Cached<HouseItem> GameData::GetHouseItem(int houseId) const {
    const auto info = GetHouseInfo();
    // No index is kept for house items, so nothing has to be cleared when the list changes. An id
    // that is not found gives null through PartOf.
    return info ? PartOf(info, FindBy(*info->mutable_houseitems(), &HouseItem::houseid, houseId)) : nullptr;
}

GameData::Cached<HumanItem> GameData::GetHumanItem(int humanId) const {
    const auto info = GetHumanInfo();
    return info ? PartOf(info, FindBy(*info->mutable_humanitems(), &HumanItem::humanid, humanId)) : nullptr;
}

GameData::Cached<ThirdAccountInfo> GameData::GetThirdAccountInfo(LoginAccountType type) const {
    const auto list = GetThirdAccountList();
    return list ? PartOf(list, FindBy(*list->mutable_accounts(), &ThirdAccountInfo::accounttype, type)) : nullptr;
}

GameData::Cached<CollectionRow> GameData::GetCollectionItem(int goodsId) {
    const auto info = GetCollectionInfo();
    // May fill _collectionDict, which is why this getter is not const. Holding the one row keeps
    // the whole collection reply alive.
    return info ? PartOf(info, FindIndexed(_collectionDict, *info->mutable_rows(), goodsId)) : nullptr;
}

int64_t GameData::GetPlayerId() const {
    const auto player = GetPlayerInfo();
    return player ? player->id() : 0;
}

int GameData::GetPlayerLevel() const {
    const auto player = GetPlayerInfo();
    return player ? player->level() : 0;
}

BagItem* GameData::FindBagItem(int goodsId) {
    const auto bag = GetBagInfo();
    // The raw pointer is kept alive by the cache alone once `bag` goes out of scope, so use it
    // before the bag packet can be replaced.
    return bag ? FindIndexed(_bagInfoDict, *bag->mutable_items(), goodsId) : nullptr;
}

int GameData::GetBagGoodsCount(int goodsId) {
    const BagItem* item = FindBagItem(goodsId);
    return item ? item->count() : 0;
}

void GameData::AddBagGoods(int goodsId, int count) {
    const auto bag = GetBagInfo();
    if (!bag)
        return;
    BagItem* item = FindBagItem(goodsId);
    if (!item) {
        // FindBagItem has indexed the existing items by now, so the new entry joins a complete
        // index. Put into an unbuilt one, it would make the index look built and hide the other
        // items.
        item = _bagInfoDict[goodsId] = bag->add_items();
        item->set_id(goodsId);
    }
    // A new item starts at 0, so one line serves both cases: 5 held plus 3 gives 8, none held plus
    // 3 gives 3. A negative count takes goods away, and an item that reaches 0 stays in the bag.
    item->set_count(item->count() + count);
}

bool GameData::IsLevelReached(int targetLevel) {
    const auto player = Instance().GetPlayerInfo();
    // Without a player reply the level counts as 1, so level 1 is reached and level 2 is not.
    // GetPlayerLevel gives 0 in the same state.
    return (player ? player->level() : 1) >= targetLevel;
}

bool GameData::IsLevelProgressReached(int levelId) {
    const auto progress = Instance().GetScrewInfo();
    // Compares the level progress of ScrewInfo, not the player's own level; it too counts as 1
    // until the reply arrives.
    return (progress ? progress->levelid() : 1) >= levelId;
}

bool GameData::IsDiamondFull(int needCount) {
    const auto player = Instance().GetPlayerInfo();
    // A missing reply counts as 0 diamonds, so a need of 0 is still met. IsCoinFull follows the
    // same rule.
    return (player ? player->counter().diamond() : 0) >= needCount;
}

bool GameData::IsCoinFull(int needCount) {
    const auto player = Instance().GetPlayerInfo();
    return (player ? player->counter().coin() : 0) >= needCount;
}

bool GameData::IsGoodsFull(int goodsId, int needCount) {
    return Instance().GetBagGoodsCount(goodsId) >= needCount;
}

bool GameData::IsLiveLimit() {
    const auto player = Instance().GetPlayerInfo();
    // Missing data reads as being at the limit. With a limit of 5, 5 lives give true and 4 give
    // false.
    return !player || !player->has_counter() || player->counter().live() >= player->livelimit();
}

bool GameData::CanStartLevel() const {
    // The time of unlimited lives is asked first, so a player with 0 lives can start until it
    // ends. After that one life is needed, though missing player data does not block the start.
    if (const auto progress = GetScrewInfo(); progress && Utils::GetServerSeconds() < progress->infiniteliveendtime())
        return true;
    const auto player = GetPlayerInfo();
    return !player || !player->has_counter() || player->counter().live() > 0;
}

bool GameData::NoMoreLevel() const {
    const auto progress = GetScrewInfo();
    // The test for above 0 keeps a message with both fields unset, where 0 equals 0, from reading
    // as the end. Level 40 with 40 last finished gives true; level 41 with 40 finished gives
    // false.
    return progress && progress->levelid() > 0 && progress->levelid() == progress->lastfinishedlevelid();
}

bool GameData::IsClaimLevelChestByLevel(int level) const {
    const auto progress = GetScrewInfo();
    // Without progress data a chest counts as claimed, so it does not show as waiting before the
    // reply arrives.
    return !progress || Contains(progress->claimlevelchests(), level);
}

bool GameData::GetTravelPackOpen() const {
    const auto gifts = GetPlayerGiftData();
    if (!gifts)
        return false;
    const auto& pack = gifts->giftinfo().travelinfo();
    const int64_t now = Utils::GetServerSeconds();
    // The show time belongs to the window and the end time does not. An unset pack has an end of 0
    // and so stays closed, and one purchase closes the pack early.
    return pack.showts() <= now && now < pack.endts() && pack.buycount() < 1;
}

bool GameData::GetStarterPackOpen() {
    const auto gifts = Instance().GetPlayerGiftData();
    if (!gifts)
        return false;
    const auto& pack = gifts->giftinfo().starterpackinfo();
    const int64_t now = Utils::GetServerSeconds();
    // Here an unset show time keeps the pack closed whatever its end, and purchases play no part.
    // Shown at 100 and ending at 200, it is open at 199, finished at 200, and neither at 99.
    return pack.showts() > 0 && pack.showts() <= now && now < pack.endts();
}

bool GameData::GetStarterPackFinished() {
    const auto gifts = Instance().GetPlayerGiftData();
    const int64_t end = gifts ? gifts->giftinfo().starterpackinfo().endts() : 0;
    // An end of 0 means that no pack is known, which is not the same as a finished one.
    return end > 0 && Utils::GetServerSeconds() >= end;
}

int64_t GameData::GetNoAdEndTime() {
    const auto statistics = Instance().GetPlayerStatistics();
    return statistics ? statistics->noadendtimestamp() : 0;
}

bool GameData::IsNoAdValid() {
    // The end second itself still counts, unlike in the pack windows above; the week and month
    // cards compare in the same way. A missing reply gives an end of 0, which reads as expired.
    return GetNoAdEndTime() >= Utils::GetServerSeconds();
}

int64_t GameData::GetWeekCardEndTime() {
    // The card times come from the user statistics, while the time without ads comes from the
    // player statistics.
    const auto statistics = Instance().GetUserStatistics();
    return statistics ? statistics->weeklycardendts() : 0;
}

bool GameData::IsWeekCardValid() {
    return GetWeekCardEndTime() >= Utils::GetServerSeconds();
}

int64_t GameData::GetMonthCardEndTime() {
    const auto statistics = Instance().GetUserStatistics();
    return statistics ? statistics->monthlycardendts() : 0;
}

bool GameData::IsMonthCardValid() {
    return GetMonthCardEndTime() >= Utils::GetServerSeconds();
}

bool GameData::GetPiggyBankOpen() const {
    const auto bank = GetPiggyBankInfo();
    const int64_t now = Utils::GetServerSeconds();
    return bank && bank->starttime() <= now && now < bank->endtime() && bank->canbuypiggybank();
}

bool GameData::HasThirdAccountBinded(LoginAccountType type) const {
    const auto list = GetThirdAccountList();
    return list && std::ranges::any_of(list->accounts(), [type](const ThirdAccountInfo& account) {
               // An entry with an empty account id counts as not bound even if its type matches,
               // so a non-null GetThirdAccountInfo does not answer this question.
               return !account.accountid().empty() &&
                      (type == LoginAccountType_Unknown || account.accounttype() == type);
           });
}

bool GameData::HasCollectionInfo(int goodsId) {
    return GetCollectionItem(goodsId) != nullptr;
}

int GameData::GetLastStoreId(std::string_view slotIdList) {
    const auto store = Instance().GetStoreData();
    if (!store)
        return 0;
    int last = 0;
    for (const std::string_view piece : Split(slotIdList, ',')) {
        // Pieces that are not numbers are passed over; a list without any number gives 0.
        const auto slotId = ParseNumber<int>(Trim(piece));
        if (!slotId)
            continue;
        // Set before the test, so that the last number remains when all are bought. For "101, 102,
        // 103" with 101 bought, the loop stops at 102 and returns it; with all three bought it
        // returns 103.
        last = *slotId;
        if (!Contains(store->buyslotidlist(), last))
            break;
    }
    return last;
}

} // namespace GameProto

/*
 * Brings each reply into the cached game state before anyone is told of it. HandlePacket calls
 * Merge, which picks a handler by route, and Run casts the message to the handler's type and skips
 * refusals unless the route asks for them too. The handlers change the objects held by GameData in
 * place, except for a few that complete the reply itself or pass a value on. A route without a
 * handler goes straight on to GameData and the listeners.
 */
#include "GameProto/GenConfig/Enums.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"

namespace GameProto {
namespace {

// Each handler merges one kind of update into the cached reply that it amends, and does nothing while that reply has
// not arrived.

void AddOnce(google::protobuf::RepeatedField<int>& list, int value) {
    // The list serves as a set, so merging the same unlock or purchase twice leaves one entry.
    if (!Contains(list, value))
        list.Add(value);
}

// Accounts.

void AuthHandler(GameData& data, S2C_Auth& reply) {
    // Depends on no cached reply, unlike the handlers below, so it works on the very first login.
    data.CacheGameVersionMode(reply.mode());
}

void AccountInfoHandler(GameData& data, S2C_ThirdAccountUpdate& reply) {
    // Reading the type is harmless when the reply has no account, since protobuf then returns a
    // default one. The test below keeps that empty account from overwriting a cached one.
    const auto account = data.GetThirdAccountInfo(reply.accountinfo().accounttype());
    if (account && reply.has_accountinfo())
        *account = reply.accountinfo();
}

// The player record.

void PlayerInfoHandler(GameData& data, S2C_PlayerInfo& reply) {
    // This completes the reply, not the cache: an id of 0 is filled in from the login. It has to
    // happen before HandlePacket gives the packet to GameData.
    if (const auto login = data.GetHttpLoginInfo(); login && reply.id() == 0)
        reply.set_id(login->userid());
}

void TickHandler(GameData& data, S2C_Tick& reply) {
    // The reply holds a difference, not a total: a live count of 3 with a liveadd of 2 becomes 5.
    // Without the test for a counter, mutable_counter would create one, and the sum would start
    // from zero.
    if (const auto player = data.GetPlayerInfo(); player && player->has_counter() && reply.has_liveadd())
        player->mutable_counter()->set_live(player->counter().live() + reply.liveadd());
}

void PlayerCounterHandler(GameData& data, S2C_PlayerCounter& reply) {
    // MergeFrom overwrites only the fields that are set in the reply, so a counter may be sent in
    // part and the rest keeps its cached values.
    if (const auto player = data.GetPlayerInfo(); player && player->has_counter())
        player->mutable_counter()->MergeFrom(reply.counter());
}

void PlayerChangeLanguageHandler(GameData& data, S2C_PlayerChangeLanguage& reply) {
    if (const auto player = data.GetPlayerInfo())
        player->set_lan(reply.lan());
}

void PlayerLevelUpHandler(GameData& data, S2C_LevelUpdate& reply) {
    if (const auto player = data.GetPlayerInfo())
        player->set_level(reply.level());
}

void LiveLimitUpdateHandler(GameData& data, S2C_LiveLimitUpdate& reply) {
    if (const auto player = data.GetPlayerInfo())
        player->set_livelimit(reply.livelimit());
}

void PlayerChangeNameHandler(GameData& data, S2C_PlayerChangeName& reply) {
    if (const auto player = data.GetPlayerInfo()) {
        player->set_name(reply.playername());
        player->set_changenametimes(reply.changenametimes());
    }
}

// A template because the replies for choosing a head and for unlocking one are different types
// with the same field.
template <class Reply>
void PlayerChangeHeadHandler(GameData& data, Reply& reply) {
    if (const auto player = data.GetPlayerInfo())
        player->set_avatar(reply.playerheadid());
}

// Shared in the same way by the replies for choosing and for unlocking a frame.
template <class Reply>
void PlayerChangeFrameHandler(GameData& data, Reply& reply) {
    if (const auto player = data.GetPlayerInfo())
        player->set_frame(reply.playerframeid());
}

void PlayerUnlockHeadHandler(GameData& data, S2C_PlayerUnlockHead& reply) {
    // Unlocking a head also puts it on. The player and the list of unlocked heads are separate
    // replies, so either may be missing while the other is still updated.
    PlayerChangeHeadHandler(data, reply);
    if (const auto unlocked = data.GetHeadFrameInfo())
        AddOnce(*unlocked->mutable_unlockavatar(), reply.playerheadid());
}

void PlayerUnlockFrameHandler(GameData& data, S2C_PlayerUnlockFrame& reply) {
    PlayerChangeFrameHandler(data, reply);
    if (const auto unlocked = data.GetHeadFrameInfo())
        AddOnce(*unlocked->mutable_unlockframe(), reply.playerframeid());
}

void BagUpdateHandler(GameData& data, S2C_BagUpdate& reply) {
    const auto bag = data.GetBagInfo();
    if (!bag)
        return;
    for (const BagItem& item : reply.items()) {
        // An item replaces the one with its id or is added at the end, and items the reply leaves
        // out stay: a bag with 1 and 2, given 2 and 3, holds 1, the new 2 and 3. If an id comes
        // twice, the last one wins.
        BagItem* held = FindBy(*bag->mutable_items(), &BagItem::id, item.id());
        *(held ? held : bag->add_items()) = item;
    }
    // Cleared after the loop, so that no lookup made from the old items outlives the change.
    data.ClearBagDictionary();
}

// Lucky spin, mail and sign-in.

void LuckySpinUpdateHandler(GameData& data, S2C_LuckySpinUpdate& reply) {
    if (const auto spin = data.GetLuckySpinInfo()) {
        // These are totals that replace the cached ones, so merging the same update again changes
        // nothing.
        spin->set_usediamondcount(reply.usediamondcount());
        spin->set_useadcount(reply.useadcount());
        spin->set_adcdendtime(reply.adcdendtime());
        spin->set_totalturncount(reply.totalturncount());
    }
}

void MailGetRewardHandler(GameData& data, S2C_MailGetReward& reply) {
    // Only the one mail goes, and an id that is not in the box removes nothing. The test for info
    // keeps mutable_info from creating an empty box.
    if (const auto mailbox = data.GetMailListInfo(); mailbox && mailbox->has_info())
        mailbox->mutable_info()->mutable_mails()->erase(reply.mailid());
}

void MailListUpdateHandler(GameData& data, S2C_MailListUpdate& reply) {
    // The whole box is replaced, so a mail that the update does not list disappears.
    if (const auto mailbox = data.GetMailListInfo())
        *mailbox->mutable_info() = reply.info();
}

void SetSignState(google::protobuf::RepeatedPtrField<S2C_DaySignInfo::RewardEntry>& entries, int key,
                  DaySignRewardState state) {
    // A day without an entry is ignored and none is made for it, which DaySignHandler relies on.
    if (auto* entry = FindEntry(entries, key))
        entry->mutable_value()->set_state(state);
}

void DaySignHandler(GameData& data, S2C_DaySign& reply) {
    if (const auto calendar = data.GetDaySignInfo()) {
        calendar->set_signedin(reply.signedin());
        // The two tables have different keys: the first the day that was signed, the second the
        // number of days signed so far. Day 9 as the seventh signing marks entry 9 as Signed and
        // entry 7 of the accumulated rewards as WaitSigned. If that number has no reward, nothing
        // changes there.
        SetSignState(*calendar->mutable_signreward(), reply.day(), Signed);
        SetSignState(*calendar->mutable_accumulatereward(), reply.signedin(), WaitSigned);
    }
}

void DaySignAccumulateHandler(GameData& data, S2C_DaySignAccumulate& reply) {
    // Completes what DaySignHandler began: the accumulated reward goes from waiting to taken.
    if (const auto calendar = data.GetDaySignInfo())
        SetSignState(*calendar->mutable_accumulatereward(), reply.day(), Signed);
}

// The house, the character and the dress tasks.

void BuyHouseAccHandler(GameData& data, S2C_BuyHouseAcc& reply) {
    if (const auto house = data.GetHouseInfo())
        AddOnce(*house->mutable_buyaccessorylist(), reply.accid());
}

void HouseItemUpdateHandler(GameData& data, S2C_HouseItemUpdate& reply) {
    // Without the test for an item, an empty reply would be looked up by a default id and could
    // add a blank house.
    if (const auto house = data.GetHouseInfo(); house && reply.has_item()) {
        // The reply holds the complete item, which replaces the known one or is added as new, so
        // fields that it leaves unset are reset too.
        const auto item = data.GetHouseItem(reply.item().houseid());
        *(item ? item.get() : house->add_houseitems()) = reply.item();
    }
}

void CurrentHouseUpdateHandler(GameData& data, S2C_CurrentHouseUpdate& reply) {
    if (const auto house = data.GetHouseInfo())
        house->set_currenthouseid(reply.houseid());
}

void BuyHumanAccHandler(GameData& data, S2C_BuyHumanAcc& reply) {
    if (const auto human = data.GetHumanInfo())
        AddOnce(*human->mutable_buyaccessorylist(), reply.accid());
}

void HumanItemUpdateHandler(GameData& data, S2C_HumanItemUpdate& reply) {
    if (const auto human = data.GetHumanInfo(); human && reply.has_item()) {
        // Works like the house items: found by id and replaced whole, or else added.
        const auto item = data.GetHumanItem(reply.item().humanid());
        *(item ? item.get() : human->add_humanitems()) = reply.item();
    }
}

void CurrentHumanUpdateHandler(GameData& data, S2C_CurrentHumanUpdate& reply) {
    if (const auto human = data.GetHumanInfo()) {
        // The model state and the idle animation belong to the chosen character, so they are
        // changed together with it.
        human->set_currenthumanid(reply.humanid());
        human->set_humanmodelstate(reply.humanmodelstate());
        human->set_spidleanim(reply.spidleanim());
    }
}

void DressTaskUpdateHandler(GameData& data, S2C_DressTaskUpdate& reply) {
    // The task info is replaced whole, and the test keeps a reply without any from wiping the
    // cached one.
    if (const auto tasks = data.GetDressTaskInfo(); tasks && reply.has_taskinfo())
        *tasks->mutable_taskinfo() = reply.taskinfo();
}

// The store and gifts.

void StoreFiniteLiveGetHandler(GameData& data, S2C_StoreFiniteLiveGet& reply) {
    if (const auto store = data.GetStoreData())
        store->set_finitelivegettimes(reply.finitelivegettimes());
}

void StoreBuyHandler(GameData& data, S2C_StoreBuy& reply) {
    const auto store = data.GetStoreData();
    // Without item info the slot number would read as its default and could match a real slot,
    // which would then be blanked.
    if (!store || !reply.has_iteminfo())
        return;
    for (StoreItemInfo& slot : *store->mutable_infolist()) {
        // Every slot with this number is replaced, and a number that the store does not have adds
        // nothing.
        if (slot.slotid() == reply.iteminfo().slotid())
            slot = reply.iteminfo();
    }
}

void StoreDailyItemRefreshHandler(GameData& data, S2C_StoreDailyItemRefresh& reply) {
    const auto store = data.GetStoreData();
    if (!store)
        return;
    const auto isDailyItem = [](const StoreItemInfo& slot) {
        return slot.itemtype() == static_cast<int>(EStoreType::Store) &&
               slot.itemsec() == static_cast<int>(EStoreSection::DailyItem);
    };
    auto& slots = *store->mutable_infolist();
    // The old daily items go before the new ones come, or the new ones would be removed with them.
    // Slots A, d1, B, d2 with d3 and d4 in the reply become A, B, d3, d4: other slots keep their
    // order and the daily ones move to the end. An empty reply leaves no daily items.
    slots.erase(std::remove_if(slots.begin(), slots.end(), isDailyItem), slots.end());
    slots.MergeFrom(reply.infolist());
    store->set_dailyitemnextrefreshtime(reply.dailyitemnextrefreshtime());
}

void LimitGiftUpdateHandler(GameData& data, S2C_LimitGiftUpdate& reply) {
    // Merging removes no gift from the list; those that are over are recorded apart, by
    // LimitGiftFinishHandler.
    if (const auto gifts = data.GetLimitGiftData())
        gifts->mutable_giftlist()->MergeFrom(reply.giftlist());
}

void LimitGiftFinishHandler(GameData& data, S2C_LimitGiftFinish& reply) {
    // An id that was not set reads as 0 and is not recorded.
    if (const auto gifts = data.GetLimitGiftData(); gifts && reply.limitgiftid() > 0)
        gifts->add_finishlist(reply.limitgiftid());
}

// The level pass and the collection. A fashion-pass claim needs no handler: the push that comes just before its reply
// already holds every claim, and after an endless claim the reply's `Level` is a count, not a level.

void LevelPassGetRewardHandler(GameData& data, S2C_LevelPassGetReward& reply) {
    const auto pass = data.GetLevelPassInfo();
    if (!pass)
        return;
    for (const LevelPassRow& claimed : reply.rows()) {
        for (LevelPassRow& row : *pass->mutable_rows()) {
            // Rows are matched by level, not by position, so the reply may hold just the claimed
            // rows in any order. A level that the pass does not have is skipped.
            if (row.level() != claimed.level())
                continue;
            // Only the three statuses are copied; whatever else the cached row holds stays, and
            // the reply need not repeat it.
            row.set_freerewardstatus(claimed.freerewardstatus());
            row.set_payrewardstatus(claimed.payrewardstatus());
            row.set_adsrewardstatus(claimed.adsrewardstatus());
        }
    }
}

void CollectionUpdateHandler(GameData& data, S2C_CollectionUpdate& reply) {
    const auto collection = data.GetCollectionInfo();
    if (!collection)
        return;
    for (const CollectionRow& row : reply.rows()) {
        // A row is replaced whole when its id is known and added otherwise; rows that the reply
        // leaves out stay as they are.
        CollectionRow* known = FindBy(*collection->mutable_rows(), &CollectionRow::id, row.id());
        *(known ? known : collection->add_rows()) = row;
    }
    // As with the bag, what was derived from the old rows is dropped once all the new ones are in.
    data.ClearCollectionCache();
}

// Whether a handler runs only for replies with the Ok code, or whatever the code is.
enum class When { Succeeded, Always };

template <class Reply>
void Run(void (*handler)(GameData&, Reply&), const PacketCommon& packet, When when = When::Succeeded) {
    // The route must be bound to the very type that the handler takes. Otherwise the cast throws,
    // and the packet reaches neither GameData nor the listeners.
    auto& reply = dynamic_cast<Reply&>(*packet.message);
    if (when == When::Always || reply.errcode() == ErrCodes::Ok)
        handler(GameData::Instance(), reply);
}

void Merge(const PacketCommon& packet) {
    // clang-format off
    switch (packet.routeId) {
    // Run learns the reply type from the handler's signature, so a new case needs only the route
    // and the handler. A template handler must be named with its type, as there is nothing to
    // deduce it from.
    case CMD_Auth:                  return Run(AuthHandler, packet);
    case CMD_ThirdAccountUpdate:    return Run(AccountInfoHandler, packet);
    case CMD_Tick:                  return Run(TickHandler, packet);
    case CMD_PlayerInfo:            return Run(PlayerInfoHandler, packet, When::Always);
    case CMD_PlayerCounter:         return Run(PlayerCounterHandler, packet, When::Always);
    case CMD_PlayerChangeLanguage:  return Run(PlayerChangeLanguageHandler, packet);
    case CMD_LevelUpdate:           return Run(PlayerLevelUpHandler, packet, When::Always);
    case CMD_PlayerChangeName:      return Run(PlayerChangeNameHandler, packet);
    case CMD_BagUpdate:             return Run(BagUpdateHandler, packet, When::Always);
    case CMD_LuckySpinUpdate:       return Run(LuckySpinUpdateHandler, packet);
    case CMD_MailGetReward:         return Run(MailGetRewardHandler, packet);
    case CMD_MailListUpdate:        return Run(MailListUpdateHandler, packet);
    case CMD_PlayerChangeHead:      return Run(PlayerChangeHeadHandler<S2C_PlayerChangeHead>, packet);
    case CMD_PlayerChangeFrame:     return Run(PlayerChangeFrameHandler<S2C_PlayerChangeFrame>, packet);
    case CMD_PlayerUnlockHead:      return Run(PlayerUnlockHeadHandler, packet);
    case CMD_PlayerUnlockFrame:     return Run(PlayerUnlockFrameHandler, packet);
    case CMD_LiveLimitUpdate:       return Run(LiveLimitUpdateHandler, packet, When::Always);
    case CMD_DaySign:               return Run(DaySignHandler, packet);
    case CMD_DaySignAccumulate:     return Run(DaySignAccumulateHandler, packet);
    case CMD_BuyHouseAcc:           return Run(BuyHouseAccHandler, packet);
    case CMD_HouseItemUpdate:       return Run(HouseItemUpdateHandler, packet);
    case CMD_CurrentHouseUpdate:    return Run(CurrentHouseUpdateHandler, packet);
    case CMD_BuyHumanAcc:           return Run(BuyHumanAccHandler, packet);
    case CMD_HumanItemUpdate:       return Run(HumanItemUpdateHandler, packet);
    case CMD_CurrentHumanUpdate:    return Run(CurrentHumanUpdateHandler, packet);
    case CMD_DressTaskUpdate:       return Run(DressTaskUpdateHandler, packet);
    case CMD_StoreFiniteLiveGet:    return Run(StoreFiniteLiveGetHandler, packet);
    case CMD_StoreBuy:              return Run(StoreBuyHandler, packet);
    case CMD_StoreDailyItemRefresh: return Run(StoreDailyItemRefreshHandler, packet);
    case CMD_LimitGiftUpdate:       return Run(LimitGiftUpdateHandler, packet);
    case CMD_LimitGiftFinish:       return Run(LimitGiftFinishHandler, packet);
    case CMD_LevelPassGetReward:    return Run(LevelPassGetRewardHandler, packet);
    case CMD_CollectionUpdate:      return Run(CollectionUpdateHandler, packet);
    }
    // clang-format on
}

} // namespace

void HandlePacket(const PacketCommon& packet) {
    // The order matters: a handler may still complete the reply before GameData takes it, and the
    // listeners, which read GameData, come last. FireEvent also ends the claim, so a claim stays
    // under way until its result is in the cache.
    Merge(packet);
    GameData::Instance().TryAddData(packet);
    NetworkManager::Instance().FireEvent(packet);
}

} // namespace GameProto
